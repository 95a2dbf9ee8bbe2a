#include "extras/CicekKod.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "progress/Veri.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/ZarfKod.h"

namespace lr {

namespace {
constexpr size_t kDamlaKazanPatlama = 27;  // effect slot: a drop earned
const Vec3 kBahceYeri{0, -460, 1};         // the container inside the garden panel
const Vec3 kOyunYeri{0, -680, 1};          // the container on the game screen

std::string Ad(const char* kalip, int n) {
  char b[32];
  std::snprintf(b, sizeof b, kalip, n);
  return b;
}
}  // namespace

std::string CicekKod::CevrimdisiYazisi() const {
  return (oyun_ && oyun_->TurkceMi()) ? "ÇEVRİMDIŞI" : "OFFLINE";
}

CicekKod::CicekKod() {
  // Drops that complete each flower: the first seven as the garden began,
  // then a gentle rise, each at least what the flower's drawing needs to
  // reach its full form.
  iCicekDamlaKapasite = {0,    2000, 3000, 3000, 3300, 3600, 3750, 3750, 4000, 4250, 4500,
                         4500, 4600, 4700, 4800, 4900, 5000, 5000, 5000, 5100, 5200, 5300};
  // Slots past the last flower have capacity 0, so loops that run to 49 give them nothing.
  iCicekDamlaKapasite.resize(51, 0);
  iSonCicekNo = kCicekSayisi;
}

int CicekKod::Kapasite(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= iCicekDamlaKapasite.size()) return 0;
  return iCicekDamlaKapasite[static_cast<size_t>(n)];
}

SceneObject* CicekKod::Bul(const char* ad) { return engine->GetScene().FindOrStandIn(ad); }

SceneObject* CicekKod::Cicek(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= goCicekler.size()) return nullptr;
  return goCicekler[static_cast<size_t>(n)];
}

void CicekKod::Awake() {
  Scene& sc = engine->GetScene();
  damlalar.clear();
  if (SceneObject* pool = sc.Find("damlalar"))
    for (SceneObject* d : pool->Children()) damlalar.push_back(d);
  goCicekler.assign(1, Bul("goCicekKutu"));
  for (int n = 1; n <= kCicekSayisi; ++n) {
    SceneObject* c = Bul(Ad("cicek%02d", n).c_str());
    goCicekler.push_back(c);
    auto& parcalar = tfCicekParcalar[static_cast<size_t>(n)];
    parcalar.clear();
    for (int k = 0;; ++k) {
      SceneObject* p = c->FindChild(Ad("c%02d", n) + Ad("p%02d", k));
      if (!p) break;
      parcalar.push_back(p);
    }
  }
  goCicekTomurcuklar.clear();
  for (int k = 0; k < 12; ++k) goCicekTomurcuklar.push_back(Bul(Ad("tomurcuk%02d", k).c_str()));
  parentCicekler = Bul("parentCicekler");
  parentOyun = Bul("parentOyun");
  parentCicekKutlama = Bul("parentCicekKutlama");
  rtCiceklerKonum = Bul("rtCiceklerKonum");
  txDamlaInternet = Bul("txDamlaInternet");
  txCicekPuan = Bul("txCicekPuan");
  txCicekPuanMenu = Bul("txCicekPuanMenu");
  txEfekt = Bul("txEfekt");
  txDamlaButon = Bul("txDamlaButon");
  txDamlaPanel = Bul("txDamlaPanel");
  txSulaJetonGeriSay = Bul("txSulaJetonGeriSay");
  txSulaReklamGeriSay = Bul("txSulaReklamGeriSay");
  imDakika = Bul("imDakika");
  imDamlaibre = Bul("imDamlaibre");
  goExtraDamla = Bul("goExtraDamla");
  panelCiceklerim = Bul("panelCiceklerim");
  goHale = Bul("goHale");
  goDamlaReklamButon = Bul("goDamlaReklamButon");
  goDamlaAlButon = Bul("goDamlaAlButon");
  goSulamaIkazi = Bul("goSulamaIkazi");
  // It bobs over its place in the scene (beside the garden button).
  sulamaIkaziYeri = goSulamaIkazi->localPosition;
  goSagaButon = Bul("goSagaButon");
  goSolaButon = Bul("goSolaButon");
  goBirikenDamlaButon = Bul("goBirikenDamlaButon");
  goSulaJetonEngel = Bul("goSulaJetonEngel");
  goSulaReklamEngel = Bul("goSulaReklamEngel");
  tfDamlaIsaret = Bul("tfDamlaIsaret");
  tfDamlaHedefi = Bul("tfDamlaHedefi");
  // The garden's buttons call these by name.
  BindOp("DamlaButon", [this](const std::string& a) { DamlaButon(std::atoi(a.c_str())); });
  BindOp("SonrakiCicekButon", [this](const std::string& a) { SonrakiCicekButon(std::atoi(a.c_str())); });
  BindOp("BedavaDamla", [this](const std::string& a) { BedavaDamla(a == "true"); });
  BindOp("CiceklerimKapatButon", [this] { CiceklerimKapatButon(); });
}

