// Screen buttons of the menu and the game panel.
#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void OyunYK::NasilOynanirButon() {
  if (UcanVarMi(true)) return;
  iHileSay = 0;
  goHileGiris->Hide();
  goHileBtn->SetActive(oyunModu == 0);
  if (oyunModu == 0 || (oyunModu == 1 && !dokunmaMi)) {
    panelNasilOynanir->SetActive(!panelNasilOynanir->ActiveSelf());
    bilgiEkraniMi = panelNasilOynanir->ActiveSelf();
    SesCal("Düğme");
  }
}

void OyunYK::OyunaBasla() {
  oyunModu = 1;
  engine->timeScale = 1;
}

}  // namespace lr
