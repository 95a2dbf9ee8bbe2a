// The sound table and the three switches of the menu: sound effects, bird
// song and night mode.
#include <array>

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

namespace {
// The game's sounds by slot. Slot 0 (bird song) and slot 1 (the selection
// tick) are started directly and have no name here.
constexpr std::array<const char*, 25> kSesAdlari = {
    "",          "",            "Patlama",      "Bölüm Sonu",   "Ateş Harlama", "İpucu Patlama", "Vaav",
    "Alkış",     "Düğme",       "Hata",         "Puff",         "Elektrik",     "Jeton Kazan",   "Jeton",
    "Damla",     "Damla Kazan", "Damla Toprak", "Extra Harf",   "Havaifişek0",  "Havaifişek1",   "Havaifişek2",
    "Havaifişek3", "Havaifişek4", "Kadran",     "Zarf",
};
}  // namespace

int OyunYK::SesSlotu(const std::string& sesID) {
  if (sesID.empty()) return -1;
  for (size_t i = 0; i < kSesAdlari.size(); ++i)
    if (sesID == kSesAdlari[i]) return static_cast<int>(i);
  return -1;
}

void OyunYK::SesCal(const std::string& sesID) {
  // The coin label follows every arriving coin, heard or not.
  if (sesID == "Jeton") txJeton->Text().Set(std::to_string(veri.Coins()));
  if (!sesAcikMi) return;
  const int slot = SesSlotu(sesID);
  if (slot < 0 || static_cast<size_t>(slot) >= sesler.size()) return;
  SceneObject* s = sesler[static_cast<size_t>(slot)];
  AudioSource& a = s->Audio();
  a.Stop();
  a.Play();
}

void OyunYK::SesButon() {
  if (oyunModu != OyunModu::Menu) return;
  Prefs& p = engine->Pref();
  const int yeni = p.GetInt("ses", 0) == 0 ? 1 : 0;
  p.SetInt("ses", yeni);
  p.Save();
  sesAcikMi = yeni == 0;
  sesKapali->SetActive(!sesAcikMi);
  SesCal("Düğme");
}

void OyunYK::KuSesButon() {
  if (oyunModu != OyunModu::Menu) return;
  Prefs& p = engine->Pref();
  AudioSource* kus = sesler.empty() ? nullptr : &sesler[0]->Audio();
  if (p.GetInt("kuses", 0) == 1) {
    p.SetInt("kuses", 0);
    if (kus) kus->Play();
    kuSesAcikMi = true;
  } else {
    p.SetInt("kuses", 1);
    if (kus) kus->Stop();
    kuSesAcikMi = false;
  }
  p.Save();
  SesCal("Düğme");
  kuSesKapali->SetActive(!kuSesAcikMi);
}

void OyunYK::GeceModuButon() {
  goGeceKapali->SetActive(!goGeceKapali->ActiveSelf());
  goGecePerde->SetActive(!goGeceKapali->ActiveSelf());
  SesCal("Düğme");
}

}  // namespace lr
