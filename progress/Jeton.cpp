// Coins, the word gauge and the pop-up.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/CicekKod.h"
#include "services/KayitServisKod.h"

namespace lr {

// Besides the labels this sets the video reward itself: 199 coins give x15, 200 give x10. Call it
// after each change of the coins.
void OyunYK::JetonYaziGuncelle() {
  const int n = veri.Coins();
  txJeton->Text().Set(std::to_string(n));
  txJetonMenu->Text().Set(std::to_string(n));
  iIzleKazan = n < 200 ? 15 : 10;
  txIzleKazan->Text().Set("x" + std::to_string(iIzleKazan));
  txMarketIzleKazan->Text().Set("x" + std::to_string(iIzleKazan));
}

// Amounts up to 4 are dropped, negative ones too; split over five flying coins they would give a
// share of 0. With the effect nothing is added here: 20 becomes five coins worth 4 each, and
// JetonIndi adds each share on landing.
void OyunYK::JetonArttir(int artis, bool efektMi) {
  if (artis <= 4) return;
  if (efektMi) {
    int tekrar = artis < 36 ? 5 : 10;
    iJetonEfektCarpan = artis / tekrar;
    JetonEfekt(tPopup->WorldPosition(), tekrar);
    SesCal("Jeton Kazan");
    return;
  }
  // The stored form is 7 * n - O, so adding 7 * 10 raises the shown number by 10 and leaves the
  // offset alone.
  veri.jeton += GizliSayiAyar::kCarpan * artis;
  JetonYaziGuncelle();
  VeriYaz();
  if (artis >= 50 && kayitServis) kayitServis->SetStats(false);
}

void OyunYK::JetonEfekt(Vec3 vMevki, int iTekrar) {
  StartSequence(JetonUcusu(vMevki, iTekrar));
}

// Launches at most one coin from the pool per pass. When all are in flight `atilan` stays put, and
// the loop tries again after the wait until a landed coin has hidden itself.
Task OyunYK::JetonUcusu(Vec3 vMevki, int iTekrar) {
  SceneObject* hedef = patlama.size() > 26 ? patlama[panelMenu->ActiveInHierarchy() ? 26 : 25] : nullptr;
  if (patlama.size() > 24) patlama[24]->SetWorldPosition(vMevki);
  int atilan = 0;
  while (atilan < iTekrar) {
    for (SceneObject* j : ucanJeton) {
      if (j->ActiveSelf()) continue;
      j->SetWorldPosition({vMevki.x + engine->Rng().Range(-0.6f, 0.6f), vMevki.y + engine->Rng().Range(-0.6f, 0.6f), 0});
      // Set before the coin is shown, because FixedUpdate hides a coin that has no target.
      if (auto* u = j->GetBehaviour<UcanJeton>()) u->hedef = hedef;
      j->Show();
      ++atilan;
      if (patlama.size() > 24) patlama[24]->Particles().Play();
      break;
    }
    co_await WaitGameSeconds(0.07f);
  }
}

// Runs once per landed coin and adds one share, as set by whoever started the effect.
void OyunYK::JetonIndi() {
  veri.jeton += GizliSayiAyar::kCarpan * iJetonEfektCarpan;
  SesCal("Jeton");
  size_t slot = panelOyun->ActiveInHierarchy() ? 25 : 26;
  if (slot < patlama.size()) patlama[slot]->Particles().Play();
  JetonYaziGuncelle();
}

void UcanJeton::FixedUpdate() {
  if (!hedef) {
    gameObject->Hide();
    return;
  }
  const float dt = engine->fixedDeltaTime;
  // Coins fly in the plane of the screen; depth plays no part.
  Vec3 to = hedef->WorldPosition();
  to.z = 0;
  Vec3 from = gameObject->WorldPosition();
  from.z = 0;
  bekle -= dt;
  // The step is a distance per fixed step, not scaled by `dt`: slow while `bekle` runs, faster
  // afterwards.
  float adim = bekle > 0 ? 0.17f : 0.25f;
  Vec3 yeni = MoveTowards(from, to, adim);
  gameObject->SetWorldPosition(yeni);
  if (Distance(yeni, to) < 0.2f) {
    // The object is reused, so its slow phase is wound up again for the next flight.
    bekle = 0.5f;
    gameObject->Hide();
    if (oyunKod) oyunKod->JetonIndi();
  }
}

void UcanJeton::Start() {
  if (!oyunKod) oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
}

void OyunYK::KelimeIbresiGuncelle(int iArtis, bool internettenMi) {
  veri.ibreW += iArtis;
  if (internettenMi) veri.ibreWgeri += iArtis;
  if (iArtis > 0 && veri.ibreW >= 200 && oyunModu == OyunModu::Oyunda && !panelPopup->ActiveInHierarchy()) {
    veri.ibreW -= 200;
    veri.ibreWgeri = veri.ibreW;
    iJetonEfektCarpan = 2;
    JetonEfekt(imIbre->WorldPosition(), 10);
    SesCal("Jeton Kazan");
  }
  imIbre->Image().fill = static_cast<float>(veri.ibreW) * 0.005f;
}

void OyunYK::PopupGoster(int mod, const std::string& sBaslik, const std::string& sYazi, const std::string& sButon,
                         bool kapatBtnVarMi) {
  iPopupMod = mod;
  txPopupBaslik->Text().Set(sBaslik);
  std::string yazi = sYazi;
  if (mod == 1 || mod == 3) {
    // In modes 1 and 3 the text must start with the amount: "15" is kept as 15 for PopupButon and
    // shown as "+15" and a word.
    iPopupDeger = std::atoi(sYazi.c_str());
    yazi = "+" + sYazi + " " + sYaz[mod == 3 ? 48 : 33];
  }
  txPopup->Text().Set(yazi);
  txPopup->Text().align = mod == 0 ? 0 : 1;
  txPopupButon->Text().Set(sButon);
  imPopup->SetActive(mod != 0);
  if (mod != 0 && static_cast<size_t>(mod) < spPopup.size()) imPopup->Image().picture = spPopup[static_cast<size_t>(mod)];
  goPopupKapatBtn->SetActive(kapatBtnVarMi);
  StartSequence(PopupEfekt(mod == 2 ? 1 : 0));
}

void OyunYK::PopupButon(bool zeminDokunMu) {
  if ((zeminDokunMu && goPopupKapatBtn->ActiveSelf()) || popupEfektMi) return;
  SesCal("Düğme");
  const std::string& buton = txPopupButon->Text().text;
  if (iPopupMod == 3 && cicekKod) {
    cicekKod->damlaHedefiBirikenDamlaButonuMu = true;
    Vec3 p = cicekKod->goBirikenDamlaButon ? cicekKod->goBirikenDamlaButon->WorldPosition() : Vec3{};
    for (int k = 0; k < iPopupDeger && !cicekKod->damlalar.empty(); ++k) {
      size_t i = static_cast<size_t>(k % 10) % cicekKod->damlalar.size();
      cicekKod->damlalar[i]->SetWorldPosition({p.x, p.y + 10 + 2.2f * static_cast<float>(k % 10), p.z});
      cicekKod->damlalar[i]->Show();
    }
    btnBedavaDamla->Hide();
    btnBedavaJeton->Show();
    SesCal("Jeton Kazan");
  } else if (iPopupMod == 1 && buton == sYaz[25]) {
    JetonArttir(iPopupDeger, true);
  } else if (iPopupMod == 0 && buton == sYaz[37]) {
    std::string eposta = engine->Pref().GetString("pfem", "");
    if (kayitServis) {
      if (eposta.size() > 5 && kayitServis->inEMailKaydet) kayitServis->inEMailKaydet->Input().text = eposta;
      // The account panel opens at its choice between saving this game and
      // opening one saved on another device: a player who has saved before
      // reaches the login from here.
      kayitServis->EMailOyunKayitButon();
    }
  } else if (iPopupMod == 0 && buton == sYaz[4]) {
    UrlAc(sYaz[5]);
  }
  StartSequence(PopupEfekt(iPopupMod == 2 ? 11 : 10));
}

void OyunYK::PopupKapatButon() {
  // Modes other than 0 close through PopupButon, so a reward is still paid; mode 0 closes without
  // its action.
  if (iPopupMod != 0) {
    PopupButon(false);
    return;
  }
  if (popupEfektMi) return;
  SesCal("Düğme");
  StartSequence(PopupEfekt(10));
}

Task OyunYK::PopupEfekt(int tur) {
  if (popupEfektMi) co_return;
  popupEfektMi = true;
  const bool acilis = tur == 0 || tur == 1;
  float adim = (tur == 1 || tur == 11) ? 75.0f : 0.0f;
  if (acilis) {
    bilgiEkraniMi = true;
    KartiAc(panelPopup);
    tPopup->localScale = {0.01f, 0.01f, 0};
    tPopup->localPosition = tur == 1 ? Vec3{0, 1450, 0} : Vec3{0, 100, 0};
  } else {
    tPopup->localScale = {1.8f, 1.8f, 0};
    tPopup->localPosition = {0, 100, 0};
  }
  for (int i = 0; i < 18; ++i) {
    co_await WaitGameSeconds(0.01f);
    float yon = acilis ? -1.0f : 1.0f;
    tPopup->localPosition.y += yon * adim;
    float d = acilis ? 0.1f : -0.1f;
    tPopup->localScale.x += d;
    tPopup->localScale.y += d;
  }
  if (!acilis) {
    panelPopup->Hide();
    bilgiEkraniMi = false;
  }
  popupEfektMi = false;
}

}  // namespace lr
