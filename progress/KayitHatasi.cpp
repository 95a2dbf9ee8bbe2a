// Telling the player when progress cannot be saved (a read-only data folder,
// a full disk, a save file that cannot be replaced) and when damaged
// preferences had to be reset; trying a failed save again until it works.
#include "progress/KayitHatasi.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace lr {

namespace {

constexpr float kYenidenDeneSaniye = 5;

std::string DosyaAdi(const std::string& yol) {
  const size_t slash = yol.find_last_of('/');
  return slash == std::string::npos ? yol : yol.substr(slash + 1);
}

}  // namespace

std::string KayitHataMetni(const std::string& sDil, files::WriteFault neden, bool tercihMi) {
  const bool tur = TurkceMi(sDil);
  std::string sebep;
  if (tercihMi) {
    sebep = tur ? "ayar dosyası yazılamıyor" : "the settings file cannot be written";
  } else {
    switch (neden) {
      case files::WriteFault::ReadOnly:
        sebep = tur ? "veri klasörüne yazılamıyor (salt okunur)" : "the data folder is read-only";
        break;
      case files::WriteFault::NoSpace: sebep = tur ? "disk dolu" : "the disk is full"; break;
      case files::WriteFault::CannotReplace:
        sebep = tur ? "kayıt dosyası değiştirilemiyor" : "the save file cannot be replaced";
        break;
      default: sebep = tur ? "kayıt dosyası yazılamıyor" : "the save file cannot be written"; break;
    }
  }
  return tur ? "İlerleme kaydedilemiyor: " + sebep + ".\nOyun açık kaldıkça ilerlemeniz korunur ve ilk fırsatta kaydedilir."
             : "Progress cannot be saved: " + sebep + ".\nIt is kept while the game runs and saved as soon as that works.";
}

void OyunYK::UstBalon(float sure, const std::string& mesaj) {
  BalonMesaj(7, sure, mesaj);
  // The balloon belongs to the game panel; with the menu up it goes over the
  // menu until the next level opens (BolumAc takes it back).
  if (!panelOyun->ActiveInHierarchy() && goKanvas && goExtraBalon->Parent() != goKanvas)
    goExtraBalon->SetParent(goKanvas);
}

void OyunYK::KayitDurumuAdim(float dt) {
  if (!sKayitHatasi.empty()) {
    fKayitDene -= dt;
    if (fKayitDene <= 0) {
      fKayitDene = kYenidenDeneSaniye;
      if (VeriYaz()) Log("SAVE: kayıt yeniden yazılabildi");
    }
  }
  if (!tercihSifirUyarisiMi && !goYukleniyor->ActiveInHierarchy()) {
    tercihSifirUyarisiMi = true;
    if (!sVeriKlasoruNotu.empty()) UstBalon(12, sVeriKlasoruNotu);
    const std::string kenar = engine->Pref().MovedAside();
    if (!kenar.empty()) {
      const std::string ad = DosyaAdi(kenar);
      UstBalon(12, TurkceMi()
                       ? "Ayar dosyası bozuktu ve sıfırlandı: ses ve gece ayarları, hesap girişi, günlük zarf ve "
                         "bahçe sayaçları, bölüm ve jeton yedekleri. Eski dosya " + ad + " olarak saklandı."
                       : "The settings file was damaged and has been reset: sound and night settings, account "
                         "sign-in, daily envelope and garden timers, level and coin backups. The old file is kept "
                         "as " + ad + ".");
    }
  }
}

}  // namespace lr