void CicekKod::Start() {
  Scene& sc = engine->GetScene();
  zarfKod = sc.FindBehaviour<ZarfKod>();
  if (!oyun_) return;
  Prefs& p = engine->Pref();
  const bool ikaz = static_cast<float>(oyun_->Kayit().dakika) - p.GetFloat("DamlaSulamaDakika", 0) > 3 &&
                    engine->LocalClock().Format("yyMMdd") != p.GetString("DamlaSulamaTarih", "200620");
  goSulamaIkazi->SetActive(ikaz);
  if (ikaz) {
    iSulaJetonGeriSay = 0;
    iSulaReklamGeriSay = 0;
  }
  HedefCicegiBul(false);
  panelCiceklerim->Hide();
}

void CicekKod::HedefCicegiBul(bool onumeGetirMi) {
  if (!oyun_) return;
  auto& cicek = oyun_->Kayit().cicek;
  const int son = std::clamp(iSonCicekNo, 1, static_cast<int>(cicek.size()) - 1);
  // Counts from a damaged save are brought back between 0 and the capacity.
  for (int n = 1; n <= son; ++n) {
    int32_t& c = cicek[static_cast<size_t>(n)];
    c = std::clamp(c, 0, Kapasite(n));
  }
  int n = 1;
  while (n < son && cicek[static_cast<size_t>(n)] >= Kapasite(n)) {
    cicek[static_cast<size_t>(n)] = Kapasite(n);
    ++n;
  }
  iHedefCicek = n;
  iSeciliCicek = n;
  if (onumeGetirMi) KaydirBasla();
  sulanacakCicekKaldiMi = n != son || cicek[static_cast<size_t>(son)] < Kapasite(son);
}

bool CicekKod::HedefDolarMi(int birikenDamla) const {
  if (!oyun_) return false;
  const int n = iHedefCicek;
  if (n < 1 || n > kCicekSayisi) return false;
  return static_cast<int64_t>(birikenDamla) + oyun_->Kayit().cicek[static_cast<size_t>(n)] >= Kapasite(n);
}

bool CicekKod::BahceTamamMi() const {
  if (!oyun_) return true;
  const int son = std::clamp(iSonCicekNo, 1, kCicekSayisi);
  return iHedefCicek >= son && oyun_->Kayit().cicek[static_cast<size_t>(son)] >= Kapasite(son);
}

void CicekKod::CicekToplamiCiceklereDagit(int iCToplam) {
  if (!oyun_) return;
  int64_t kalan = std::max(0, iCToplam);
  for (int n = 1; n <= 49; ++n) {
    const int64_t ver = std::min<int64_t>(Kapasite(n), kalan);
    oyun_->Kayit().cicek[static_cast<size_t>(n)] = static_cast<int32_t>(ver);
    kalan -= ver;
  }
}

void CicekKod::DamlaButon(int hangisi) {
  if (!oyun_) return;
  if (!DamlaIstegiGecerliMi(hangisi)) return;  // 1
  const bool kutlamaVar = oyun_->Kutlama() && oyun_->Kutlama()->ActiveSelf();
  BahceyiGoster(kutlamaVar);  // 2-3
  float bekle = 0;
  if (hangisi == 2) {
    if (!JetonlaDamlaAl()) return;  // 4
  } else if (hangisi >= 3 && hangisi <= 6) {
    bekle = HediyeDamla(hangisi);  // 5
  } else if (hangisi == 0 || hangisi == 10) {
    bekle = GunlukSulama();  // 6
  }
  // 7-8.
  bolumSonuMu = hangisi == 1;
  if (hangisi == 1) {
    BolumSonuBahcesi(kutlamaVar);
  } else {
    BahcePaneli(kutlamaVar);
  }
  // 9-10.
  Veri& v = oyun_->Kayit();
  if (v.birikenDamla <= 0) {
    v.birikenDamla = 0;
  } else if (!SequenceRunning(dokmeId_)) {
    // One pouring at a time: a second one would send the same stored drops
    // again. Drops added meanwhile wait for the next pouring.
    dokmeId_ = StartSequence(Dokme(bekle));
  }
  CicekGuncelle(0);
  goSulamaIkazi->Hide();
  UIGuncelle();
}

