// The rank and level displays.
#include <algorithm>

#include "core/OyunYK.h"
#include "extras/CicekKod.h"

namespace lr {

void OyunYK::UIGuncelle() {
  const int n = veri.Level();
  seviye = 1;
  for (int r = 1; r <= 16; ++r)
    if (seviyeGecis[static_cast<size_t>(r)] < n) ++seviye;
  seviye = std::min(seviye, 16);
  const int lo = seviyeGecis[static_cast<size_t>(seviye - 1)], hi = seviyeGecis[static_cast<size_t>(seviye)];
  const std::string& resim = seviyeResimler[static_cast<size_t>(std::min(seviye, 16))];
  seviyeResimMenu->Image().picture = resim;
  seviyeResimOyun->Image().picture = resim;
  seviyeMenuTx->Text().Set(seviyeIsim[static_cast<size_t>(seviye)]);
  if (seviye < 16) {
    txIlkBlm->Text().Set(std::to_string(lo));
    txSonBlm->Text().Set(std::to_string(hi));
    float w = hi > lo ? 1400.0f / static_cast<float>(hi - lo) * static_cast<float>(n - lo) : 1400.0f;
    rtSeviyeIbre->localScale = {w, 70, 1};
  } else {
    txIlkBlm->Text().Set("2301");
    txSonBlm->Text().Set("SONSUZ");
    rtSeviyeIbre->localScale = {1400, 70, 1};
  }
  imIbre->Image().fill = static_cast<float>(veri.ibreW) * 0.005f;
  std::string etiket = sDil == "TUR" ? std::to_string(n) + ".Bölüm" : "Level " + std::to_string(n);
  bolumMenuTx->Text().Set(etiket);
  bool normal = iOyunCesit == 0;
  bolumTx->Text().Set(normal ? etiket : "");
  txKadran->Text().Set(sYaz[7] + "\n" + std::to_string(n));
  goPlayButon->localPosition = {0, -480, 0};
  iBonusBlmVar = std::min(static_cast<int>(bonus.bolum.size()), n / 5) - veri.bonusBolum;
  goBonusButon->SetActive(iBonusBlmVar > 0 && n >= 11);
  txBonusBlmMenu->Text().Set(std::to_string(iBonusBlmVar));
  txBonusBlmOyun->Text().Set(std::to_string(iBonusBlmVar));
  txBonusBlmOyunYazi->Text().Set(sYaz[6] + "\n" + sYaz[7] + (sDil == "ENG" && iBonusBlmVar >= 2 ? "S" : ""));
  if (cicekKod) cicekKod->UIGuncelle();
}

}  // namespace lr
