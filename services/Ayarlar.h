#pragma once
// The online settings of one edition: where the backend service and the
// message page are, the identifiers of the two video networks, the
// leaderboards, the store and policy links, and how the house's own video
// providers behave. Read from the edition's settings file; `--server URL`
// replaces the service base of every address.
#include <map>
#include <string>

namespace lr {

struct VideoAgiAyari {
  double doluluk = 1.0;       // chance that a load finds a video, 0..1
  double yuklemeSuresi = 0.5; // seconds a load takes (real time)
  double acilmaHatasi = 0.0;  // chance that a ready video fails to open, 0..1
  double videoSuresi = 5.0;   // seconds of the video's countdown
  bool yuklemeHemenHata = false;  // the load call itself fails at once
};

struct ServisAyarlari {
  std::string sunucu = "http://127.0.0.1:8640";  // base of the backend service
  std::string baslik = "letterrain";              // the title identifier on the service
  std::string mesajSayfasi;                       // full address of the message page
  // Leaderboard key ("Level", "Bölüm", ...) to the service's board name.
  std::map<std::string, std::string> tablolar;
  // Links by key: store pages, policy, the Facebook share host, WhatsApp.
  std::map<std::string, std::string> linkler;
  // Video networks.
  std::string odulIdA, odulIdB, odulIdENG;  // first network ad units
  std::string ikinciAgOyunID, sOdulYeriID;  // second network game and placement
  bool testModu = true;
  VideoAgiAyari ag1, ag2;
  bool onayGerekli = false;  // show the consent form at start
  std::string onayTestCihazlari;
  long zamanAsimi = 10;      // seconds a request may take in all

  std::string Link(const std::string& anahtar) const {
    auto it = linkler.find(anahtar);
    return it == linkler.end() ? std::string() : it->second;
  }
};

// The embedded defaults of an edition ("ENG" or "TUR").
ServisAyarlari VarsayilanAyarlar(const std::string& sDil);
// Reads "key = value" lines over `into`; '#' starts a comment. Returns false
// with `hata` naming the first bad line; the good lines before it are kept.
bool AyarMetniOku(const std::string& metin, ServisAyarlari& into, std::string* hata = nullptr);
// Points the backend service and the message page at another base address,
// keeping their paths.
void SunucuDegistir(ServisAyarlari& a, const std::string& sunucu, const std::string& sDil);
// Whether an address may carry an account's e-mail and password: HTTPS, or
// plain HTTP only to this machine (127.0.0.1, ::1, localhost).
bool GuvenliAdresMi(const std::string& url);
// What a request to any other address is told, and what the settings file
// naming one is told at start.
inline constexpr const char* kGuvensizAdres = "refused: not HTTPS and not this machine";

}  // namespace lr
