#include "extras/ZarfKod.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"

namespace lr {

namespace {
constexpr size_t kZarfPatlama = 42;  // effect slot of the envelope burst
constexpr int32_t kEnDusukSayac = -10;

// GCC 12 reports an overlapping copy inside std::string::replace here that
// cannot happen (a known -Wrestrict false positive); silenced for this only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Three spaces in a row mark a line break: "a   b" becomes "a", a newline and "b". A replacement
// shortens the string by two, so the loop ends.
std::string SatirlaraBol(std::string s) {
  for (size_t p; (p = s.find("   ")) != std::string::npos;) s.replace(p, 3, "\n");
  return s;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}  // namespace

ZarfKod::ZarfKod() {
  aciklama.reserve(2 * kBilgiCifti);
  BilgileriEkle(aciklama);
  // The envelopes and the gift controls call these by name.
  BindOp("ZarfButon", [this] { ZarfButon(); });
  BindOp("OdulButon", [this] { OdulButon(); });
  BindOp("Odul2XButon", [this] { Odul2XButon(); });
}

SceneObject* ZarfKod::Bul(const char* ad) { return engine->GetScene().FindOrStandIn(ad); }

void ZarfKod::Awake() {
  panelZarf = Bul("panelZarf");
  goZarfZemin = Bul("goZarfZemin");
  goZarf = Bul("goZarf");
  goMenuZarf = Bul("goMenuZarf");
  goKagit = Bul("goKagit");
  static const char* kButonlar[6] = {"btnZarfOdul", "btnZarfOdul2X", "goZarfDamla", "goZarfDamla2X",
                                     "goZarfJeton", "goZarfJeton2X"};
  for (size_t i = 0; i < goZarfButonlar.size(); ++i) goZarfButonlar[i] = Bul(kButonlar[i]);
  imResim = Bul("imZarfResim");
  txAciklama = Bul("txAciklama");
  txSayac = Bul("txSayac");
  txMenuSayac = Bul("txMenuSayac");
  // The day slots: picture n + 1 and a fact pair for each slot, the pairs
  // stepped by 7 so that neighbouring days show facts of different topics.
  if (resim.size() < static_cast<size_t>(kGunSlotu)) {
    resim.clear();
    char ad[16];
    for (int s = 0; s < kGunSlotu; ++s) {
      std::snprintf(ad, sizeof ad, "gun%03d", s + 1);
      resim.emplace_back(ad);
    }
  }
  if (iAciklamaIndex.size() < static_cast<size_t>(kGunSlotu)) {
    iAciklamaIndex.clear();
    for (int s = 0; s < kGunSlotu; ++s) iAciklamaIndex.push_back(s * 7 % 319);
  }
}

void ZarfKod::Start() {
  Scene& sc = engine->GetScene();
  cicekKod = sc.FindBehaviour<CicekKod>();
  Prefs& p = engine->Pref();
  // A stored counter outside what the game ever writes is brought back into
  // range: above 16 it is "opened today", below -10 a new player's warm-up.
  iSayac = std::clamp(p.GetInt("izsay", -10), kEnDusukSayac, kHazir + 1);
  iGun = p.GetInt("izgun", 0);
  const int bugun = engine->LocalClock().Now().dayOfYear;
  if (bugun != iGun) {
    iGun = bugun;
    p.SetInt("izgun", iGun);
    if (iSayac >= -1) iSayac = engine->Rng().Range(-5, -2);
  }
  p.SetInt("izsay", iSayac);
  p.Save();
  ZarfGuncelle(false);
}

void ZarfKod::ZarfGuncelle(bool arttirMi) {
  if (!oyun_) return;
  ZarfOyunu& o = *oyun_;
  if (arttirMi) {
    if (iSayac < kHazir + 1) ++iSayac;
    engine->Pref().SetInt("izsay", iSayac);
    engine->Pref().Save();
  }
  if (iSayac < -1 || iSayac > kHazir || o.BolumSonuMu()) panelZarf->Hide();
  const bool ates = iSayac < 0 || iSayac > kHazir || (o.LabirentBolumMu() && o.BolumSonuMu());
  if (SceneObject* a = o.Ates()) a->SetActive(ates);
  goZarfZemin->SetActive(!ates);
  goMenuZarf->SetActive(iSayac >= 0);
  const std::string sayac = iSayac <= 14 ? std::to_string(iSayac) + "/15" : o.Yazi(40);
  txSayac->Text().Set(sayac);
  txMenuSayac->Text().Set(sayac);
}

void ZarfKod::ParcaGeldi() {
  if (!oyun_) return;
  ZarfOyunu& o = *oyun_;
  auto parcalariGizle = [&] { o.ParcalariGizle(15); };
  const bool kelimeKaldi = o.KelimeKaldiMi();
  if (iSayac >= 0 && iSayac <= 14 && goZarfZemin->ActiveSelf()) {
    SceneObject* patla = o.PatlamaEfekti(kZarfPatlama);
    // The burst of the word just counted is still on: this piece belongs
    // to a word that has already been counted.
    if (patla && patla->Particles().IsPlaying()) return;
    ZarfGuncelle(true);
    if (patla) patla->Particles().Play();
    o.SesCal("Zarf");
    parcalariGizle();
    if (kelimeKaldi) {
      switch (iSayac) {
        case 5: o.BalonMesaj(6, 8, o.Yazi(41)); break;
        case 10: o.BalonMesaj(6, 8, o.Yazi(42)); break;
        case 12: o.BalonMesaj(6, 8, o.Yazi(43)); break;
        case 15: o.BalonMesaj(6, 12, o.Yazi(44)); break;
        default: break;
      }
    }
    return;
  }
  SceneObject* ekstraAtes = o.EkstraAtes();
  if (ekstraAtes && ekstraAtes->Particles().IsPlaying()) return;
  if (ekstraAtes) ekstraAtes->Particles().Play();
  o.SesCal("Ateş Harlama");
  if (iSayac < 0 && !o.BolumSonuMu()) {
    ZarfGuncelle(true);
    parcalariGizle();
  }
  if (goZarfZemin->ActiveSelf() && kelimeKaldi && (iSayac == kHazir || (iSayac <= 4 && !zarfPopupGosterildiMi)))
    ZarfButon();
}

void ZarfKod::ZarfButon() {
  if (!oyun_) return;
  ZarfOyunu& o = *oyun_;
  if (o.UcanVarMi() || o.BolumSonuMu()) return;
  o.SesCal("Düğme");
  if (iSayac >= kHazir) {
    const int slot = ((iGun % kGunSlotu) + kGunSlotu) % kGunSlotu;
    const size_t s = static_cast<size_t>(slot);
    if (s < resim.size()) imResim->Image().picture = resim[s];
    int k = s < iAciklamaIndex.size() ? iAciklamaIndex[s] : 0;
    if (k < 0 || 2 * static_cast<size_t>(k) + 1 >= aciklama.size()) k = 0;
    const size_t L = o.TurkceMi() ? 0 : 1;
    txAciklama->Text().Set(aciklama.empty() ? "" : SatirlaraBol(aciklama[2 * static_cast<size_t>(k) + L]));
    if (iSayac == kHazir) {
      const bool sulanacak = cicekKod && cicekKod->sulanacakCicekKaldiMi;
      damlaOdulMu = sulanacak && o.Jeton() > 100 && engine->Rng().Range(0, 100) > 40;
      goZarfButonlar[2]->SetActive(damlaOdulMu);
      goZarfButonlar[3]->SetActive(damlaOdulMu);
      goZarfButonlar[4]->SetActive(!damlaOdulMu);
      goZarfButonlar[5]->SetActive(!damlaOdulMu);
      goZarfButonlar[0]->Show();
      goZarfButonlar[1]->Show();
      if (SceneObject* h = o.HavaiFisek()) h->Particles().Play();
      o.SesCal("Alkış");
    } else {
      goZarfButonlar[0]->Hide();
      goZarfButonlar[1]->Hide();
    }
    StartSequence(AcilisAdimlari());
  } else {
    o.PopupGoster(2, o.Yazi(45), std::to_string(iSayac) + " / 15\n" + o.Yazi(46), o.Yazi(24));
  }
  zarfPopupGosterildiMi = true;
}

// The paper grows by 0.0003 per wait of 0.01 seconds, which takes 37 steps; the last line removes
// the overshoot.
Task ZarfKod::AcilisAdimlari() {
  goKagit->localScale = {0.00001f, 0.00001f, 0.00001f};
  panelZarf->Show();
  if (iSayac == kHazir) co_await WaitGameSeconds(3);
  while (goKagit->localScale.x < 0.011f) {
    co_await WaitGameSeconds(0.01f);
    goKagit->localScale = goKagit->localScale + Vec3{0.0003f, 0.0003f, 0.0003f};
  }
  goKagit->localScale = {0.011f, 0.011f, 0.011f};
}

void ZarfKod::OdulButon() {
  if (!oyun_) return;
  ZarfOyunu& o = *oyun_;
  o.SesCal("Düğme");
  if (damlaOdulMu && cicekKod) {
    cicekKod->DamlaButon(4);
  } else {
    o.JetonKazandir(25);
    panelZarf->Hide();
    ZarfGuncelle(true);
  }
}

void ZarfKod::Odul2XButon() {
  if (!oyun_) return;
  oyun_->SesCal("Düğme");
  oyun_->OdulVideosuIste(damlaOdulMu ? 2 : 4);
}

void ZarfKod::FixedUpdate() {
  fSay += engine->fixedDeltaTime;
  if (iSayac == kHazir) {
    // A triangle wave of one second: p rises to 0.125 at t = 0.5 and falls back to 0.
    const float t = fSay - std::floor(fSay);
    const float p = t < 0.5f ? t * 0.25f : (1 - t) * 0.25f;
    goZarf->localScale = {1 + p, 1 + p, 1};
  }
}

}  // namespace lr