// 1. The coin purchase waits for flights to land and refuses while blocked;
// the garden buttons and Play need the menu or a level with words left.
bool CicekKod::DamlaIstegiGecerliMi(int hangisi) {
  CicekOyunu& o = *oyun_;
  if (hangisi == 2) {
    if (o.UcanVarMi()) return false;
    if (goSulaJetonEngel->ActiveSelf()) {
      o.SesCal("Hata");
      return false;
    }
  }
  if (hangisi == 0 || hangisi == 10) {
    const bool izin = o.MenudeMi() || (o.OynaniyorMu() && o.KelimeKaldiMi());
    if (!izin) {
      o.SesCal("Hata");
      return false;
    }
    if (hangisi == 10) onceSulaSonraPlayMi = true;
  }
  return true;
}

// 2-3. The flowers are shown and slide to the selected one; the purchase
// caption says when coins are short.
void CicekKod::BahceyiGoster(bool kutlamaVar) {
  goCicekler[0]->Show();
  if (!kutlamaVar) {
    for (int n = 1; n <= iSonCicekNo && n < static_cast<int>(goCicekler.size()); ++n) {
      goCicekler[static_cast<size_t>(n)]->Show();
      goCicekler[static_cast<size_t>(n)]->localScale = {1, 1, 1};
    }
  }
  KaydirBasla();
  txSulaJetonGeriSay->Text().Set(oyun_->Kayit().Coins() < 15 ? oyun_->Yazi(36) : "");
}

// 4. Kind 2: five drops for 25 coins. False when the coins are too few.
bool CicekKod::JetonlaDamlaAl() {
  Veri& v = oyun_->Kayit();
  HedefCicegiBul(true);
  goSulaJetonEngel->Show();
  if (v.Coins() < 15) return false;
  // A purchase may leave the player up to 10 coins in debt.
  v.jeton = Gizle(v.Coins() - 25);
  v.birikenDamla = std::max(0, v.birikenDamla) + 5;
  iSulaJetonGeriSay = 60;
  oyun_->JetonYazisiniGuncelle();
  return true;
}

// 5. Kinds 3 to 6: the video gift (5 drops) and the envelope's gifts (15 or
// 30). Returns the wait before pouring.
float CicekKod::HediyeDamla(int hangisi) {
  Veri& v = oyun_->Kayit();
  panelCiceklerim->Show();
  HedefCicegiBul(true);
  const int ek = hangisi == 3 ? 5 : hangisi == 4 ? 15 : 30;
  v.birikenDamla = std::max(0, v.birikenDamla) + ek;
  if (hangisi == 3) {
    iSulaReklamGeriSay = 60;
    goSulaReklamEngel->Show();
  } else if (zarfKod) {
    zarfKod->ZarfGuncelle(true);
  }
  return 0.9f;
}

// 6. Kinds 0 and 10: the garden opens, with the daily watering gift while
// the reminder is shown. Returns the wait before pouring.
float CicekKod::GunlukSulama() {
  Veri& v = oyun_->Kayit();
  HedefCicegiBul(true);
  if (goSulamaIkazi->ActiveSelf()) {
    v.birikenDamla = std::max(0, v.birikenDamla) + 5;
    Prefs& p = engine->Pref();
    p.SetFloat("DamlaSulamaDakika", static_cast<float>(v.dakika));
    p.SetString("DamlaSulamaTarih", engine->LocalClock().Format("yyMMdd"));
    p.Save();
  }
  panelCiceklerim->Show();
  oyun_->BilgiEkrani(true);
  return 0.6f;
}

