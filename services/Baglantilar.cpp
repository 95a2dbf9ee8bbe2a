// The remote messages and save corrections of the game manager, its outgoing
// links and the buttons of the rate-us and share panels.
#include <algorithm>
#include <memory>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/KayitServisKod.h"
#include "services/MesajSayfasi.h"
#include "services/Paylas.h"
#include "services/PlayServis.h"
#include "services/Servisler.h"

namespace lr {

namespace {

constexpr int32_t kEnBuyukSayi = 1999999;  // the largest level or coin count the save record holds
constexpr size_t kAlanSiniri = 2000;      // characters of one message field that are shown

// At most `n` characters, cut on a character boundary.
std::string Sinirla(const std::string& s, size_t n) {
  // Counts the bytes that begin a UTF-8 character and skips continuation bytes. For "aşk" with n =
  // 2 the third beginning is 'k' at byte 3, so the result is the three bytes of "aş".
  size_t say = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && say++ == n) return s.substr(0, i);
  }
  return s;
}

// Placeholders for the first 14 message fields, by position; MesajAlindi puts them in before it
// reads a block, so missing fields still hold text.
const std::array<const char*, 14> kMesajVarsayilan = {"---", "0000", "BAŞLIK", "Açıklama", "LnkAçklm",
                                                       "LnkButonYazı", "Link", "30", "0", "0", "0", "0", "0", "0"};

}  // namespace

// ---- The message page ----

void OyunYK::DataAl() {
  if (dataAlindiMi) return;
  // Set before the request is sent, so a failed answer does not lead to a second request through
  // this method.
  dataAlindiMi = true;
  if (!servisler) servisler = ServisleriAl(*engine, sDil);
  if (!servisler->ayar.mesajSayfasi.empty()) sDataYolu = servisler->ayar.mesajSayfasi;
  // A page client supplied with the services takes precedence over the engine's own.
  Web& web = servisler->sayfaWeb ? *servisler->sayfaWeb : engine->WebClient();
  // The reply runs on the main thread; a web client that goes away with the
  // session drops it unrun.
  web.Get(sDataYolu, [this](const WebReply& r) { DataIsle(r.ok, r.body, r.error); });
}

void OyunYK::DataIsle(bool ok, const std::string& govde, const std::string& hata) {
  if (!ok) {
    Log("DataAl: " + (hata.empty() ? std::string("no answer") : hata));
    return;
  }
  std::string icerik, neden;
  if (!SayfaIceriginiAl(govde, icerik, &neden)) {
    Log("DataAl: " + neden);
    return;
  }
  std::vector<std::string> parcalar = Bol(icerik, "=~=");
  MesajAlindi(parcalar[0]);
  if (parcalar.size() < 2) {
    Log("DataAl: the page has no corrections block");
    return;
  }
  sDuzeltme = Bol(parcalar[1], "\n");
  DuzeltmeVarsaGoster();
  // The message card takes its turn once no other card is open
  // (BekleyenKartlar).
}

void OyunYK::MesajAlindi(const std::string& sMsj) {
  sMesaj.fill("0");
  for (size_t i = 0; i < kMesajVarsayilan.size(); ++i) sMesaj[i] = kMesajVarsayilan[i];
  MesajBlogu m = MesajBloguOku(sMsj, TurkceMi());
  if (m.durum == MesajBlogu::Gecersiz) {
    txYuklemeHata->Text().Set(txYuklemeHata->Text().text + "* MVC Read Error\n");
    return;
  }
  if (m.durum == MesajBlogu::OkumaHatasi) {
    txYuklemeHata->Text().Set(txYuklemeHata->Text().text + "* MVC Error\n");
    return;
  }
  for (size_t i = 0; i < sMesaj.size() && i < m.alanlar.size(); ++i) sMesaj[i] = Sinirla(m.alanlar[i], kAlanSiniri);
  Prefs& p = engine->Pref();
  const int eski = p.GetInt("lrmsjno", 0);
  iMesajGosterLimit = m.gosterLimit;
  // Both editions ask for an update when the page names a newer build; the
  // notice takes its turn among the cards (BekleyenKartlar).
  if (m.yeniSurum > iVersiyonNo && veri.Level() > 30) guncellemeSorusuBekliyor = true;
  if (m.reknoVar) p.SetInt("rekno", m.rekno);
  if (m.numara > eski && veri.Level() >= iMesajGosterLimit) mesajVarGosterMi = true;
}

