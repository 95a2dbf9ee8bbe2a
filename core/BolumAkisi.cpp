// The level end, the level change, restarting and the buttons of the level
// flow; back to the menu.
#include <algorithm>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "services/KayitServisKod.h"
#include "services/PlayServis.h"

namespace lr {

void OyunYK::BolumSonuMuKontrol() {
  if (kalanKelimeler.empty()) {
    oyunModu = OyunModu::BolumSonu;
    if (zarfKod) zarfKod->ZarfGuncelle(false);
    if (cicekKod) cicekKod->HedefCicegiBul(true);
    if (cicekKod && cicekKod->sulanacakCicekKaldiMi && cicekKod->HedefDolarMi(veri.birikenDamla)) {
      ++veri.birikenDamla;
      cicekKod->DamlaButon(1);
    } else {
      BolumSonu();
    }
    Log("BolumSonuMuKontrol++++++");
    fSay = 0;
    return;
  }
  if (kalanKelimeler.size() == 1 && oynaKazanMi && goHediye3ipucuYazi->ActiveSelf()) {
    oynaKazanOduluMu = true;
    cevap->Text().Set(sYaz[3]);
    fDestekOdulSay = 2.5f;
    goKelimeBilgi->Hide();
    goHediye3ipucuYazi->Hide();
  }
  oyunModu = OyunModu::Oyunda;
  if (veri.Level() == 2) IpucuBalonuBekle(5);  // after the player's next pause, not on the found word
  cevapSecilenKutular.clear();
  if (!sOtoPatlaKelime.empty()) OtoPatlamaKontrol();
  SiradakiKelimeKontrol();
  Log("BolumSonuMuKontrol");
  fSay = 0;
}

void OyunYK::BolumSonu() { BolumGorevi(BolumSonuAdimlari()); }

Task OyunYK::BolumSonuAdimlari() {
  oyunModu = OyunModu::BolumSonu;
  if (zarfKod) zarfKod->ZarfGuncelle(false);
  panelBolumSonu->localScale = {1, 1, 1};
  co_await WaitGameSeconds(0.5f);
  if (veri.Level() > 2 && veri.birikenDamla > 0 && cicekKod && !cicekKod->BahceTamamMi()) {
    cicekKod->DamlaButon(1);
    co_await WaitGameSeconds(3 + 0.2f * static_cast<float>(veri.birikenDamla));
  }
  Log("BÖLÜM SONU ! ! !");
  static const std::vector<std::string> kENG = {"PERFECT", "GREAT", "SUPERB", "WONDERFUL", "EXCELLENT", "PERFECT",
                                                "GREAT"};
  static const std::vector<std::string> kTUR = {"MÜKEMMEL", "HARİKA",   "MUAZZAM", "ÇOK İYİ",    "BAŞARILI",
                                                "KUSURSUZ", "MUHTEŞEM", "ŞAHANE",  "HARİKULADE", "HARİKA"};
  const auto& ovgu = TurkceMi() ? kTUR : kENG;
  panelBolumSonu->Show();
  cevap->Text().Set("");
  if (iOyunCesit == 4) {
    bolumSonuTx->Text().Set(sYaz[2]);
  } else if (iOyunCesit == 0) {
    const int n = veri.Level() + 1;
    bolumSonuTx->Text().Set(TurkceMi() ? "Tebrikler\n" + std::to_string(n) + ". Bölüme\nGeçtiniz"
                                          : "Congratulations\nNow you are on\nLevel " + std::to_string(n));
  }
  txKonu->Text().Set(parolaBolumMu ? KonuyaKelimeYaz("", 99, false) : sYaz[8]);
  mukemmelTx->Text().Set(ovgu[static_cast<size_t>(engine->Rng().Range(0, static_cast<int>(ovgu.size())))]);
  SesCal("Bölüm Sonu");
  if (kayitServis) kayitServis->SetStats(false);
  co_await WaitGameSeconds(0.5f);
  engine->timeScale = 1.8f;
  co_await WaitGameSeconds(3);
  while (panelBolumSonu->localScale.y > 0.05f) {
    panelBolumSonu->localScale.y -= 0.12f;
    co_await WaitGameSeconds(0.005f);
  }
  while (panelBolumSonu->localScale.x > 0.05f) {
    panelBolumSonu->localScale.x -= 0.12f;
    co_await WaitGameSeconds(0.005f);
  }
  panelBolumSonu->Hide();
  engine->timeScale = 1;
  co_await WaitGameSeconds(0.05f);
  YeniBolum(0);
}

void OyunYK::YeniBolum(int acilacakBolum) {
  Prefs& p = engine->Pref();
  int n = veri.Level();
  if (acilacakBolum != 0) {
    if (iOyunCesit == 4) {
      veri.bonusBolum = acilacakBolum;
    } else if (iOyunCesit == 1 || iOyunCesit == 2) {
      veri.rastBolum = acilacakBolum;
    } else if (iOyunCesit == 0) {
      veri.bolum = Gizle(acilacakBolum);
      n = acilacakBolum;
    }
    if (veri.ibreWgeri < veri.ibreW) veri.ibreW = veri.ibreWgeri;
  } else {
    IpucuCiz(0);
    if (iOyunCesit == 4 && iBonusBlmVar > 0) ++veri.bonusBolum;
    if (iOyunCesit == 0) {
      if (n < 1) {
        veri.bolum = Gizle(2);
        n = 1;
      } else {
        veri.bolum = Gizle(n + 1);
        if (n >= 2) {
          p.SetInt("blmXsglm", veri.bolum);
          p.SetInt("jtnXsglm", veri.jeton);
        }
      }
      if (TurkceMi()) {
        auto karsilama = [&](const std::string& metin) {
          if (p.GetInt("karsilama", Gizle(0)) >= veri.bolum) return;
          txKarsilama->Text().Set(metin);
          bilgiEkraniMi = true;
          goKarsilamaBLM->Hide();
          goKarsilamaEH->Show();
          panelKarsilama->Show();
          p.SetInt("karsilama", veri.bolum);
        };
        if (n == 4) karsilama("Harf Yağmuru'nu\n\nilk defa mı oynuyorsunuz?");
        if (n == 24 || n == 49)
          karsilama("Bölümler yavaş yavaş zorlaşacak ama sormak istedik:\n\nÇok mu kolay geldi?\nSıkılıyor musunuz?");
        if (n >= 110 && n <= 113) p.SetInt("karsilama", Gizle(9999999));
      }
      if (n >= 60 && (n + 1) % 40 == 0) p.SetInt("whatsappaylas", 0);
      n += 1;
    }
    veri.ibreWgeri = veri.ibreW;
  }
  UIGuncelle();
  silinenKelimeler = "*";
  extraKelimeler = "*";
  kutuKaydi.clear();
  if (iOyunCesit == 4) {
    veri.kutuBonusBlm.clear();
    veri.silKelimeBonusBlm = veri.extKelimeBonusBlm = "*";
    if (iBonusBlmVar <= 0) {
      goBonusBlmYazi->Hide();
      goBonusButon->Hide();
      goIkazOynaKazan->Hide();
      oyunModu = OyunModu::Oyunda;
      MenuButon();
      SesCal("Alkış");
    } else {
      BolumAc(veri.bonusBolum);
    }
  } else if (iOyunCesit == 1 || iOyunCesit == 2) {
    // The random replay goes on with another finished level.
    veri.kutuKrast.clear();
    veri.silKelimeRast = veri.extKelimeRast = "*";
    if (acilacakBolum == 0) veri.rastBolum = RastgeleBolumSec();
    if (veri.rastBolum >= 1) {
      BolumAc(veri.rastBolum);
    } else {
      oyunModu = OyunModu::Oyunda;
      MenuButon();
    }
  } else if (iOyunCesit == 0) {
    veri.kutuK.clear();
    veri.silKelime = veri.extKelime = "*";
    const bool rutbeAtladi = acilacakBolum == 0 && seviye >= 1 && n == seviyeGecis[static_cast<size_t>(seviye - 1)] + 1;
    if (rutbeAtladi && seviye > 1) {
      oyunModu = OyunModu::BolumDegisiyor;
      YeniSeviyeEfekt();
    } else {
      BolumAc(n);
    }
  }
  panelBolumSonu->Hide();
  engine->timeScale = 1;
  VeriYaz();
}

void OyunYK::BasaAlButon() {
  if (oyunModu != OyunModu::Oyunda || dokunmaMi) return;
  SesCal("Düğme");
  tablo->Hide();
  StartSequence(BasaAlAdimlari());
}

// Passing the current nonzero number makes YeniBolum reopen the level instead of advancing.
Task OyunYK::BasaAlAdimlari() {
  co_await WaitGameSeconds(0.1f);
  if (iOyunCesit == 4) {
    YeniBolum(veri.bonusBolum);
  } else if (iOyunCesit == 0) {
    YeniBolum(veri.Level());
  }
  tablo->Show();
}

// Fast-forward hurries the end of a level along; while the player traces it
// has nothing to hurry (it would make the boxes fall five times as fast),
// so it looks dimmed then and refuses (HizliGecGoster).
void OyunYK::HizliGecButon() {
  if (!BolumSonuSuruyorMu()) {
    SesCal("Hata");
    return;
  }
  engine->timeScale = 5;
}

bool OyunYK::BolumSonuSuruyorMu() const { return oyunModu == OyunModu::BolumSonu || panelBolumSonu->ActiveInHierarchy(); }

void OyunYK::HizliGecGoster() {
  if (!btnHizliGec) btnHizliGec = engine->GetScene().Find("btnHizliGec");
  if (btnHizliGec && btnHizliGec->HasImage()) btnHizliGec->Image().color.a = BolumSonuSuruyorMu() ? 1.0f : 0.4f;
}

// Only moves forward: a player already at or past iBlm just gets the panel closed. The level is
// stored before BasaAlButon, because BasaAlAdimlari reads it after its delay.
void OyunYK::AtlaButon(int iBlm) {
  if (veri.Level() < iBlm) {
    veri.bolum = Gizle(iBlm);
    KutuKayitlariTemizle();
    JetonArttir(10, false);
    UIGuncelle();
    JetonYaziGuncelle();
    BasaAlButon();
  }
  panelKarsilama->Hide();
  bilgiEkraniMi = false;
  SesCal("Düğme");
}

void OyunYK::BolumAtlaButon() { SesCal("Düğme"); }

void OyunYK::BolumDegistir() {
  // Zero makes YeniBolum draw another level through RastgeleBolumSec.
  if (iOyunCesit == 1 || iOyunCesit == 2) YeniBolum(0);
  SesCal("Düğme");
}

int OyunYK::RastgeleBolumSec() {
  // A level the player has already finished, other than the one just replayed
  // when there is a choice.
  const int bitmis = veri.Level() - 1;
  // YeniBolum takes 0 as nothing to replay and returns to the menu.
  if (bitmis < 1) return 0;
  // Without this exit the loop below would never end when rastBolum is 1, as 1 would be the sole
  // candidate.
  if (bitmis == 1) return 1;
  int secim;
  do {
    secim = engine->Rng().Range(1, bitmis + 1);
  } while (secim == veri.rastBolum);
  return secim;
}

void OyunYK::RastgeleBolumButon(int iMod) {
  SesCal("Düğme");
  if (iMod == 1) {
    kutuKaydi = veri.kutuKrast;
    silinenKelimeler = veri.silKelimeRast;
    extraKelimeler = veri.extKelimeRast;
    Log("RASTGELE BÖLÜM");
  } else if (iMod == 4) {
    if (!engine->Net().Online()) {
      if (goBBinternetIkaz->ActiveSelf()) {
        SesCal("Hata");
      } else {
        GosterKaybetEfekt(goBBinternetIkaz, 3, "Hata");
      }
      return;
    }
    kutuKaydi = veri.kutuBonusBlm;
    silinenKelimeler = veri.silKelimeBonusBlm;
    extraKelimeler = veri.extKelimeBonusBlm;
    Log("EXTRA BÖLÜM");
  }
  if (silinenKelimeler.empty()) silinenKelimeler = "*";
  if (extraKelimeler.empty()) extraKelimeler = "*";
  iOyunCesit = iMod;
  bolumDegisBtn->SetActive(iMod == 1);
  goBonusBlmYazi->SetActive(iMod == 4);
  goBolumSimgeOyn->Hide();
  goHediye3ipucuYazi->SetActive(oynaKazanMi && (iMod == 1 || iMod == 2 || iMod == 4));
  panelOyun->Show();
  panelMenu->Hide();
  panelBolumSonu->Hide();
  engine->timeScale = 1;
  bilgiEkraniMi = false;
  OyunBaslat();
  JetonYaziGuncelle();
}

void OyunYK::YardimBalonKapatButon() {
  goYardimBalon->Hide();
  // The level end check runs again here when the last word is already gone, so closing the balloon
  // carries the flow on.
  if (kalanKelimeler.empty()) BolumSonuMuKontrol();
}

void OyunYK::MenuButon() {
  const bool seviyelerAcik = goSeviyeler->ActiveInHierarchy();
  if (!seviyelerAcik && !(oyunModu == OyunModu::Oyunda && fOtoPatlat == 0 && !dokunmaMi && !UcanVarMi(true))) return;
  goSeviyeler->Hide();
  panelOyun->Hide();
  panelMenu->Show();
  engine->timeScale = 1;
  oyunModu = OyunModu::Menu;
  goBolumSimgeOyn->Show();
  UIGuncelle();
  SesCal("Düğme");
  iBlmDzltSay = 0;
  VeriYaz();
  if (gps && gps->GirisYapildiMi()) RekorlariYolla();
}

void OyunYK::PlayButon() {
  if (UcanVarMi(false)) return;
  SesCal("Düğme");
  const int n = veri.Level();
  // From level 11 on, waiting drops are poured before the level: the garden
  // opens and its close button starts the level.
  if (n >= 11 && cicekKod && ((cicekKod->goSulamaIkazi && cicekKod->goSulamaIkazi->ActiveSelf()) ||
                              veri.birikenDamla >= 5)) {
    cicekKod->DamlaButon(10);
    return;
  }
  // Once a day the rank screen comes first.
  if (n >= 11 && n <= 2999) {
    const std::string bugun = engine->LocalClock().Format("dd / MM / yyyy");
    if (engine->Pref().GetString("svytrh", "boş") != bugun) {
      // The day is saved before the rank screen opens, so the next press on the same day goes on
      // to the level.
      engine->Pref().SetString("svytrh", bugun);
      engine->Pref().Save();
      if (!goSeviyeler->ActiveSelf()) DereceSimgeButon();
      return;
    }
  }
  goSeviyeler->Hide();
  iOyunCesit = 0;
  OyunBaslat();
}

}  // namespace lr