// 8. Kind 1: the target flower alone, on the game screen.
void CicekKod::BolumSonuBahcesi(bool kutlamaVar) {
  if (!kutlamaVar) {
    for (int n = 1; n <= iSonCicekNo && n < static_cast<int>(goCicekler.size()); ++n)
      goCicekler[static_cast<size_t>(n)]->Hide();
    goCicekler[0]->SetParent(parentOyun);
    goCicekler[0]->localPosition = kOyunYeri;
  }
  goCicekler[0]->Hide();
  HedefCicegiBul(true);
  if (SceneObject* c = Cicek(iHedefCicek)) c->Show();
}

// 8. The other kinds: every flower, in the garden panel.
void CicekKod::BahcePaneli(bool kutlamaVar) {
  oyun_->SesCal("Düğme");
  goCicekler[0]->Show();
  if (!kutlamaVar) {
    goCicekler[0]->SetParent(parentCicekler);
    goCicekler[0]->localPosition = kBahceYeri;
    for (int n = 1; n <= iSonCicekNo && n < static_cast<int>(goCicekler.size()); ++n) {
      goCicekler[static_cast<size_t>(n)]->Show();
      goCicekler[static_cast<size_t>(n)]->localScale = {1, 1, 1};
    }
  }
  const size_t s = static_cast<size_t>(std::clamp(iSeciliCicek, 1, kCicekSayisi));
  if (oyun_->Kayit().cicek[s] >= Kapasite(static_cast<int>(s))) HedefCicegiBul(true);
}

void CicekKod::CicekDamlaArttir() {
  if (!oyun_) return;
  const int n = std::clamp(iSeciliCicek, 1, kCicekSayisi);
  int32_t& c = oyun_->Kayit().cicek[static_cast<size_t>(n)];
  ++c;
  CicekGuncelle(n);
  if (SceneObject* s = Cicek(n)) s->localScale.y += 0.1f;
  c = std::min(c, Kapasite(n));
}

void CicekKod::BirikenDamlaArttir() {
  if (!oyun_) return;
  int32_t& b = oyun_->Kayit().birikenDamla;
  if (b > 98) {
    b = 99;
  } else {
    b = std::max(0, b) + 1;
  }
}

void CicekKod::SonrakiCicekButon(int iDegisim) {
  if (!oyun_ || oyun_->UcanVarMi()) return;
  if ((iDegisim == -1 && iSeciliCicek > 1) || (iDegisim == 1 && iSeciliCicek < iSonCicekNo)) {
    oyun_->SesCal("Düğme");
    iSeciliCicek = std::clamp(iSeciliCicek + iDegisim, 1, iSonCicekNo);
    KaydirBasla();
  }
  CicekGuncelle(0);
  UIGuncelle();
}

void CicekKod::BedavaDamla(bool oyunEkraniMi) {
  if (!oyun_) return;
  CicekOyunu& o = *oyun_;
  if (o.DokunmaKapaliMi() || o.UcanVarMi()) return;
  int tur = 3;
  if (!oyunEkraniMi) {
    if (!panelCiceklerim->ActiveSelf()) return;
    if (goSulaReklamEngel->ActiveSelf()) {
      o.SesCal("Hata");
      Log("ReklamEngeli VAR");
      return;
    }
    tur = 1;
  }
  o.SesCal("Düğme");
  o.OdulVideosuIste(tur);
}

void CicekKod::CiceklerimKapatButon() {
  if (!oyun_) return;
  CicekOyunu& o = *oyun_;
  if (o.DokunmaKapaliMi() || o.UcanVarMi()) return;
  o.SesCal("Düğme");
  o.BilgiEkrani(false);
  panelCiceklerim->Hide();
  // Cleared before Play runs: Play may send the player to the garden again,
  // and that opening must start the level when it closes too.
  const bool play = onceSulaSonraPlayMi;
  onceSulaSonraPlayMi = false;
  if (play) o.PlayButon();
}

