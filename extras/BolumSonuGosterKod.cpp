#include "extras/BolumSonuGosterKod.h"

#include <string>

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void BolumSonuGosterKod::Awake() {
  Scene& sc = engine->GetScene();
  oyunKod = sc.FindBehaviour<OyunYK>();
  goKazanc = sc.Find("goBolumKazanc");
  txKazanc = sc.Find("txBolumKazanc");
}

void BolumSonuGosterKod::FixedUpdate() {
  if (!oyunKod) return;
  const int mod = Sayi(oyunKod->oyunModu);
  if (mod != iSonMod) {
    // A level starts being played: from the menu, a level change or a rank-up.
    if (mod == Sayi(OyunModu::Oyunda) && iSonMod != Sayi(OyunModu::KelimePatliyor) &&
        iSonMod != Sayi(OyunModu::EkstraHarfler))
      iJetonBasi = oyunKod->veri.Coins();
    if (mod == Sayi(OyunModu::BolumSonu)) Baslat();
    if (iSonMod == Sayi(OyunModu::BolumSonu)) Bitir();
    iSonMod = mod;
  }
  if (mod == Sayi(OyunModu::BolumSonu)) Yaz();
}

void BolumSonuGosterKod::Baslat() {
  iDamla = oyunKod->veri.birikenDamla;
  SceneObject* gizle[3] = {oyunKod->btnIpucu, oyunKod->balon, engine->GetScene().Find("btnBasaAl")};
  for (int k = 0; k < 3; ++k) {
    // A control that was already hidden is stored as null, so Bitir does not bring it up.
    gizlenen_[k] = gizle[k] && gizle[k]->ActiveSelf() ? gizle[k] : nullptr;
    if (gizlenen_[k]) gizlenen_[k]->Hide();
  }
  Yaz();
  if (goKazanc && oyunKod->panelOyun->ActiveInHierarchy()) goKazanc->Show();
}

void BolumSonuGosterKod::Bitir() {
  if (goKazanc) goKazanc->Hide();
  // The balloon had its say; the buttons come back for the next level.
  for (int k = 0; k < 3; ++k)
    if (gizlenen_[k] && gizlenen_[k] != oyunKod->balon) gizlenen_[k]->Show();
  for (SceneObject*& g : gizlenen_) g = nullptr;
}

void BolumSonuGosterKod::Yaz() {
  if (!txKazanc) return;
  const bool tr = oyunKod->TurkceMi();
  const int jeton = std::max(0, oyunKod->veri.Coins() - iJetonBasi);
  std::string t = tr ? "BÖLÜM TAMAM!" : "LEVEL COMPLETE!", kazanc;
  if (jeton > 0) kazanc = "+" + std::to_string(jeton) + (tr ? " jeton" : jeton == 1 ? " coin" : " coins");
  if (iDamla > 0)
    kazanc += (kazanc.empty() ? "+" : "   +") + std::to_string(iDamla) + (tr ? " damla" : iDamla == 1 ? " drop" : " drops");
  if (!kazanc.empty()) t += "\n" + kazanc;
  txKazanc->Text().Set(t);
}

}  // namespace lr
