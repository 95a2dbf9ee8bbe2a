#include "core/OyunYK.h"

#include <cmath>

#include "core/KutuKod.h"
#include "core/Metinler.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "extras/CicekKod.h"
#include "extras/ParmakKod.h"
#include "core/CicekBaglantisi.h"
#include "core/ZarfBaglantisi.h"
#include "extras/ZarfKod.h"
#include "services/BildirimKod.h"
#include "services/KayitServisKod.h"
#include "services/Paylas.h"
#include "services/PlayServis.h"
#include "services/ReklamKod.h"

namespace lr {

namespace {
// The cast cuts the fraction off, so 84.9 is shown as 84.
std::string Tam(float f) { return std::to_string(static_cast<int>(f)); }
}  // namespace

OyunYK::OyunYK() {
  // Construction values are the English edition's; the creation step
  // replaces them for the Turkish one.
  RankTablolari("ENG", seviyeGecis, seviyeIsim, seviyeKutuBilgi);
  // Entry n gets n bullets, so entry 3 receives "•••"; entry 0 is left alone.
  for (size_t n = 1; n < sKaliplar.size(); ++n) {
    for (size_t k = 0; k < n; ++k) sKaliplar[n] += "•";
  }
  sMesaj.fill("0");
  // Operations the scene's buttons call by name.
  BindOp("PlayButon", [this] { PlayButon(); });
  BindOp("MenuButon", [this] { MenuButon(); });
  // Arguments arrive as text. Only the exact word "true" counts as true, and for the numeric
  // operations atoi turns text that is not a number into 0.
  BindOp("PopupButon", [this](const std::string& a) { PopupButon(a == "true"); });
  BindOp("PopupKapatButon", [this] { PopupKapatButon(); });
  BindOp("BalonButon", [this] { BalonButon(); });
  BindOp("KonuButon", [this] { KonuButon(); });
  BindOp("BasaAlButon", [this] { BasaAlButon(); });
  BindOp("HizliGecButon", [this] { HizliGecButon(); });
  BindOp("YardimBalonKapatButon", [this] { YardimBalonKapatButon(); });
  BindOp("NasilOynanirButon", [this] { NasilOynanirButon(); });
  BindOp("IpucuButon", [this] { IpucuButon(); });
  BindOp("AtlaButon", [this](const std::string& a) { AtlaButon(std::atoi(a.c_str())); });
  BindOp("BolumAtlaButon", [this] { BolumAtlaButon(); });
  BindOp("BolumDegistir", [this] { BolumDegistir(); });
  BindOp("RastgeleBolumButon", [this](const std::string& a) { RastgeleBolumButon(std::atoi(a.c_str())); });
  BindOp("DereceSimgeButon", [this] { DereceSimgeButon(); });
  BindOp("SeviyeOynaButon", [this] { SeviyeOynaButon(); });
  BindOp("MarketButon", [this] { MarketButon(); });
  BindOp("KarsilamaEVETbuton", [this] { KarsilamaEVETbuton(); });
  BindOp("KarsilamaHAYIRbuton", [this] { KarsilamaHAYIRbuton(); });
  BindOp("DestekButon", [this](const std::string& a) { DestekButon(std::atoi(a.c_str())); });
  BindOp("WhatsAppPaylasButon", [this](const std::string& a) { WhatsAppPaylasButon(std::atoi(a.c_str())); });
  BindOp("MesajVarButon", [this](const std::string& a) { MesajVarButon(a == "true"); });
  BindOp("MesajLinkButon", [this] { MesajLinkButon(); });
  BindOp("DuzeltmeButon", [this](const std::string& a) { DuzeltmeButon(a == "true"); });
  BindOp("UrlAc", [this](const std::string& a) { UrlAc(a); });
  BindOp("YorumButon", [this] { YorumButon(); });
  BindOp("OyunaBasla", [this] { OyunaBasla(); });
  BindOp("SesButon", [this] { SesButon(); });
  BindOp("KuSesButon", [this] { KuSesButon(); });
  BindOp("GeceModuButon", [this] { GeceModuButon(); });
  BindOp("KelimeListesiButon", [this] { KelimeListesiButon(); });
  BindOp("BedavaJeton", [this] { BedavaJeton(); });
  BindOp("KapatButon", [this] { KapatButon(); });
  BindOp("HileButon", [this] { HileButon(); });
  BindOp("HileTamamButon", [this] { HileTamamButon(); });
}

// The objects found here are used without a null test all through the class, so the lookup has to
// yield an object even when the scene lacks the name.
SceneObject* OyunYK::Ref(const char* name) { return engine->GetScene().FindOrStandIn(name); }

void OyunYK::BindScene() {
#define LR_REF(f) f = Ref(#f)
  LR_REF(goYukleniyor); LR_REF(txYukleniyor); LR_REF(txYuklemeHata); LR_REF(txSurumYazi); LR_REF(txOyuncuNo);
  LR_REF(panelMenu); LR_REF(panelOyun); LR_REF(panelPopup); LR_REF(panelMarket); LR_REF(panelBolumSonu);
  LR_REF(goRekorlarBtn); LR_REF(goBildirimBtn); LR_REF(goPaylasBtn); LR_REF(goBonusButon);
  LR_REF(goMesajVarButon); LR_REF(goMarketBtn); LR_REF(goPlayButon); LR_REF(goIkazOynaKazan);
  LR_REF(sesKapali); LR_REF(kuSesKapali);
  LR_REF(tablo); LR_REF(cevap); LR_REF(txKonu); LR_REF(btnIpucu); LR_REF(ipucuCizgi); LR_REF(cizgi);
  LR_REF(btnMarketBedavaJeton); LR_REF(txSonAcilanKelime); LR_REF(goKelimeListesi); LR_REF(goKelimeBilgi);
  LR_REF(imCemberIbre); LR_REF(imIbre); LR_REF(txYuzdeEkstraKelime); LR_REF(txEkstraCevrimici);
  LR_REF(balon); LR_REF(balonTx); LR_REF(goExtraBalon); LR_REF(txExtraBalon);
  LR_REF(txJeton); LR_REF(txJetonMenu); LR_REF(txIzleKazan); LR_REF(txMarketIzleKazan);
  LR_REF(tPopup); LR_REF(txPopupBaslik); LR_REF(txPopup); LR_REF(txPopupButon); LR_REF(imPopup);
  LR_REF(goPopupKapatBtn); LR_REF(btnBedavaJeton); LR_REF(btnBedavaDamla);
  LR_REF(seviyeResimMenu); LR_REF(seviyeResimOyun); LR_REF(seviyeMenuTx); LR_REF(txIlkBlm); LR_REF(txSonBlm);
  LR_REF(rtSeviyeIbre); LR_REF(bolumMenuTx); LR_REF(bolumTx); LR_REF(txKadran);
  LR_REF(txBonusBlmMenu); LR_REF(txBonusBlmOyun); LR_REF(txBonusBlmOyunYazi);
  LR_REF(panelGecis); LR_REF(imGecisLogo); LR_REF(goBonusBlmYazi); LR_REF(goBolumSimgeOyn); LR_REF(goHediye3ipucuYazi);
  LR_REF(txKelimeSayisi); LR_REF(bolumDegisBtn); LR_REF(panelMesaj); LR_REF(panelPolitika); LR_REF(goMaskot);
  LR_REF(goOdulIpucuFon); LR_REF(tTabloGrup); LR_REF(tTabloZemin); LR_REF(goSonHarfCemberi); LR_REF(goParmak);
  LR_REF(panelDestek); LR_REF(goDestek50Jeton); LR_REF(panelWhatsAppPaylas); LR_REF(txAcilanKelimeListesi);
  LR_REF(goYardimBalon); LR_REF(txYardimBalon); LR_REF(ates); LR_REF(goSeviyeler); LR_REF(goKanvas);
  LR_REF(panelNasilOynanir); LR_REF(goHileGiris); LR_REF(goHileBtn); LR_REF(bolumSonuTx); LR_REF(mukemmelTx);
  LR_REF(txKarsilama); LR_REF(goKarsilamaEH); LR_REF(goKarsilamaBLM); LR_REF(panelKarsilama); LR_REF(goUcanIpucu); LR_REF(goBBinternetIkaz);
  LR_REF(panelKutlama); LR_REF(goYeniSeviyeGecis); LR_REF(goYeniCicekGecis); LR_REF(yeniSeviyeResim);
  LR_REF(yeniSeviyeTx); LR_REF(yeniSeviyeAciklamaTx); LR_REF(psHavaiFisek); LR_REF(rtContent); LR_REF(goKadran);
  LR_REF(goGeceKapali); LR_REF(goGecePerde); LR_REF(hileKodTx); LR_REF(extrAtes);
  LR_REF(panelMesajVar); LR_REF(txMsjBaslik); LR_REF(txMsjAciklama); LR_REF(txMsjLinkBaslik); LR_REF(txMsjLinkButon);
  LR_REF(goMesajLinkVar); LR_REF(goMesajKapatAltButon); LR_REF(panelDuzeltme); LR_REF(txDuzeltmeYazi);
#undef LR_REF
  auto group = [&](const char* parent, std::vector<SceneObject*>& into) {
    into.clear();
    for (SceneObject* c : Ref(parent)->Children()) into.push_back(c);
  };
  group("goBomba", goBomba);
  group("sesler", sesler);
  group("patlama", patlama);
  group("ucanJeton", ucanJeton);
  group("parca", parca);
  group("ucanHarf", ucanHarf);
  group("goIsaretGK", goIsaretGK);
  seviyeResimler.clear();
  for (int r = 0; r <= 16; ++r) seviyeResimler.push_back("rank" + std::to_string(r));
  spPopup = {"", "popup-coins", "popup-envelope", "popup-drops"};
}

void OyunYK::Text(SceneObject* o, const std::string& s) { o->Text().Set(s); }

// A percentage as the edition's language writes it: "%7" in Turkish, "7%" in English.
std::string OyunYK::Yuzde(const std::string& sayi) const { return TurkceMi() ? "%" + sayi : sayi + "%"; }

void OyunYK::DilTablolariniDoldur() {
  sYaz = YazTablosu(sDil);
  if (TurkceMi()) {
    RankTablolari("TUR", seviyeGecis, seviyeIsim, seviyeKutuBilgi);
    iAssetdekiBolumSay = 4363;
    iAssetdekiBonusBolumSay = 181;
    iVersiyonNo = 238;
    Text(txSurumYazi, "SÜRÜM 2.20");
    sDataYolu = sMesajAdresiTUR;
  } else {
    iVersiyonNo = 61;
    Text(txSurumYazi, "VERSION 1.58");
    sDataYolu = sMesajAdresiENG;
  }
}

// The creation step.
void OyunYK::Awake() {
  BindScene();
  // The envelope and the garden reach the game only through their interfaces.
  zarfOyunu = ZarfBaglantisi(*this);
  if (ZarfKod* z = engine->GetScene().FindBehaviour<ZarfKod>()) z->Bagla(zarfOyunu.get());
  cicekOyunu = CicekBaglantisi(*this);
  if (CicekKod* c = engine->GetScene().FindBehaviour<CicekKod>()) c->Bagla(cicekOyunu.get());
  DilTablolariniDoldur();
  goYukleniyor->Show();
  Text(txYukleniyor, sYaz[0] + "\n\n" + sYaz[1] + "\n" + Yuzde(Tam(fYuklendi)));
  engine->GetScreen().targetFrameRate = 40;
  sozluk = Sozluk();
  soru = Soru();
  bolum = Bolum();
  bonus = Bonus();
  veri = Veri();
  VeriOku();
}

// The start step.
void OyunYK::Start() {
  Scene& sc = engine->GetScene();
  reklamKod = sc.FindBehaviour<ReklamKod>();
  cicekKod = sc.FindBehaviour<CicekKod>();
  parmakKod = sc.FindBehaviour<ParmakKod>();
  bildirimKod = sc.FindBehaviour<BildirimKod>();
  paylas = sc.FindBehaviour<Paylas>();
  gps = sc.FindBehaviour<PlayServis>();
  kayitServis = sc.FindBehaviour<KayitServisKod>();
  zarfKod = sc.FindBehaviour<ZarfKod>();

  Screen& scr = engine->GetScreen();
  scr.SetResolution(static_cast<int>(scr.width * 0.75), static_cast<int>(scr.height * 0.75), true);
  scr.neverSleep = true;

  androidMi = true;
  goRekorlarBtn->Show();
  goBildirimBtn->Show();
  goPaylasBtn->Show();
  panelMenu->Show();
  panelOyun->Hide();
  goBonusButon->Hide();
  goMesajVarButon->Hide();
  goYukleniyor->Show();
  goMarketBtn->SetActive(marketVarMi);
  panelPopup->Hide();
  oyunModu = OyunModu::Menu;

  Prefs& p = engine->Pref();
  iExtraIlkBalon = p.GetInt("ilkExt", 0);
  sesAcikMi = p.GetInt("ses", 0) == 0;
  kuSesAcikMi = p.GetInt("kuses", 0) == 0;
  oynanmisBolumler = p.GetString("hyoynanmis", "*0000");

  oynaKazanMi = static_cast<float>(veri.dakika) - p.GetFloat("OynaKazanDakika", 0) > 3 &&
                engine->LocalClock().Format("yyMMdd") != p.GetString("OynaKazanTarih", "*");

  OyuncuNoHazirla();
  Text(txOyuncuNo, veri.oyuncuNo);
  JetonYaziGuncelle();

  if (p.GetInt("duzeltme", 0) < iVersiyonNo) {
    KutuKayitlariTemizle();
    p.SetInt("bildrm", 0);
    p.SetInt("kaSor", 0);
    p.SetInt("duzeltme", iVersiyonNo);
  }

  kutuKaydi = veri.kutuK;

  if (kuSesAcikMi && !sesler.empty()) sesler[0]->Audio().Play();
  sesKapali->SetActive(!sesAcikMi);
  kuSesKapali->SetActive(!kuSesAcikMi);

  for (int n = 0; n < 63; ++n) {
    SceneObject* c = tablo->Child(n);
    if (!c) {
      Log("scene: tablo has fewer than 63 boxes");
      break;
    }
    kutu[static_cast<size_t>(n)] = c;
    kutuKod[static_cast<size_t>(n)] = c->GetBehaviour<KutuKod>();
    if (!kutuKod[static_cast<size_t>(n)]) kutuKod[static_cast<size_t>(n)] = engine->GetScene().Add<KutuKod>(c);
    kutuKod[static_cast<size_t>(n)]->Hazirla(n, this);
    goKutuHarf[static_cast<size_t>(n)] = c->Child(0);
    if (n <= 55) goKutuVida[static_cast<size_t>(n)] = c->Child(1);
  }

  Text(cevap, "");
  cevapDogruKutular.clear();
  cevapSecilenKutular.clear();

  BolumOku();
  UIGuncelle();

  engine->timeScale = 1;
  fEkranOran = static_cast<float>(scr.height / std::max(1, scr.width));

  if (engine->Net().Online()) DataAl();
}

void OyunYK::OyuncuNoHazirla() {
  // A number longer than 10 characters is kept; failing that, a stored one of exactly 11 is taken
  // over, and only then is a new one made.
  if (veri.oyuncuNo.size() > 10) return;
  Prefs& p = engine->Pref();
  std::string kayitli = p.GetString("hyoynn", "-");
  if (kayitli.size() == 11) {
    veri.oyuncuNo = kayitli;
    return;
  }
  static constexpr char kHarfler[] = "QWERTYUPASDFGHJKLZCVBNM0123456789";
  std::string no;
  for (int i = 0; i < 3; ++i) no += kHarfler[engine->Rng().Range(0, 33)];
  no += "-";
  // The day and second give four digits and the first is dropped: day 17, second 05 is "1705" and
  // leaves "705". The whole is 3 + 1 + 3 + 1 + 3 = 11 characters, such as QWE-705-412, which is
  // the length both tests above accept.
  no += engine->LocalClock().Format("ddss").substr(1);
  no += "-";
  no += std::to_string(engine->Rng().Range(100, 999));
  veri.oyuncuNo = no;
  p.SetString("hyoynn", no);
}

// Tells whether a flying piece is still on show. Each pool is checked up to a fixed count but
// never past its end, so a scene with fewer pieces works too. Fragments and flying letters count
// only when the flag asks for them.
bool OyunYK::UcanVarMi(bool parcaVeUcanHarfDahilMi) const {
  auto anyShown = [](const std::vector<SceneObject*>& pool, size_t n) {
    for (size_t i = 0; i < pool.size() && i < n; ++i)
      if (pool[i]->ActiveSelf()) return true;
    return false;
  };
  if (cicekKod && anyShown(cicekKod->damlalar, 10)) return true;
  if (anyShown(ucanJeton, 10)) return true;
  if (parcaVeUcanHarfDahilMi && (anyShown(parca, 15) || anyShown(ucanHarf, 20))) return true;
  return false;
}

std::string OyunYK::veriDosya() const {
  // Without a data folder (a run kept in memory) there is no save file.
  if (engine->Svc().dataFolder.empty()) return "";
  return files::Join(engine->Svc().dataFolder, TurkceMi() ? "hyveri01.json" : "lrveri01.json");
}

void OyunYK::FixedUpdate() {
  const float dt = engine->fixedDeltaTime;
  if (veri.Level() > 2 && veri.dakika <= 1999999999) {
    fDakikaSay += dt / 60.0f;
    if (fDakikaSay >= 1) {
      ++veri.dakika;
      fDakikaSay = 0;
    }
  }
  fSay += dt;
  if (panelMarket->ActiveInHierarchy()) {
    float s = 0.5f + PingPong(fSay * 0.015f, 0.03f);
    btnMarketBedavaJeton->localScale = {s, s, 0};
  }
  if (txSonAcilanKelime->localPosition.x < 1050) {
    txSonAcilanKelime->localPosition = Lerp(txSonAcilanKelime->localPosition, {1080, -3, 0}, 0.08f);
  }
  if (fBombaEfekt < 125) {
    fBombaEfekt += 5;
    for (SceneObject* b : goBomba) b->localScale = {fBombaEfekt * 0.001f, fBombaEfekt * 0.001f, 1};
  }
  if (goYukleniyor->ActiveInHierarchy()) YuklemeCubugu(dt);
  else BekleyenKartlar();
  KayitDurumuAdim(dt);

  if (balonSay > 0 && oyunModu != OyunModu::Menu) {
    balonSay -= dt;
    float l = std::fmod(balonSay * 4, 4.0f);
    balon->localPosition.y += l < 2 ? l : 2 - l;
    if (balonSay < 0.05f) balon->Hide();
  }

  if (panelOyun->ActiveInHierarchy()) HizliGecGoster();
  switch (oyunModu) {
    case OyunModu::EkstraHarfler: EkstraHarfUcusu(); break;
    case OyunModu::Oyunda: OyunEkraniGorevleri(dt); break;
    case OyunModu::Menu: {
      float l = PingPong(engine->TimeSinceStart(), 1) * 0.06f;
      goPlayButon->localScale = {0.9f + l, 0.9f + l, 1};
      if (zarfKod && zarfKod->goMenuZarf) zarfKod->goMenuZarf->localScale = {1 - l, 1 - l, 1};
      goIkazOynaKazan->localScale = {135 - 310 * l, 135 - 290 * l, 1};
      goIkazOynaKazan->SetActive(oynaKazanMi && goBonusButon->ActiveSelf());
      break;
    }
    default: break;
  }
}

void OyunYK::YuklemeCubugu(float dt) {
  if (fYuklendi > 84 && fYuklendi < 87) {
    if (!ikinciYuklemeYapildiMi) {
      ikinciYuklemeYapildiMi = true;
      if (BolumlerTamamMi()) {
        if (!SorularTamamMi()) {
          SoruOku();
        } else if (!BonusTamamMi()) {
          BonusBolumOku();
        }
      } else {
        BolumOku();
      }
    }
    fYuklendi = 87;
  } else {
    fYuklendi += 7 * dt;
  }
  Text(txYukleniyor, sYaz[1] + "\n" + Yuzde(Tam(fYuklendi)));
  // A first start's note that no save was found yet is no error: the label
  // keeps it (for support and the state line) but does not show it.
  txYuklemeHata->SetActive(!(ilkAcilisMi && txYuklemeHata->Text().text == "* Backup!\n"));
  if (fYuklendi > 88 && fYuklendi < 91) {
    fYuklendi = 95;
    if (kayitServis) kayitServis->BaglantiYap();
  }
  if (fYuklendi > 100) {
    goYukleniyor->Hide();
    UIGuncelle();
    Prefs& p = engine->Pref();
    // The save-game question takes its turn among the cards that wait
    // for the player (BekleyenKartlar).
    if (engine->Net().Online() && p.GetInt("kaSor", 0) != 1 && p.GetString("kaEMail", "").size() <= 4)
      kaydetSorusuBekliyor = true;
    BekleyenKartlar();
  }
}

// The cards that wait for the player's answer. One is open at a time: a
// card that comes while another is open waits until that one closes (and
// until the player is back in the menu, never over the board).
bool OyunYK::KartAcikMi() {
  if (kartlar.empty())
    for (const char* ad : {"panelPopup", "panelMesajVar", "panelDuzeltme", "panelEMailKayit", "goKayitUygulandiPanel",
                           "goCihazKayitSorPanel", "goHataPanel", "panelKarsilama", "panelNasilOynanir", "panelZarf",
                           "panelOnay", "panelVideo", "panelRekorlar", "panelCikis", "panelMarket"})
      if (SceneObject* k = engine->GetScene().Find(ad)) kartlar.push_back(k);
  for (SceneObject* k : kartlar)
    if (k->ActiveInHierarchy()) return true;
  return popupEfektMi;
}

void OyunYK::BekleyenKartlar() {
  if (oyunModu != OyunModu::Menu || (!kaydetSorusuBekliyor && !mesajVarGosterMi && !guncellemeSorusuBekliyor) || KartAcikMi())
    return;
  if (mesajVarGosterMi) {
    MesajVarButon(false);
    return;
  }
  if (guncellemeSorusuBekliyor) {
    guncellemeSorusuBekliyor = false;
    GuncellemeSorusu();
    return;
  }
  kaydetSorusuBekliyor = false;
  const bool tur = TurkceMi();
  PopupGoster(0, tur ? "OYUNU KAYDET" : "SAVE GAME",
              tur ? "Oyununuz silinse bile tekrar açıp kaldığınız yerden devam edebilmek için lütfen kaydedin"
                  : "You can save your game and load it from any device you wish",
              sYaz[37], true);
  engine->Pref().SetInt("kaSor", 1);
}

// The update notice: the store page opens from its button (sYaz[4]).
void OyunYK::GuncellemeSorusu() {
  if (TurkceMi())
    PopupGoster(0, "Yeni Versiyon", "Harf Yağmuru yenilendi.\n\nLütfen güncelleyin!", sYaz[4], true);
  else
    PopupGoster(0, "New Version", "Letter Rain has been updated.\n\nPlease update!", sYaz[4], true);
}

// A card opened over others lies on top of them: it is drawn last.
void OyunYK::KartiAc(SceneObject* kart) {
  if (!kart) return;
  kart->SetAsLastSibling();
  kart->Show();
}

void OyunYK::OyunEkraniGorevleri(float dt) {
  // 1. The extra-word dial sweeps up to the word gauge.
  fIbreDoldur += dt;
  if (engine->TimeSinceStart() < 9000 || TEST_MODU) {
    if (fIbreDoldur > 0.15f && !panelBolumSonu->ActiveInHierarchy()) {
      if (imCemberIbre->Image().fill >= imIbre->Image().fill) {
        imCemberIbre->Image().fill = 0;
        // Online the gauge fills by itself; its caption says so.
        if (engine->Net().Online()) {
          KelimeIbresiGuncelle(veri.Coins() < 100 ? 2 : 1, true);
          imCemberIbre->Show();
          txEkstraCevrimici->Show();
        } else {
          imCemberIbre->Hide();
          txEkstraCevrimici->Hide();
        }
      }
      imCemberIbre->Image().fill += 0.005f;
      Text(txYuzdeEkstraKelime,
           std::string(10, ' ') + Yuzde(std::to_string(static_cast<int>(imIbre->Image().fill * 100))) + " " + sYaz[9]);
      fIbreDoldur = 0;
    }
  } else {
    imCemberIbre->Hide();
    txEkstraCevrimici->Hide();
  }
  // 2-3. The found-word list and the topic pop in.
  if (goKelimeListesi->localScale.x < 0.5f) {
    goKelimeListesi->localScale = Lerp(goKelimeListesi->localScale, {0.6f, 0.6f, 0.6f}, 0.2f);
  } else {
    goKelimeListesi->localScale = {0.5f, 0.5f, 0.5f};
  }
  if (txKonu->localScale.x < 1) {
    txKonu->localScale = Lerp(txKonu->localScale, {1.1f, 1.1f, 1.1f}, 0.1f);
  } else {
    txKonu->localScale = {1, 1, 1};
  }
  // 4. The automatic explosion of a word traced elsewhere.
  if (fOtoPatlat > 0) {
    fOtoPatlat -= dt;
    if (fOtoPatlat < 0.7f) {
      Text(cevap, sOtoPatlaKelime);
      goKelimeBilgi->Hide();
      SecimBitti(false, true);
      sOtoPatlaKelime.clear();
      fOtoPatlat = 0;
      TEST_MODU = false;
    }
  }
  // 5. The reward pop-up after support, sharing or play-and-win.
  if (fDestekOdulSay > 0) {
    fDestekOdulSay -= dt;
    if (fDestekOdulSay < 1) {
      Prefs& p = engine->Pref();
      int destek = p.GetInt("destekol", 0), paylasim = p.GetInt("whatsappaylas", 0);
      if (destek == 2 || paylasim == 2 || oynaKazanOduluMu) {
        if (oynaKazanOduluMu) {
          p.SetFloat("OynaKazanDakika", static_cast<float>(veri.dakika));
          p.SetString("OynaKazanTarih", engine->LocalClock().Format("yyMMdd"));
          oynaKazanMi = false;
          oynaKazanOduluMu = false;
          Text(cevap, "");
          PopupGoster(1, sYaz[26], "20", sYaz[25], false);
        } else {
          PopupGoster(1, sYaz[27], "50", sYaz[25], false);
        }
        if (destek == 2) p.SetInt("destekol", 3);
        if (paylasim == 2) p.SetInt("whatsappaylas", 3);
      }
      fDestekOdulSay = 0;
    }
  }
  // 6. The shake cycle of the topic and the hint button.
  titreSay += dt;
  if (titreSay > 40) titreSay = 0;
  // The offer of a hint waits for the moment the hint button shakes: the
  // player has neither traced nor used a hint for 6.5 seconds.
  if (ipucuBalonuBekliyor && titreSay > 6.5f && titreSay < 10 && !dokunmaMi) {
    ipucuBalonuBekliyor = false;
    BalonMesaj(2, ipucuBalonuSuresi, sYaz[12]);
  }
  if (titreSay > 3.5f && titreSay < 10) {
    txKonu->localPosition.x =
        (titreSay < 5 && veri.Level() < 20) ? engine->Rng().Range(-15.0f, 15.0f) : 0.0f;
    btnIpucu->localPosition.x =
        (titreSay > 6.5f && titreSay < 7.5f) ? 1.65f + engine->Rng().Range(-0.1f, 0.1f) : 1.65f;
  }
  // 7. The hint line blinks while hint letters are shown.
  if (ipucuHarfSay >= 1) ipucuCizgi->Line().enabled = std::fmod(fSay, 1.0f) > 0.2f || TEST_MODU;
}

void OyunYK::OnApplicationPause(bool pauseStatus) {
  // Nothing is written here before level 3; the same limit holds on quitting.
  if (pauseStatus && veri.Level() > 2) VeriYaz();
}

void OyunYK::OnApplicationQuit() {
  // The level test comes first, so a skipped save is not logged as a failed one.
  if (veri.Level() > 2 && !VeriYaz()) Log("SAVE :Kayıt HATASI");
}

}  // namespace lr