void CicekKod::UIGuncelle() {
  if (!oyun_) return;
  CicekOyunu& o = *oyun_;
  Veri& v = o.Kayit();
  const int s = std::clamp(iSeciliCicek, 1, kCicekSayisi);
  txDamlaButon->Text().Set(std::to_string(v.birikenDamla));
  txDamlaPanel->Text().Set(std::to_string(v.cicek[static_cast<size_t>(s)]) + " / " + std::to_string(Kapasite(s)));
  goSolaButon->SetActive(iSeciliCicek > 1);
  goSagaButon->SetActive(iSeciliCicek < iSonCicekNo);
  goExtraDamla->SetActive(sulanacakCicekKaldiMi);
  const bool cevrimici = engine->Net().Online();
  if (cevrimici) {
    txSulaReklamGeriSay->Text().Set("");
    txDamlaInternet->Text().Set(o.Yazi(50));
  } else {
    txSulaReklamGeriSay->Text().Set(CevrimdisiYazisi());
    txDamlaInternet->Text().Set(o.Yazi(49));
  }
  extraDamlaUretMi = cevrimici && engine->RealTime() < 1800 && sulanacakCicekKaldiMi &&
                     (panelCiceklerim->ActiveInHierarchy() ||
                      (o.OyunEkraniAcikMi() && o.KelimeKaldiMi()));
  int64_t toplam = 0;
  for (size_t n = 1; n <= 49; ++n) toplam += v.cicek[n];
  v.cicek[0] = static_cast<int32_t>(std::min<int64_t>(toplam, INT32_MAX));
  txCicekPuan->Text().Set(std::to_string(v.cicek[0]));
  txCicekPuanMenu->Text().Set(std::to_string(v.cicek[0]));
}

void CicekKod::FixedUpdate() {
  if (!oyun_) return;
  CicekOyunu& o = *oyun_;
  const float dt = engine->fixedDeltaTime;
  if (SceneObject* s = Cicek(iSeciliCicek); s && s->localScale.y > 1)
    s->localScale.y += (1 - s->localScale.y) * 0.15f;
  if (goSulamaIkazi->ActiveSelf())
    goSulamaIkazi->localPosition = {sulamaIkaziYeri.x, sulamaIkaziYeri.y + PingPong(engine->TimeSinceStart() * 50, 20), 0};
  // The timer stops at 1800 seconds of the run, not at the next refresh.
  if (extraDamlaUretMi && engine->RealTime() >= 1800) extraDamlaUretMi = false;
  if (extraDamlaUretMi) {
    ImagePart& im = imDakika->Image();
    im.fill += std::max(0.004f, 0.012f - 0.001f * static_cast<float>(iHedefCicek)) * dt;
    if (im.fill >= 1) {
      if (panelCiceklerim->ActiveSelf()) {
        HedefCicegiBul(true);
        damlaHedefiBirikenDamlaButonuMu = false;
        DamlaGonder(0, tfDamlaIsaret);
      } else if (o.Kayit().birikenDamla <= 98) {
        o.Kayit().birikenDamla = std::max(0, o.Kayit().birikenDamla) + 1;
        UIGuncelle();
        if (SceneObject* p = o.PatlamaEfekti(kDamlaKazanPatlama)) p->Particles().Play();
        o.SesCal("Damla Kazan");
      }
      im.fill = 0;
    }
    imDamlaibre->Image().fill = im.fill;
  }
  fSaniyeSay -= dt;
  if (fSaniyeSay > 0) return;
  fSaniyeSay = 1;
  const std::string& jetonYok = o.Yazi(36);
  auto geriSay = [&](int32_t& say, SceneObject* tx, SceneObject* engel, const std::string& ozel) {
    --say;
    engel->SetActive(say > 0 || tx->Text().text == ozel);
    if (say > 0 && tx->Text().text != ozel && sulanacakCicekKaldiMi)
      tx->Text().Set(say < 10 ? "0:0" + std::to_string(say) : "0:" + std::to_string(say));
  };
  geriSay(iSulaJetonGeriSay, txSulaJetonGeriSay, goSulaJetonEngel, jetonYok);
  geriSay(iSulaReklamGeriSay, txSulaReklamGeriSay, goSulaReklamEngel, CevrimdisiYazisi());
  // Keep the counts from running down for ever in a long run.
  iSulaJetonGeriSay = std::max(iSulaJetonGeriSay, -1);
  iSulaReklamGeriSay = std::max(iSulaReklamGeriSay, -1);
  if (!sulanacakCicekKaldiMi) {
    txSulaJetonGeriSay->Text().Set("");
    txSulaReklamGeriSay->Text().Set("");
    goSulaJetonEngel->Hide();
    goSulaReklamEngel->Hide();
    goDamlaAlButon->Hide();
    goDamlaReklamButon->Hide();
    goSulamaIkazi->Hide();
  }
}

}  // namespace lr
