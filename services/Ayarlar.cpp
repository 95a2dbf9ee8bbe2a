#include "services/Ayarlar.h"

#include <cstdlib>

namespace lr {

namespace {

std::string Kirp(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The whole text must be a number: strtod stops at the first character it cannot use, so "5s"
// leaves `end` on the 's' and fails. On failure `out` keeps its value.
bool SayiOku(const std::string& s, double& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || !end || *end != '\0') return false;
  out = v;
  return true;
}

bool Bayrak(const std::string& s, bool& out) {
  if (s == "1" || s == "true" || s == "yes") return out = true, true;
  if (s == "0" || s == "false" || s == "no") return out = false, true;
  return false;
}

bool VideoAyari(VideoAgiAyari& v, const std::string& alan, const std::string& deger) {
  double d = 0;
  if (alan == "fill") return SayiOku(deger, d) && d >= 0 && d <= 1 && ((v.doluluk = d), true);
  if (alan == "load_seconds") return SayiOku(deger, d) && d >= 0 && d <= 60 && ((v.yuklemeSuresi = d), true);
  if (alan == "open_failure") return SayiOku(deger, d) && d >= 0 && d <= 1 && ((v.acilmaHatasi = d), true);
  if (alan == "video_seconds") return SayiOku(deger, d) && d >= 0.5 && d <= 120 && ((v.videoSuresi = d), true);
  if (alan == "load_fails") return Bayrak(deger, v.yuklemeHemenHata);
  return false;
}

// The base address: scheme, host and port of an address, without its path.
std::string Kok(const std::string& url) {
  size_t s = url.find("://");
  if (s == std::string::npos) return url;
  size_t slash = url.find('/', s + 3);
  return slash == std::string::npos ? url : url.substr(0, slash);
}

}  // namespace

ServisAyarlari VarsayilanAyarlar(const std::string& sDil) {
  ServisAyarlari a;
  const bool tur = sDil == "TUR";
  a.baslik = tur ? "harfyagmuru" : "letterrain";
  a.mesajSayfasi = a.sunucu + (tur ? "/hy-android" : "/lr-android");
  // The keys of both languages lead to the same three boards.
  a.tablolar = {{"Bölüm", "levels"}, {"Jeton", "coins"}, {"Çiçek", "flowers"},
                {"Level", "levels"}, {"Coin", "coins"},  {"Flower", "flowers"}};
  a.linkler = {
      {"Harf Yağmuru", "https://play.google.com/store/apps/details?id=com.harfyagmuru"},
      {"Harf Yağmuru iPhone", "https://apps.apple.com/app/harf-yagmuru/id0000000001"},
      {"Letter Rain", "https://play.google.com/store/apps/details?id=com.letterrain"},
      {"Sayı Kulesi", "https://play.google.com/store/apps/details?id=com.sayikulesi"},
      {"Kare Bulmaca", "https://play.google.com/store/apps/details?id=com.karebulmaca"},
      {"ZEP", "https://play.google.com/store/apps/details?id=com.zep"},
      {"Politika", a.sunucu + "/privacy"},
      {"Facebook", "https://www.facebook.com"},
      {"WhatsApp", "https://wa.me/"},
  };
  a.odulIdA = "house-rewarded-tr-a";
  a.odulIdB = "house-rewarded-tr-b";
  a.odulIdENG = "house-rewarded-en";
  a.ikinciAgOyunID = tur ? "house2-game-tr" : "house2-game-en";
  a.sOdulYeriID = tur ? "Rewarded_TR" : "Rewarded_EN";
  return a;
}

bool AyarMetniOku(const std::string& metin, ServisAyarlari& a, std::string* hata) {
  size_t pos = 0;
  int satirNo = 0;
  // A last line without a newline moves pos to size + 1, which ends the loop; a text ending in a
  // newline gives one more, empty line, which is skipped.
  while (pos <= metin.size()) {
    size_t nl = metin.find('\n', pos);
    std::string satir = metin.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? metin.size() + 1 : nl + 1;
    ++satirNo;
    // A '#' glued to the text before it does not open a comment, so an address such as page#top
    // keeps its fragment.
    if (size_t h = satir.find('#'); h != std::string::npos && (h == 0 || satir[h - 1] == ' ' || satir[h - 1] == '\t'))
      satir.resize(h);
    satir = Kirp(satir);
    if (satir.empty()) continue;
    size_t eq = satir.find('=');
    auto bozuk = [&](const std::string& neden) {
      if (hata) *hata = "line " + std::to_string(satirNo) + ": " + neden;
      return false;
    };
    if (eq == std::string::npos) return bozuk("no '='");
    // The first '=' splits the line, so a value may contain more of them, as the "?id=" of a store
    // link does.
    std::string k = Kirp(satir.substr(0, eq)), v = Kirp(satir.substr(eq + 1));
    double d = 0;
    if (k == "server") a.sunucu = v;
    else if (k == "title") a.baslik = v;
    else if (k == "message_page") a.mesajSayfasi = v;
    else if (k.rfind("board.", 0) == 0) a.tablolar[k.substr(6)] = v;
    else if (k.rfind("link.", 0) == 0) a.linkler[k.substr(5)] = v;
    else if (k == "ad_unit_a") a.odulIdA = v;
    else if (k == "ad_unit_b") a.odulIdB = v;
    else if (k == "ad_unit_eng") a.odulIdENG = v;
    else if (k == "second_network_game") a.ikinciAgOyunID = v;
    else if (k == "second_network_placement") a.sOdulYeriID = v;
    else if (k == "test_mode") { if (!Bayrak(v, a.testModu)) return bozuk("test_mode is not yes or no"); }
    else if (k == "consent_required") { if (!Bayrak(v, a.onayGerekli)) return bozuk("consent_required is not yes or no"); }
    else if (k == "consent_test_devices") a.onayTestCihazlari = v;
    else if (k == "timeout_seconds") {
      if (!SayiOku(v, d) || d < 1 || d > 120) return bozuk("timeout_seconds is not 1 to 120");
      a.zamanAsimi = static_cast<long>(d);
    } else if (k.rfind("network1.", 0) == 0) {
      if (!VideoAyari(a.ag1, k.substr(9), v)) return bozuk("bad value for " + k);
    } else if (k.rfind("network2.", 0) == 0) {
      if (!VideoAyari(a.ag2, k.substr(9), v)) return bozuk("bad value for " + k);
    } else {
      return bozuk("unknown setting " + k);
    }
  }
  return true;
}

void SunucuDegistir(ServisAyarlari& a, const std::string& sunucu, const std::string& sDil) {
  std::string kok = sunucu;
  while (!kok.empty() && kok.back() == '/') kok.pop_back();
  // Taken before a.sunucu is overwritten, because the message page and the policy link are
  // compared with the old base below.
  const std::string eski = Kok(a.sunucu);
  a.sunucu = kok;
  std::string sayfaYolu = sDil == "TUR" ? "/hy-android" : "/lr-android";
  // A page on the old base keeps its own path; one that is empty or on another host gets the
  // edition's default path.
  if (!a.mesajSayfasi.empty() && Kok(a.mesajSayfasi) == eski) sayfaYolu = a.mesajSayfasi.substr(eski.size());
  a.mesajSayfasi = kok + sayfaYolu;
  std::string& politika = a.linkler["Politika"];
  // A policy link on some other host is left alone.
  if (politika.empty() || Kok(politika) == eski) politika = kok + "/privacy";
}

bool GuvenliAdresMi(const std::string& url) {
  auto basla = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (basla("https://")) return url.size() > 8;
  if (!basla("http://")) return false;
  std::string host = url.substr(7);
  host = host.substr(0, host.find_first_of("/?#"));
  if (host.find('@') != std::string::npos) return false;
  // The colons inside this address would break the cut at ':' below, so it is matched with its
  // brackets, and only a port may follow.
  if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
  host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost";
}

}  // namespace lr
