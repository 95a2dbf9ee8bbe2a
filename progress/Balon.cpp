// Speech balloons: the small balloon pointing at a place of the game screen
// and the extra balloon that pops up and away by itself.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/ZarfKod.h"

namespace lr {

namespace {
// The gap between the board's foot and the extra-word gauge: where the
// balloons of the play screen stand, at a size that fits it.
constexpr float kTahtaAltiY = -595;
constexpr float kTahtaAltiOlcek = 0.66f;
}  // namespace

void OyunYK::BalonMesaj(int konum, float sure, const std::string& mesaj) {
  if (konum >= 1 && konum <= 5) {
    SceneObject* yer = konum == 1 ? txKonu : konum == 2 ? btnIpucu : konum == 3 ? btnBedavaJeton : nullptr;
    // The topic's balloon stands smaller in the gap between the topic and
    // the board, its tail under the topic: it never covers a letter.
    float asagi = konum == 1 ? 1.36f : konum == 2 ? -0.1f : -0.08f;
    const float olcek = konum == 1 ? 0.55f : 0.7f;
    balon->localScale = {olcek, olcek, 1};
    if (yer) {
      Vec3 w = yer->WorldPosition();
      balon->SetWorldPosition({w.x, w.y - asagi, 0});
      // Drawn under what it points at when that is in the screen's upper
      // half (the topic), above it near the bottom (the hint and video
      // buttons), so it covers neither its target nor falls off the screen.
      const bool ustte = w.y > 0;
      if (balon->HasImage()) balon->Image().picture = ustte ? "balloon-below" : "balloon-above";
      balonTx->localPosition = ustte ? Vec3{0, -6, 0} : Vec3{0, 384, 0};
    }
    if (goExtraBalon->ActiveSelf()) return;
    balon->Show();
    balonTx->Text().Set(mesaj);
    balonSay = sure;
    return;
  }
  balon->Hide();
  // A balloon about the envelope points at the envelope on the screen;
  // the others stand in the middle. While a board is up every one of them
  // stands in the gap under the board, beside what the player traces.
  const bool tahtaVar = panelOyun->ActiveInHierarchy() && tablo->ActiveInHierarchy();
  const bool zarfa = zarfKod && zarfKod->goZarfZemin && zarfKod->goZarfZemin->ActiveInHierarchy() &&
                     (mesaj.find("ZARF") != std::string::npos || mesaj.find("Zarf") != std::string::npos ||
                      mesaj.find("Envelope") != std::string::npos || mesaj.find("ENVELOPE") != std::string::npos);
  float olcek = 1;
  if (goExtraBalon->HasImage()) {
    if (tahtaVar) {
      goExtraBalon->localPosition = {0, kTahtaAltiY, 0};
      goExtraBalon->Image().picture = "balloon";
      txExtraBalon->localPosition = {0, 30, 0};
      olcek = kTahtaAltiOlcek;
    } else if (zarfa) {
      Vec3 z = zarfKod->goZarfZemin->WorldPosition();
      goExtraBalon->SetWorldPosition({z.x, z.y - 3.3f, 0});
      goExtraBalon->Image().picture = "balloon-below-left";
      txExtraBalon->localPosition = {287, -4, 0};
    } else {
      goExtraBalon->localPosition = {0, 0, 0};
      goExtraBalon->Image().picture = "balloon";
      txExtraBalon->localPosition = {0, 30, 0};
    }
  }
  txExtraBalon->Text().Set(mesaj);
  goExtraBalon->localScale = {olcek, olcek, 1};
  GosterKaybetEfekt(goExtraBalon, sure, "");
}

void OyunYK::BalonButon() {
  const std::string& t = txExtraBalon->Text().text;
  const bool zarfla = t.find("ZARF") != std::string::npos || t.find("Zarf") != std::string::npos ||
                      t.find("Envelope") != std::string::npos || t.find("ENVELOPE") != std::string::npos;
  if (zarfKod && zarfKod->goZarfZemin && zarfKod->goZarfZemin->ActiveSelf() && zarfla) zarfKod->ZarfButon();
  goExtraBalon->Hide();
}

}  // namespace lr
