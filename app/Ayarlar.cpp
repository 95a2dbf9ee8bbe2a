#include "app/Ayarlar.h"

#include <cstdlib>

#include "core/Durumlar.h"
#include "engine/Files.h"
#include "services/Ayarlar.h"

namespace lr {

std::string VarsayilanAyarDosyasi(const std::string& sDil, const std::string& veriKoku) {
  std::string kok;
  if (const char* env = std::getenv("LR_SETTINGS_DIR"); env && *env) kok = env;
  if (kok.empty()) {
    // Installed: settings/; the source layout (the web edition's files): app/ayarlar.
    kok = files::Join(veriKoku, "settings");
    if (!files::Exists(kok)) kok = files::Join(veriKoku, "app/ayarlar");
  }
  return files::Join(kok, (TurkceMi(sDil) ? "TUR" : "ENG") + std::string(".conf"));
}

bool ProgramAyarlariniYukle(const std::string& sDil, const std::string& veriKoku, const std::string& dosya,
                            const std::string& sunucu, ServisAyarlari& ayar, std::string* hata) {
  ServisAyarlari a = VarsayilanAyarlar(sDil);
  const std::string yol = dosya.empty() ? VarsayilanAyarDosyasi(sDil, veriKoku) : dosya;
  bool ok = true;
  if (auto metin = files::ReadAll(yol)) {
    std::string h;
    if (!AyarMetniOku(*metin, a, &h)) {
      if (hata) *hata = yol + ": " + h;
      a = VarsayilanAyarlar(sDil);
      ok = false;
    } else {
      // The request layer would refuse every request to such an address
      // later; the file is refused now, with the same words.
      for (const auto& [ad, adres] : {std::pair<const char*, std::string>{"server", a.sunucu},
                                     std::pair<const char*, std::string>{"message_page", a.mesajSayfasi}}) {
        if (adres.empty() || GuvenliAdresMi(adres)) continue;
        if (hata) *hata = yol + ": " + ad + " = " + adres + ": " + kGuvensizAdres;
        a = VarsayilanAyarlar(sDil);
        ok = false;
        break;
      }
    }
  } else if (!dosya.empty()) {
    if (hata) *hata = "cannot read the settings file " + yol;
    ok = false;
  }
  if (!sunucu.empty()) {
    if (!GuvenliAdresMi(sunucu)) {
      if (hata) *hata = "--server needs an https:// address (plain http:// only to 127.0.0.1)";
      ayar = std::move(a);
      return false;
    }
    SunucuDegistir(a, sunucu, sDil);
  }
  ayar = std::move(a);
  return ok;
}

}  // namespace lr