void OyunYK::MesajVarButon(bool kapatMi) {
  if (kapatMi) panelMesajVar->Hide();
  else KartiAc(panelMesajVar);
  bilgiEkraniMi = !kapatMi;
  mesajVarGosterMi = false;
  SesCal("Düğme");
  if (kapatMi) return;
  int32_t no = 0;
  if (!TamSayiOku(sMesaj[1], no)) {
    panelMesajVar->Hide();
    bilgiEkraniMi = false;
    Log("MesajVarButon: the message number is not a number");
    return;
  }
  txMsjBaslik->Text().Set(sMesaj[2]);
  txMsjAciklama->Text().Set(sMesaj[3]);
  txMsjLinkBaslik->Text().Set(sMesaj[4]);
  txMsjLinkButon->Text().Set(sMesaj[5]);
  const bool link = sMesaj[0].find("+++") != std::string::npos;
  goMesajLinkVar->SetActive(link);
  goMesajKapatAltButon->SetActive(!link);
  engine->Pref().SetInt("lrmsjno", no);
}

void OyunYK::MesajLinkButon() {
  if (paylas) paylas->LinkAc(sMesaj[6]);
  else engine->Link().Open(sMesaj[6]);
}

// ---- Save corrections ----

void OyunYK::DuzeltmeVarsaGoster() {
  std::array<int32_t, 6> d{};
  if (!DuzeltmeBul(sDuzeltme, veri.oyuncuNo, d)) return;
  Prefs& p = engine->Pref();
  if (p.GetInt("duzeltmeNo", 0) >= d[0]) return;
  p.SetInt("duzeltmeNo", d[0]);
  p.Save();
  for (size_t i = 0; i < 6; ++i) iDuzeltme[i] = d[i];
  const bool tr = TurkceMi();
  const std::string soru = tr ? "Onaylıyor musunuz?" : "Do you confirm?";
  std::string yazi;
  if (d[1] > 10 || d[2] > 0 || d[5] > 0) {
    yazi = std::string(tr ? "Oyun kaydınız değişecek" : "The game will change") + "\n------------------";
    if (d[1] > 0) yazi += "\n" + sYaz[7] + " = " + std::to_string(d[1]);
    if (d[2] > 0) yazi += "\n" + sYaz[33] + " = " + std::to_string(d[2]);
    if (d[5] > 0) yazi += "\n" + sYaz[39] + " = " + std::to_string(d[5]);
    yazi += "\n------------------\n\n" + soru;
  } else if (d[3] > 0) {
    yazi = std::string(tr ? "Hediyeniz var!" : "You have a gift") + "\n------------------\n+ " + std::to_string(d[3]) +
           " " + sYaz[33] + "\n\n" + soru;
  } else {
    return;
  }
  txDuzeltmeYazi->Text().Set(yazi);
  KartiAc(panelDuzeltme);
}

void OyunYK::DuzeltmeButon(bool evetMi) {
  // Only the shown question is answered: a second press finds it closed.
  if (!panelDuzeltme->ActiveSelf()) return;
  const auto& d = iDuzeltme;
  if (evetMi) {
    if (d[1] > 10) veri.bolum = Gizle(std::min(d[1], kEnBuyukSayi));
    // Must stay the exact opposite of the condition in DuzeltmeVarsaGoster, so that what is
    // applied is the kind of change the player confirmed.
    const bool hediye = d[1] <= 10 && d[2] <= 0 && d[5] <= 0;
    if (hediye) {
      if (d[3] > 0) {
        // The sum is made in 64 bits so that a large gift cannot overflow, then capped: 1999990 +
        // 50 gives 1999999.
        const int32_t yeni = static_cast<int32_t>(std::min<int64_t>(int64_t{veri.Coins()} + d[3], kEnBuyukSayi));
        veri.jeton = Gizle(yeni);
      }
    } else {
      if (d[2] > 0) veri.jeton = Gizle(std::min(d[2], kEnBuyukSayi));
      // The bonus level has no line in the question and is applied only together with a
      // replacement, never with a gift.
      if (d[4] > 0) veri.bonusBolum = d[4];
      if (d[5] > 0) {
        veri.cicek[0] = d[5];
        if (kayitServis) kayitServis->CicekToplamiCiceklereDagit(d[5]);
      }
    }
    KutuKayitlariTemizle();
    if (d[2] > 0 || (d[3] > 0 && d[1] <= 10)) {
      size_t yer = panelOyun->ActiveInHierarchy() ? 25 : 26;
      if (yer < patlama.size()) patlama[yer]->Particles().Play();
      SesCal("Jeton");
      JetonYaziGuncelle();
    }
    SesCal("Jeton Kazan");
    VeriYaz();
    // Comes after VeriYaz, when the corrected values have already been written.
    if (kayitServis) kayitServis->SetStats(true);
  } else {
    iDuzeltme.fill(0);
  }
  SesCal("Düğme");
  panelDuzeltme->Hide();
  UIGuncelle();
}

