// Speech balloons: the small balloon pointing at a place of the game screen
// and the extra balloon that pops up and away by itself.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/ZarfKod.h"

namespace lr {

void OyunYK::BalonMesaj(int konum, float sure, const std::string& mesaj) {
  if (konum >= 1 && konum <= 5) {
    SceneObject* yer = konum == 1 ? txKonu : konum == 2 ? btnIpucu : konum == 3 ? btnBedavaJeton : nullptr;
    float asagi = konum == 1 ? 2.14f : konum == 2 ? 0.82f : 0.84f;
    if (yer) {
      Vec3 w = yer->WorldPosition();
      balon->SetWorldPosition({w.x, w.y - asagi, 0});
    }
    if (goExtraBalon->ActiveSelf()) return;
    balon->Show();
    balonTx->Text().Set(mesaj);
    balonSay = sure;
    return;
  }
  balon->Hide();
  txExtraBalon->Text().Set(mesaj);
  goExtraBalon->localScale = {1, 1, 1};
  GösterKaybetEfekt(goExtraBalon, sure, "");
}

void OyunYK::BalonButon() {
  const std::string& t = txExtraBalon->Text().text;
  const bool zarfla = t.find("ZARF") != std::string::npos || t.find("Zarf") != std::string::npos ||
                      t.find("Envelope") != std::string::npos || t.find("ENVELOPE") != std::string::npos;
  if (zarfKod && zarfKod->goZarfZemin && zarfKod->goZarfZemin->ActiveSelf() && zarfla) zarfKod->ZarfButon();
  goExtraBalon->Hide();
}

}  // namespace lr
