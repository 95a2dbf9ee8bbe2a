// Reading the save record at start (with its repairs from the preference
// backups) and writing it back with the backups.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "progress/KayitHatasi.h"
#include "progress/VeriDosya.h"

#include <sys/stat.h>

namespace lr {

namespace {

// Far above any real save (about 5 KB): a larger file is not read at all.
constexpr size_t kEnBuyukKayit = 1 << 20;

void CicekleriYedektenOku(Prefs& p, Veri& v) {
  for (int i = 1; i <= 50; ++i) v.cicek[static_cast<size_t>(i)] = p.GetInt("cicek" + std::to_string(i), 0);
  int eski = p.GetInt("cicek01", 0);
  if (v.cicek[1] < eski) v.cicek[1] = eski;
}

// Coins from the newest backup, else from the hint count of an older one.
int32_t JetonYedegi(Prefs& p) {
  if (p.HasKey("jtnXsglm")) return p.GetInt("jtnXsglm", Gizle(100));
  return Gizle(10 * Goster(p.GetInt("ipXsglm", Gizle(10))));
}

}  // namespace

void OyunYK::VeriOku() {
  Prefs& p = engine->Pref();
  const std::string yol = veriDosya();
  // The float minutes are what the backups write; an int under the same key
  // comes from older versions.
  auto dakikaOku = [&] {
    float f = p.GetFloat("dakika", 0);
    fDakikaSay = f;
    veri.dakika = p.GetInt("dakika", 0);
    if (f > 1) {
      veri.dakika += static_cast<int32_t>(f);
      fDakikaSay = 0;
    }
  };

  // Temporary files of writes that a crash or a kill interrupted.
  if (!yol.empty()) {
    const int silinen = files::RemoveStaleTemps(engine->Svc().dataFolder);
    if (silinen > 0) Log("Veri klasörü: " + std::to_string(silinen) + " yarım kalmış geçici dosya silindi");
  }
  bool dosyaVar = !yol.empty() && files::Exists(yol);
  bool veriDegil = false;
  if (dosyaVar) {
    // Only a regular file of a sane size is read; a FIFO, a device or a huge
    // file counts as unreadable instead of hanging or exhausting memory.
    std::string okumaHatasi;
    auto bytes = files::ReadRegular(yol, kEnBuyukKayit, &okumaHatasi);
    VeriCozumu c = bytes ? VeriCoz(*bytes) : VeriCozumu{};
    if (!bytes) c.hata = okumaHatasi;
    if (c.durum != VeriDurumu::Tamam) {
      // The record is rebuilt from the backups and the next save replaces the
      // file: what the player had is kept aside, never overwritten.
      struct stat st;
      if (::lstat(yol.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const std::string kenar = files::MoveAside(yol);
        if (!kenar.empty()) Log("Veri okuma: okunamayan kayıt " + kenar + " olarak saklandı");
      }
    }
    if (c.durum == VeriDurumu::VeriDegil) {
      Log("Veri okuma: " + c.hata);
      veriDegil = true;
    } else {
      if (c.durum == VeriDurumu::Tamam) {
        veri = c.veri;
      } else {
        Log("Veri okuma HATASI: " + c.hata);
        YuklemeHatasiEkle("* Data read Error\n");
      }
      int32_t hatirla = 0;
      if (veri.bolum < p.GetInt("blmXsglm", Gizle(2))) {
        YuklemeHatasiEkle("* Backup\n");
        veri.bolum = p.GetInt("blmXsglm", Gizle(1));
        veri.jeton = JetonYedegi(p);
        veri.bonusBolum = p.GetInt("bnsbXsglm", 1);
        veri.rastBolum = p.GetInt("rastXsglm", 0);
        hatirla = p.GetInt("cicek01", 0);
        dakikaOku();
        CicekleriYedektenOku(p, veri);
        KutuKayitlariTemizle();
      }
      if (hatirla > veri.cicek[1]) veri.cicek[1] = hatirla;
      fYuklendi = 25;
    }
  }
  if (!dosyaVar || veriDegil) {
    ilkAcilisMi = !dosyaVar && !p.HasKey("blmXsglm") && !p.HasKey("blmsglm");
    veri.rastBolum = p.GetInt("rastXsglm", 0);
    if (p.HasKey("blmXsglm") || !p.HasKey("blmsglm")) {
      veri.bolum = p.GetInt("blmXsglm", Gizle(1));
      veri.jeton = JetonYedegi(p);
      veri.bonusBolum = p.GetInt("bnsbXsglm", 1);
    } else {
      veri.bolum = Gizle(p.GetInt("blmsglm", 1));
      veri.jeton = Gizle(10 * p.GetInt("ipsglm", 10));
      veri.bonusBolum = p.GetInt("bnsbsglm", 0);
    }
    YuklemeHatasiEkle("* Backup!\n");
    KutuKayitlariTemizle();
    CicekleriYedektenOku(p, veri);
    dakikaOku();
  }

  if (veri.bonusBolum < 1) {
    veri.bonusBolum = 1;
    veri.kutuBonusBlm.clear();
    veri.silKelimeBonusBlm = "*";
    veri.extKelimeBonusBlm = "*";
  }
  int64_t jeton = Goster(veri.jeton);
  if (jeton < 0) {
    jeton = 0;
  } else if (jeton % 5 != 0) {
    jeton += 5 - jeton % 5;
  }
  if (jeton >= 2000000) jeton = 1999999;
  veri.jeton = Gizle(static_cast<int32_t>(jeton));
}

std::string OyunYK::KayitIceAl(std::string_view bytes) {
  const bool tr = TurkceMi();
  auto reddet = [&](const std::string& neden, const std::string& kayitNotu) {
    Log("Kayıt içe alma reddedildi: " + kayitNotu);
    UstBalon(10, neden);
    return neden;
  };
  const std::string yol = veriDosya();
  if (yol.empty()) return reddet(tr ? "Bu oyunda kayıt dosyası yok." : "This game keeps no save file.", "no data folder");
  if (bytes.size() > kEnBuyukKayit)
    return reddet(tr ? "Bu dosya bir oyun kaydı değil." : "This file is not a saved game.", "too large");
  VeriCozumu c = VeriCoz(bytes);
  if (c.durum != VeriDurumu::Tamam)
    return reddet(tr ? "Bu dosya bir oyun kaydı değil." : "This file is not a saved game.", c.hata);
  std::string err;
  files::WriteFault neden = files::WriteFault::None;
  if (!files::WriteAll(yol, std::string(bytes), &err, &neden)) {
    const std::string hata = KayitHataMetni(sDil, neden, false);
    return reddet(hata.empty() ? (tr ? "Kayıt yazılamadı." : "The save could not be written.") : hata, err);
  }
  veri = c.veri;
  // The backups follow the imported record, so the next start does not
  // take an older or newer backup over it.
  Prefs& p = engine->Pref();
  TercihAynasiniYaz(p);
  if (!p.Save()) Log("Tercih kaydı HATASI");
  fDakikaSay = 0;
  if (panelOyun->ActiveSelf()) {
    panelOyun->Hide();
    panelMenu->Show();
    engine->timeScale = 1;
    oyunModu = OyunModu::Menu;
  }
  UIGuncelle();
  JetonYaziGuncelle();
  Log("Kayıt içe alındı: bölüm " + std::to_string(veri.Level()));
  UstBalon(6, (tr ? "Kayıt yüklendi. Bölüm: " : "Saved game loaded. Level: ") + std::to_string(veri.Level()));
  return "";
}

void OyunYK::TercihAynasiniYaz(Prefs& p) const {
  p.SetInt("blmXsglm", veri.bolum);
  p.SetInt("jtnXsglm", veri.jeton);
  p.SetInt("bnsbXsglm", veri.bonusBolum);
  p.SetInt("rastXsglm", veri.rastBolum);
  for (int i = 1; i <= 50; ++i) p.SetInt("cicek" + std::to_string(i), veri.cicek[static_cast<size_t>(i)]);
  p.SetFloat("dakika", static_cast<float>(veri.dakika));
}

bool OyunYK::VeriYaz() {
  if (veri.Level() <= 2) return true;
  Prefs& p = engine->Pref();
  TercihAynasiniYaz(p);

  bool ok = true;
  files::WriteFault neden = files::WriteFault::None;
  const std::string yol = veriDosya();
  if (!yol.empty()) {
    // The new file replaces the old one only once it is completely on disk.
    std::string err;
    ok = files::WriteAll(yol, VeriKodla(veri), &err, &neden);
    if (!ok) Log("Veri yazma HATASI: " + err);
  }
  const bool tercihYazildi = p.Save();
  if (!tercihYazildi) Log("Tercih kaydı HATASI");
  // The player hears of it once, when saving stops working or its reason
  // changes; the record stays in memory and KayitDurumuAdim tries again.
  const std::string hata = ok && tercihYazildi ? "" : KayitHataMetni(sDil, neden, ok);
  if (hata != sKayitHatasi) {
    const bool tekrarYazildi = hata.empty();
    sKayitHatasi = hata;
    fKayitDene = 5;
    UstBalon(tekrarYazildi ? 4 : 10, tekrarYazildi ? (TurkceMi() ? "İlerleme kaydedildi." : "Progress saved.") : hata);
  }
  return ok && tercihYazildi;
}

}  // namespace lr