// ---- Content reload ----

void OyunYK::KayitlariYenileGuncelle() {
  engine->Pref().SetInt("bolumhata", 0);
  KutuKayitlariTemizle();
  fYuklendi = 25;
  txYuklemeHata->Text().Set("");
  goYukleniyor->Show();
  txYukleniyor->Text().Set(sYaz[0] + "\n\n" + sYaz[1] + "\n%" + std::to_string(static_cast<int>(fYuklendi)));
  BolumOku();
  if (SceneObject* ayarlar = engine->GetScene().Find("panelAyarlar")) ayarlar->Hide();
}

// ---- Leaderboards ----

void OyunYK::RekorlariYolla() {
  if (!gps) return;
  const bool tr = TurkceMi();
  gps->RekorYaz(tr ? "Bölüm" : "Level", veri.Level());
  gps->RekorYaz(tr ? "Jeton" : "Coin", veri.Coins());
  gps->RekorYaz(tr ? "Çiçek" : "Flower", CicekSkoru(*this));
}

// ---- Links ----

void OyunYK::UrlAc(const std::string& anahtar) {
  SesCal("Düğme");
  static const char* const kAnahtarlar[] = {"Harf Yağmuru", "Letter Rain", "Sayı Kulesi", "Kare Bulmaca", "ZEP",
                                            "Politika"};
  std::string link = anahtar;
  if (std::find(std::begin(kAnahtarlar), std::end(kAnahtarlar), anahtar) != std::end(kAnahtarlar)) {
    if (!servisler) servisler = ServisleriAl(*engine, sDil);
    link = servisler->ayar.Link(anahtar);
  }
  if (link.empty()) {
    Log("UrlAc: no link for " + anahtar);
    return;
  }
  if (paylas) paylas->LinkAc(link);
  else engine->Link().Open(link);
}

void OyunYK::YorumButon() { UrlAc(sYaz[5]); }

void OyunYK::DestekButon(int islem) {
  panelDestek->Hide();
  bilgiEkraniMi = false;
  Prefs& p = engine->Pref();
  if (islem == 3) p.SetInt("destekol", 1);
  if (islem == 2) p.SetInt("destekol", 0);
  if (islem == 1) {
    UrlAc(sYaz[5]);
    // Offline the preference keeps its old value and no reward countdown starts. Online it becomes
    // 2, and the countdown of 3 starts only while goDestek50Jeton is active.
    if (engine->Net().Online()) {
      p.SetInt("destekol", 2);
      if (goDestek50Jeton->ActiveSelf()) fDestekOdulSay = 3;
    }
  }
  SesCal("Düğme");
}

void OyunYK::WhatsAppPaylasButon(int islem) {
  panelWhatsAppPaylas->Hide();
  bilgiEkraniMi = false;
  Prefs& p = engine->Pref();
  if (islem == 3) p.SetInt("whatsappaylas", 1);
  if (islem == 2) p.SetInt("whatsappaylas", 0);
  if (islem == 1) {
    // Sharing opens in both cases; being online only decides whether the preference becomes 2 and
    // the reward countdown starts.
    if (engine->Net().Online()) {
      p.SetInt("whatsappaylas", 2);
      fDestekOdulSay = 4;
    }
    SesCal("Düğme");
    if (paylas) paylas->PaylasButon(true);
    return;
  }
  SesCal("Düğme");
}

}  // namespace lr
