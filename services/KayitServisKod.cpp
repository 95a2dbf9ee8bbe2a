#include "services/KayitServisKod.h"

#include <algorithm>
#include <cstdlib>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "services/Servisler.h"

namespace lr {

namespace {

bool Icerir(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (binary 10xxxxxx). A "ş" is
// the two bytes C5 9F and counts as 1, so the length limits below mean the same in Turkish and
// English.
size_t Uzunluk(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Kirp(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Text made up of blanks alone ends here; going on with npos as the start would make substr
  // throw.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

int VarsayilanCicekKapasitesi(int cicekNo) {
  static constexpr int kIlk[] = {0, 2000, 3000, 3000, 3300, 3600, 3750, 3750};
  // Numbers of 0 or below hold nothing, and flowers from 8 upwards share one capacity.
  if (cicekNo <= 0) return 0;
  if (cicekNo < 8) return kIlk[cicekNo];
  return 3750;
}

// Fills greedily and writes all of 1 to 49, so old amounts are overwritten even once the total has
// run out. With the built-in table, 6000 gives flower 1 2000, flower 2 3000, flower 3 1000 and the
// rest 0. A negative total empties them, and what exceeds the combined capacity is dropped.
void CicekDagit(std::array<int32_t, 51>& cicek, int32_t toplam, const std::function<int(int)>& kapasite) {
  int64_t kalan = std::max<int32_t>(0, toplam);
  for (int n = 1; n <= 49; ++n) {
    // An empty function falls back to the built-in table. A negative capacity counts as 0,
    // otherwise `kalan` would grow instead of shrink.
    int64_t k = std::max(0, kapasite ? kapasite(n) : VarsayilanCicekKapasitesi(n));
    int64_t ver = std::min(k, kalan);
    cicek[static_cast<size_t>(n)] = static_cast<int32_t>(ver);
    kalan -= ver;
  }
}

std::string HataYazisi(const std::string& m, int iHangiHata, bool tr, int64_t bekleSaniye) {
  std::string t = tr ? "Bağlantı hatası" : "Connection error";
  if (Icerir(m, "Invalid input") && iHangiHata == 1) t = tr ? "Geçersiz e-mail adresi!" : "Invalid email address";
  if (Icerir(m, "Invalid input") && iHangiHata == 2) t = tr ? "Geçersiz e-mail ya da şifre!" : "Invalid email or password";
  if (Icerir(m, "Email address not available"))
    t = tr ? "Bu e-mail ile daha önce başka bir kayıt yapılmış" : "Email address not available";
  if (Icerir(m, "User not found")) t = tr ? "Bu e-mail ile herhangi bir kayıt yok" : "User not found";
  if (iHangiHata == 3) t = tr ? "Geçersiz ya da kayıtlı olmayan e-mail adresi!" : "Invalid email address!";
  // The service's rate limit (429): the wait in whole minutes, rounded up.
  if (Icerir(m, "Too many attempts")) {
    const std::string n = std::to_string(std::max<int64_t>(1, (bekleSaniye + 59) / 60));
    t = tr ? "Çok fazla deneme. " + n + " dakika sonra tekrar deneyin." : "Too many attempts. Try again in " + n + " minutes.";
  }
  return t;
}

KayitServisKod::KayitServisKod() {
  BindOp("EMailOyunKayitButon", [this] { EMailOyunKayitButon(); });
  BindOp("OyunumuKaydetButon", [this] { OyunumuKaydetButon(); });
  BindOp("OyunumuAcButon", [this] { OyunumuAcButon(); });
  BindOp("EMailKayitKapatButon", [this] { EMailKayitKapatButon(); });
  BindOp("EMailKaydetButon", [this] { EMailKaydetButon(); });
  // Without an argument this is the form login, mode 1. Text that is no number becomes 0, which
  // the method treats like the kept account.
  BindOp("EMailKayitAcButon", [this](const std::string& a) { EMailKayitAcButon(a.empty() ? 1 : std::atoi(a.c_str())); });
  BindOp("EMailKayitSifreYenileButon", [this] { EMailKayitSifreYenileButon(); });
  BindOp("CihazKayitEVETButon", [this] { CihazKayitEVETButon(); });
  BindOp("CihazKayitHAYIRButon", [this] { CihazKayitHAYIRButon(); });
  BindOp("KayitUygulandiKapatButon", [this] { if (goKayitUygulandiPanel) goKayitUygulandiPanel->Hide(); });
  BindOp("HataPanelKapatButon", [this] { if (goHataPanel) goHataPanel->Hide(); });
}

SceneObject* KayitServisKod::Bul(const char* ad) { return engine->GetScene().FindOrStandIn(ad); }

void KayitServisKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
// The field's own name is turned into the scene name to look up, so renaming one of these fields
// also changes which object is searched for.
#define LR_BUL(f) f = Bul(#f)
  LR_BUL(inEMailKaydet); LR_BUL(inEMailAc); LR_BUL(inSifre);
  LR_BUL(goCihazKayitSorPanel); LR_BUL(goKayitUygulandiPanel); LR_BUL(txKayUygAciklamasi); LR_BUL(goHataPanel);
  LR_BUL(panelEMailKayit); LR_BUL(goKatdetAc); LR_BUL(goKaydet); LR_BUL(goAc); LR_BUL(goEMailSifre);
  LR_BUL(goBekle); LR_BUL(goBekleHalka); LR_BUL(txEMail); LR_BUL(txSifre); LR_BUL(txKaydetHata); LR_BUL(txAcHata);
#undef LR_BUL
}

void KayitServisKod::Start() {
  cicekKod = engine->GetScene().FindBehaviour<CicekKod>();
  servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG");
  // The forms' empty fields say what goes in them, in the edition's language.
  inEMailKaydet->Input().placeholder = inEMailAc->Input().placeholder = Tr() ? "e-posta" : "e-mail";
  inSifre->Input().placeholder = Tr() ? "şifre" : "password";
}

bool KayitServisKod::Tr() const { return TurkceMi(oyunKod); }

CevrimiciServis* KayitServisKod::Sunucu() const { return servisler ? servisler->sunucu.get() : nullptr; }

std::string KayitServisKod::KayitliEPosta() const { return engine->Pref().GetString("kaEMail", ""); }

std::string KayitServisKod::KayitliSifre() {
  // Fetches the services itself when they are not there yet, so the password can also be asked for
  // before Start has run.
  if (!servisler) servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG");
  return servisler->kasa->Oku(engine->Pref(), "kaPass");
}

// ---- Panel ----

void KayitServisKod::EMailOyunKayitButon() {
  goKatdetAc->Hide();
  goKaydet->Hide();
  goAc->Hide();
  goEMailSifre->Hide();
  const std::string e = KayitliEPosta(), s = KayitliSifre();
  if (Uzunluk(e) < 6 || Uzunluk(s) < 6) {
    goKatdetAc->Show();
    const std::string pfem = engine->Pref().GetString("pfem", "");
    if (Uzunluk(pfem) > 5) {
      inEMailAc->Input().text = pfem;
      inEMailKaydet->Input().text = pfem;
    }
  } else {
    txEMail->Text().Set(e);
    txSifre->Text().Set(s);
    goEMailSifre->Show();
  }
  if (oyunKod) oyunKod->KartiAc(panelEMailKayit);
  else panelEMailKayit->Show();
  if (oyunKod) oyunKod->SesCal("Düğme");
}

void KayitServisKod::OyunumuKaydetButon() {
  goKatdetAc->Hide();
  txKaydetHata->Text().Set("");
  goKaydet->Show();
  if (oyunKod) oyunKod->SesCal("Düğme");
}

void KayitServisKod::OyunumuAcButon() {
  goKatdetAc->Hide();
  txAcHata->Text().Set("");
  goAc->Show();
  if (oyunKod) oyunKod->SesCal("Düğme");
}

void KayitServisKod::EMailKayitKapatButon() {
  // Works as a back button: from the save or open form it returns to the choice, and from
  // elsewhere it closes the panel.
  if (goKaydet->ActiveSelf() || goAc->ActiveSelf()) {
    goKaydet->Hide();
    goAc->Hide();
    goKatdetAc->Show();
  } else {
    panelEMailKayit->Hide();
  }
  if (oyunKod) oyunKod->SesCal("Düğme");
}

// The shared end of failed account requests. An empty Sonuc stands for "no answer" and is what the
// callers pass when offline. The sound plays only while the panel is visible, so a failed login in
// the background stays quiet.
void KayitServisKod::HataIsle(const Sonuc& s) {
  if (panelEMailKayit->ActiveInHierarchy() && oyunKod) oyunKod->SesCal("Hata");
  if (iHangiHata == 3) inSifre->Input().text.clear();
  const std::string t = HataYazisi(s.mesaj, iHangiHata, Tr(), s.bekleSaniye);
  // Both forms get the text, since the failure may belong to either; opening a form clears its own
  // label again.
  txKaydetHata->Text().Set(t);
  txAcHata->Text().Set(t);
  goBekle->Hide();
  Log("account error: " + (s.mesaj.empty() ? std::string("no answer") : s.mesaj));
}

// ---- Registration, login, recovery ----

void KayitServisKod::EMailKaydetButon() {
  const std::string e = Kirp(inEMailKaydet->Input().text);
  if (Uzunluk(e) < 5) {
    if (oyunKod) oyunKod->SesCal("Hata");
    txKaydetHata->Text().Set(Tr() ? "Geçersiz e-mail adresi" : "Invalid email address");
    return;
  }
  if (!Sunucu()) return;
  Sunucu()->BaslikKoy(servisler->ayar.baslik);
  iHangiHata = 1;
  // Held in a member because the login that follows a registration takes the password from here,
  // not from a form. It is empty when the crypto library cannot start, and then nothing is sent.
  sonSifre_ = GuvenliSifre();
  if (sonSifre_.empty()) {
    HataIsle(Sonuc{});
    return;
  }
  txSifre->Text().Set(sonSifre_);
  goBekle->Show();
  if (!engine->Net().Online()) {
    HataIsle(Sonuc{});
    return;
  }
  Sunucu()->KayitOl(e, sonSifre_, [this, e](Sonuc s) {
    if (!s.ok) {
      HataIsle(s);
      return;
    }
    goBekle->Hide();
    goKaydet->Hide();
    // Saved before the login starts: mode 3 does not store the account itself, yet its callback
    // reads the address back through KayitliEPosta.
    engine->Pref().SetString("kaEMail", e);
    servisler->kasa->Yaz(engine->Pref(), "kaPass", sonSifre_);
    txEMail->Text().Set(e);
    txSifre->Text().Set(sonSifre_);
    goEMailSifre->Show();
    EMailKayitAcButon(3);
  });
}

void KayitServisKod::EMailKayitAcButon(int iMod) {
  if (!Sunucu()) return;
  iKayitAcilisModu = iMod;
  Sunucu()->BaslikKoy(servisler->ayar.baslik);
  iHangiHata = 2;
  std::string e = KayitliEPosta(), s = KayitliSifre();
  if (iMod == 3) {
    e = Kirp(inEMailKaydet->Input().text);
    s = sonSifre_;
  } else if (iMod == 1) {
    e = Kirp(inEMailAc->Input().text);
    s = Kirp(inSifre->Input().text);
    if (Uzunluk(s) < 5 || Uzunluk(e) < 5) {
      if (oyunKod) oyunKod->SesCal("Hata");
      txAcHata->Text().Set(Tr() ? "Geçersiz e-mail ya da şifre" : "Invalid email or password");
      return;
    }
    goBekle->Show();
  }
  if (Uzunluk(e) <= 4 || Uzunluk(s) <= 4) return;
  if (!engine->Net().Online()) {
    HataIsle(Sonuc{});
    return;
  }
  girisSuruyorMu = true;
  Sunucu()->GirisYap(e, s, [this, iMod, e, s](Sonuc r) {
    girisSuruyorMu = false;
    if (!r.ok) {
      HataIsle(r);
      return;
    }
    goBekle->Hide();
    if (iMod == 1 && Uzunluk(e) > 5 && Uzunluk(s) > 5) {
      engine->Pref().SetString("kaEMail", e);
      servisler->kasa->Yaz(engine->Pref(), "kaPass", s);
      goAc->Hide();
      txEMail->Text().Set(e);
      txSifre->Text().Set(s);
      goEMailSifre->Show();
    }
    iBaglantiMod = 2;
    // The boards show an account under one name: the player number of the
    // device that first signed in. A second device signing in to the same
    // account keeps that name instead of renaming the account to its own
    // number (the name would change with whichever device signed in last).
    if (Sunucu()->HesapAdi().empty()) {
      std::string no = oyunKod ? oyunKod->veri.oyuncuNo : "";
      if (Uzunluk(no) == 11) no.erase(std::remove(no.begin(), no.end(), '-'), no.end());
      else no.clear();
      if (!no.empty()) Sunucu()->GorunenAdKoy(no);
    }
    Sunucu()->IletisimKoy(KayitliEPosta());
    if (iMod == 3) SetStats(false);
    else GetStats();
  });
}

void KayitServisKod::EMailKayitSifreYenileButon() {
  const std::string e = Kirp(inEMailAc->Input().text);
  if (Uzunluk(e) < 5) {
    if (oyunKod) oyunKod->SesCal("Hata");
    txAcHata->Text().Set(Tr() ? "Geçersiz e-mail adresi" : "Invalid email address");
    return;
  }
  if (!Sunucu()) return;
  Sunucu()->BaslikKoy(servisler->ayar.baslik);
  goBekle->Show();
  iHangiHata = 3;
  if (!engine->Net().Online()) {
    HataIsle(Sonuc{});
    return;
  }
  Sunucu()->KurtarmaIste(e, [this](Sonuc s) {
    if (!s.ok) {
      HataIsle(s);
      return;
    }
    goBekle->Hide();
    txAcHata->Text().Set(Tr() ? "E-Mail adresinize gönderdiğimiz bağlantı ile yeni şifre oluşturun"
                              : "A link has been sent to your email address to reset your password");
  });
}

void KayitServisKod::BaglantiYap() {
  // Logs in with the kept account and does nothing when none is stored.
  if (Uzunluk(KayitliEPosta()) > 5 && Uzunluk(KayitliSifre()) > 5) EMailKayitAcButon(2);
}

// ---- Statistics ----

void KayitServisKod::IstatistikGonder(const Istatistikler& liste, std::function<void()> basarida) {
  // Does not test Sunucu(), so callers must, as SetStats does. `basarida` may be empty and runs
  // only after a successful answer.
  Sunucu()->IstatistikYaz(liste, [basarida = std::move(basarida)](Sonuc s) {
    if (!s.ok) {
      Log("SetStats hata: " + (s.mesaj.empty() ? std::string("no answer") : s.mesaj));
      return;
    }
    if (basarida) basarida();
  });
}

void KayitServisKod::SetStats(bool duzeltmeMi) {
  if (!engine->Net().Online() || !Sunucu() || !oyunKod) return;
  // A pending change code takes the whole call: 0 is sent to clear it online, and the ordinary
  // record has to wait for a later call.
  if (iiiDegisim > 0) {
    IstatistikGonder({{"Degisim", 0}}, nullptr);
    iiiDegisim = 0;
    return;
  }
  const Veri& v = oyunKod->veri;
  const int bolum = v.Level();
  if (bolum < 3 || iBaglantiMod == 0) return;
  // Unless `duzeltmeMi` is set, the device must be ahead: a higher level, or the same level with
  // more minutes. At level 12 on both sides, 90 minutes against 80 is sent, while 80 against 80 is
  // not.
  if (!duzeltmeMi && !(bolum > iiiBolum || (bolum == iiiBolum && v.dakika > iiiDakika))) return;
  Istatistikler liste = {{"Bolum", bolum},
                         {"Jeton", v.Coins()},
                         {"RastgeleBolum", v.rastBolum},
                         {"BonusBolum", v.bonusBolum},
                         {"VersiyonNo", oyunKod->iVersiyonNo},
                         {"CicekToplam", v.cicek[0]},
                         {"Dakika", v.dakika}};
  // The known online level moves up only on success, so a failed upload leaves the comparison as
  // it was. The level is captured because the player may have advanced by the time the answer
  // comes.
  IstatistikGonder(liste, [this, bolum] { iiiBolum = bolum; });
  if (oyunKod->iKaymaVarBlm > 0) IstatistikGonder({{"KaymaVar", oyunKod->iKaymaVarBlm}}, nullptr);
}

void KayitServisKod::GetStats() {
  if (!engine->Net().Online() || iBaglantiMod <= 0 || !Sunucu()) return;
  // Two quick requests get numbers 1 and 2. Answer 1 no longer matches and is dropped; answer 2
  // matches and moves the counter to 3, so a second copy of it is dropped as well.
  const uint64_t no = ++istatistikNo_;
  Sunucu()->IstatistikAl([this, no](Sonuc s, Istatistikler liste) {
    if (no != istatistikNo_) {
      Log("GetStats: an older answer came after a newer request; ignored");
      return;
    }
    // Each answer is used once: a repeated delivery finds the number used up.
    ++istatistikNo_;
    if (!s.ok) {
      Log("GetStats hata: " + (s.mesaj.empty() ? std::string("no answer") : s.mesaj));
      if (baglanBtnBasildiMi) goHataPanel->Show();
      return;
    }
    // A statistic absent from the answer keeps the value it had before, and unknown names are
    // passed over.
    for (const auto& [ad, deger] : liste) {
      if (ad == "Bolum") iiiBolum = deger;
      else if (ad == "Jeton") iiiJeton = deger;
      else if (ad == "RastgeleBolum") iiiRastBolum = deger;
      else if (ad == "BonusBolum") iiiBonusBolum = deger;
      else if (ad == "Degisim") iiiDegisim = deger;
      else if (ad == "Dakika") iiiDakika = deger;
      else if (ad == "CicekToplam") iiiCicekToplam = deger;
    }
    if (iBaglantiMod > 0) KaydiUygula();
  });
}

void KayitServisKod::CicekToplamiCiceklereDagit(int iCToplam) {
  if (!oyunKod) return;
  CicekDagit(oyunKod->veri.cicek, iCToplam, iCicekDamlaKapasite);
}

Task KayitServisKod::SonraDegisimOnayla() {
  co_await WaitGameSeconds(3);
  // Tested again after the wait, since another SetStats call may have cleared the code meanwhile.
  // SetStats then sends the clearing 0.
  if (iiiDegisim > 0) SetStats(false);
}

void KayitServisKod::KaydiUygula() {
  if (iBaglantiMod != 2 || !oyunKod) return;
  OyunYK& o = *oyunKod;
  Veri& v = o.veri;
  if (iiiDegisim > 0) {
    const int64_t c = iiiDegisim;
    if (c % 10 >= 1) v.bolum = Gizle(std::max(1, iiiBolum));
    if (c % 100 >= 20) v.bonusBolum = std::max(1, iiiBonusBolum);
    if (c % 1000 >= 300) v.jeton = Gizle(std::max(0, iiiJeton));
    if (c % 100000 >= 50000) {
      v.cicek[0] = std::max(0, iiiCicekToplam);
      CicekToplamiCiceklereDagit(v.cicek[0]);
    }
    o.KutuKayitlariTemizle();
    o.UIGuncelle();
    o.JetonYaziGuncelle();
    o.VeriYaz();
    StartSequence(SonraDegisimOnayla());
    return;
  }
  const bool uygula = v.dakika < iiiDakika || (iKayitAcilisModu == 1 && v.Level() < iiiBolum);
  if (!uygula) {
    SetStats(false);
    return;
  }
  v.bolum = Gizle(std::max(v.Level(), iiiBolum));
  if (v.bonusBolum < iiiBonusBolum) v.bonusBolum = std::max(1, iiiBonusBolum);
  v.jeton = Gizle(std::max(0, iiiJeton));
  if (v.cicek[0] < iiiCicekToplam) {
    v.cicek[0] = iiiCicekToplam;
    CicekToplamiCiceklereDagit(v.cicek[0]);
  }
  v.dakika = iiiDakika;
  v.rastBolum = iiiRastBolum;
  o.KutuKayitlariTemizle();
  o.VeriYaz();
  o.UIGuncelle();
  o.JetonYaziGuncelle();
  const bool tr = Tr();
  std::string yazi = std::string(tr ? "Daha ileri seviye olan önceki kaydınız oyuna uygulandı;\n\nBölüm: "
                                    : "The saved game is loaded;\n\nLevel: ") +
                     std::to_string(v.Level()) + (tr ? "\nJeton: " : "\nCoins: ") + std::to_string(iiiJeton) +
                     (tr ? "\nÇiçek: " : "\nGrowth: ") + std::to_string(v.cicek[0]);
  if (iKayitAcilisModu == 1) {
    txKayUygAciklamasi->Text().Set(yazi);
    if (oyunKod) oyunKod->KartiAc(goKayitUygulandiPanel);
    else goKayitUygulandiPanel->Show();
    iKayitAcilisModu = 0;
    SetStats(false);
  }
  o.panelOyun->Hide();
  o.panelMenu->Show();
  engine->timeScale = 1;
  o.oyunModu = OyunModu::Menu;
}

// ---- The device-record question ----

void KayitServisKod::CihazKayitEVETButon() {
  if (!oyunKod) return;
  OyunYK& o = *oyunKod;
  Veri& v = o.veri;
  v.bolum = Gizle(std::max(1, iiiBolum));
  v.jeton = Gizle(std::max(0, iiiJeton));
  v.rastBolum = iiiRastBolum;
  v.bonusBolum = std::max(1, iiiBonusBolum);
  v.dakika = std::max(v.dakika, iiiDakika);
  v.cicek[0] = std::max(0, iiiCicekToplam);
  CicekToplamiCiceklereDagit(v.cicek[0]);
  o.KutuKayitlariTemizle();
  o.VeriYaz();
  o.UIGuncelle();
  o.JetonYaziGuncelle();
  goCihazKayitSorPanel->Hide();
  o.SesCal("Düğme");
  engine->Pref().SetInt("kaytSor", 2);
  if (o.panelOyun->ActiveInHierarchy()) {
    o.oyunModu = OyunModu::Oyunda;
    o.MenuButon();
  }
}

void KayitServisKod::CihazKayitHAYIRButon() {
  goCihazKayitSorPanel->Hide();
  if (oyunKod) oyunKod->SesCal("Düğme");
  // Counts refusals: from 0, two of them reach 2, the value that a yes stores at once.
  engine->Pref().SetInt("kaytSor", engine->Pref().GetInt("kaytSor", 0) + 1);
}

// ---- Form animation ----

void KayitServisKod::FixedUpdate() {
  if (!goKaydet || !goAc) return;
  if (goKaydet->ActiveInHierarchy() || goAc->ActiveInHierarchy()) {
    // A five-second cycle that advances only while a form is open. Between seconds 3 and 4 both
    // error labels jump sideways at random, and outside that second they are put back to 0.
    fSaykil += engine->fixedDeltaTime;
    const bool titre = fSaykil > 3 && fSaykil < 4;
    txKaydetHata->localPosition.x = titre ? engine->Rng().Range(-12.0f, 12.0f) : 0.0f;
    txAcHata->localPosition.x = titre ? engine->Rng().Range(-12.0f, 12.0f) : 0.0f;
    if (fSaykil > 5) fSaykil = 0;
  }
  if (goBekle->ActiveInHierarchy()) goBekleHalka->localRotation.z -= 4;
}

}  // namespace lr
