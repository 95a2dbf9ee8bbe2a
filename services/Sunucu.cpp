#include "services/Sunucu.h"

#include <simdjson.h>

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"

namespace lr {

namespace {

using simdjson::dom::element;

// True when the text parsed. simdjson returns an error code that is zero on success, hence the
// negation here and the plain `if (...get(x))` failure tests below. `kok` and the string views
// taken from it point into `p`, so the parser must outlive them. Empty bodies and those over 1 MiB
// are refused before parsing.
bool Ayristir(simdjson::dom::parser& p, const std::string& govde, element& kok) {
  if (govde.empty() || govde.size() > (1u << 20)) return false;
  return !p.parse(govde).get(kok);
}

// One pair Bolum, 5 becomes {"statistics":[{"name":"Bolum","value":5}]}; an empty list gives an
// empty array. Names go through AppendQuoted because a raw quote would break the JSON.
std::string Istatistik(const Istatistikler& liste) {
  std::string s = "{\"statistics\":[";
  for (size_t i = 0; i < liste.size(); ++i) {
    if (i) s += ',';
    s += "{\"name\":";
    json::AppendQuoted(s, liste[i].first);
    s += ",\"value\":" + std::to_string(liste[i].second) + "}";
  }
  return s + "]}";
}

std::string EpostaSifre(const std::string& eposta, const std::string& sifre) {
  std::string s = "{\"email\":";
  json::AppendQuoted(s, eposta);
  s += ",\"password\":";
  json::AppendQuoted(s, sifre);
  return s + "}";
}

// Message and waiting time are filled only on failure, so a successful result has an empty
// message.
Sonuc Sonucu(const HttpYanit& y) {
  Sonuc s;
  s.ok = y.Ok();
  if (!s.ok) s.mesaj = HataMesaji(y.govde);
  if (!s.ok) s.bekleSaniye = y.bekleSaniye;
  return s;
}

}  // namespace

std::string HataMesaji(const std::string& govde) {
  simdjson::dom::parser p;
  element kok;
  if (!Ayristir(p, govde, kok)) return "";
  std::string_view m;
  // A missing key gives an error that passes through the chained lookup, so one test covers an
  // absent "error", an absent "message" and a message that is not a string.
  if (kok["error"]["message"].get_string().get(m)) return "";
  // Copied, because the view dies with the parser at the return.
  return std::string(m.substr(0, 200));
}

// One bad entry fails the whole answer, but entries read before it stay in `out`; a caller must
// ignore or clear the list on false.
bool IstatistikOku(const std::string& govde, Istatistikler& out) {
  simdjson::dom::parser p;
  element kok;
  out.clear();
  if (!Ayristir(p, govde, kok)) return false;
  simdjson::dom::array dizi;
  if (kok["statistics"].get_array().get(dizi)) return false;
  for (element e : dizi) {
    std::string_view ad;
    int64_t v = 0;
    if (e["name"].get_string().get(ad) || e["value"].get_int64().get(v)) return false;
    // Checked before the narrowing cast: 2147483648 fits the int64 but not the int32, so it is
    // refused rather than wrapped to a negative number.
    if (v < INT32_MIN || v > INT32_MAX || ad.empty() || ad.size() > 32) return false;
    out.emplace_back(std::string(ad), static_cast<int32_t>(v));
  }
  return true;
}

// Rank and value are required in each entry read, while a missing name only leaves `ad` empty.
// Reading stops after 100 rows, whatever the service sends.
bool SkorlariOku(const std::string& govde, std::vector<SkorSatiri>& out) {
  simdjson::dom::parser p;
  element kok;
  out.clear();
  if (!Ayristir(p, govde, kok)) return false;
  simdjson::dom::array dizi;
  if (kok["entries"].get_array().get(dizi)) return false;
  for (element e : dizi) {
    SkorSatiri s;
    std::string_view ad;
    if (e["rank"].get_int64().get(s.sira) || e["value"].get_int64().get(s.deger)) return false;
    if (!e["display_name"].get_string().get(ad)) s.ad = std::string(ad.substr(0, 32));
    out.push_back(std::move(s));
    if (out.size() >= 100) break;
  }
  return true;
}

// ---------------------------------------------------------------------------

SunucuServisi::SunucuServisi(std::string kok, std::unique_ptr<HttpIstemci> http)
    : kok_(std::move(kok)), http_(std::move(http)) {
  while (!kok_.empty() && kok_.back() == '/') kok_.pop_back();
}

// The title is read at each call, so BaslikKoy must have run before. With title "abc", "/login"
// becomes kok_ + "/v1/titles/abc/login".
std::string SunucuServisi::Yol(const std::string& arka) const { return kok_ + "/v1/titles/" + baslik_ + arka; }

// The one way out to the HTTP client. The token is copied into the request at the time of the
// call, so a login that finishes later does not change a request already sent.
void SunucuServisi::Istek(const std::string& yontem, const std::string& url, std::string govde, bool yetkili,
                          std::function<void(const HttpYanit&)> bitti) {
  HttpIstegi r;
  r.yontem = yontem;
  r.url = url;
  r.govde = std::move(govde);
  if (yetkili) r.jeton = jeton_;
  http_->Gonder(std::move(r), [c = std::weak_ptr<bool>(canli_), this, bitti = std::move(bitti)](const HttpYanit& y) {
    // `canli_` dies with this object, which expires the weak pointer. The test must stay ahead of
    // every use of a member, and the callers' lambdas that use `this` rely on it too.
    if (c.expired()) return;
    // A session the service no longer knows ends here; the next login makes a new one.
    if (y.durum == 401 && HataMesaji(y.govde) == "Not signed in") jeton_.clear();
    // The calls that nobody waits for, such as SkorYaz, pass a null callback.
    if (bitti) bitti(y);
  });
}

// Registering stores no token, even on success; GirisYap must follow before calls that need a
// session.
void SunucuServisi::KayitOl(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) {
  Istek("POST", Yol("/register"), EpostaSifre(eposta, sifre), false,
        [bitti = std::move(bitti)](const HttpYanit& y) { bitti(Sonucu(y)); });
}

void SunucuServisi::GirisYap(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) {
  const uint64_t no = ++girisNo_;
  Istek("POST", Yol("/login"), EpostaSifre(eposta, sifre), false, [this, no, bitti = std::move(bitti)](const HttpYanit& y) {
    if (no != girisNo_) {
      Log("account: an earlier login answered after a later one; ignored");
      return;
    }
    Sonuc s = Sonucu(y);
    if (s.ok) {
      simdjson::dom::parser p;
      element kok;
      std::string_view t;
      if (!Ayristir(p, y.govde, kok) || kok["token"].get_string().get(t) || t.empty() || t.size() > 512) {
        s.ok = false;
        s.mesaj.clear();
        Log("account: the login answer has no session");
      } else {
        jeton_ = std::string(t);
        std::string_view ad;
        hesapAdi_.clear();
        if (!kok["display_name"].get_string().get(ad)) hesapAdi_ = std::string(ad.substr(0, 128));
      }
    }
    bitti(s);
  });
}

void SunucuServisi::KurtarmaIste(const std::string& eposta, std::function<void(Sonuc)> bitti) {
  std::string g = "{\"email\":";
  json::AppendQuoted(g, eposta);
  g += "}";
  Istek("POST", Yol("/recover"), g, false, [bitti = std::move(bitti)](const HttpYanit& y) { bitti(Sonucu(y)); });
}

void SunucuServisi::GorunenAdKoy(const std::string& ad) {
  if (jeton_.empty()) return;
  std::string g = "{\"display_name\":";
  json::AppendQuoted(g, ad);
  Istek("PUT", kok_ + "/v1/me/display-name", g + "}", true, nullptr);
}

void SunucuServisi::IletisimKoy(const std::string& eposta) {
  if (jeton_.empty()) return;
  std::string g = "{\"email\":";
  json::AppendQuoted(g, eposta);
  Istek("PUT", kok_ + "/v1/me/contact-email", g + "}", true, nullptr);
}

void SunucuServisi::IstatistikYaz(const Istatistikler& liste, std::function<void(Sonuc)> bitti) {
  if (jeton_.empty()) {
    bitti(Sonuc{false, "Not signed in"});
    return;
  }
  Istek("POST", kok_ + "/v1/me/statistics", Istatistik(liste), true,
        [bitti = std::move(bitti)](const HttpYanit& y) { bitti(Sonucu(y)); });
}

void SunucuServisi::IstatistikAl(std::function<void(Sonuc, Istatistikler)> bitti) {
  if (jeton_.empty()) {
    bitti(Sonuc{false, "Not signed in"}, {});
    return;
  }
  // Remembers the login number without raising it. A login begun while this request is under way
  // makes the answer stale, even if that login later fails, because GirisYap counts at its start.
  // Unlike an outdated login, this one still reaches `bitti`, as a failure.
  const uint64_t no = girisNo_;
  Istek("GET", kok_ + "/v1/me/statistics", "", true, [this, no, bitti = std::move(bitti)](const HttpYanit& y) {
    Sonuc s = Sonucu(y);
    Istatistikler liste;
    if (no != girisNo_) {
      // Statistics of a session that a later login replaced.
      s = Sonuc{false, "stale answer"};
    } else if (s.ok && !IstatistikOku(y.govde, liste)) {
      s = Sonuc{false, "malformed statistics"};
      // Removes the entries IstatistikOku had read before it met the bad one.
      liste.clear();
    }
    bitti(s, std::move(liste));
  });
}

void SunucuServisi::SkorYaz(const std::string& tablo, int64_t deger) {
  if (jeton_.empty() || tablo.empty()) return;
  Istek("POST", Yol("/boards/" + tablo + "/scores"), "{\"value\":" + std::to_string(deger) + "}", true, nullptr);
}

// Works in two steps: the top rows first, then the player's own place if there is a session. The
// result is shared between both handlers, and `bitti` runs once, at the end of whichever step is
// last.
void SunucuServisi::TabloAl(const std::string& tablo, int adet, std::function<void(TabloSonucu)> bitti) {
  auto sonuc = std::make_shared<TabloSonucu>();
  // Keeps the request within the 100 rows that SkorlariOku accepts; a count of 0 asks for 1.
  adet = std::clamp(adet, 1, 100);
  Istek("GET", Yol("/boards/" + tablo + "/top?count=" + std::to_string(adet)), "", false,
        [this, tablo, sonuc, bitti = std::move(bitti)](const HttpYanit& y) mutable {
          sonuc->ok = y.Ok() && SkorlariOku(y.govde, sonuc->satirlar);
          if (!sonuc->ok || jeton_.empty()) {
            bitti(*sonuc);
            return;
          }
          // Failure of this second request does not spoil the board: ok stays true and kendiSira
          // stays 0. The outer lambda is mutable so that `bitti` can be moved on into this one.
          Istek("GET", Yol("/boards/" + tablo + "/around/me?radius=0"), "", true,
                [sonuc, bitti = std::move(bitti)](const HttpYanit& k) {
                  simdjson::dom::parser p;
                  element kok;
                  if (k.Ok() && Ayristir(p, k.govde, kok)) {
                    int64_t r = 0, v = 0;
                    if (!kok["rank"].get_int64().get(r) && !kok["value"].get_int64().get(v) && r > 0) {
                      sonuc->kendiSira = r;
                      sonuc->kendiDeger = v;
                    }
                  }
                  bitti(*sonuc);
                });
        });
}

// ---------------------------------------------------------------------------

void SahteSunucu::KayitOl(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) {
  cagrilar.push_back("register " + eposta);
  Sonuc s;
  // The empty branch leaves the default result, ok false with no message, which is how an
  // unreachable service looks to callers. The other methods here do the same.
  if (ulasilamaz) {
  } else if (eposta.find('@') == std::string::npos || sifre.size() < 6) {
    s.mesaj = "Invalid input";
  } else if (hesaplar.count(eposta)) {
    s.mesaj = "Email address not available";
  } else {
    // The account exists as soon as the call returns, although the answer is still queued.
    hesaplar[eposta].sifre = sifre;
    s.ok = true;
  }
  Cevap([s, bitti = std::move(bitti)] { bitti(s); });
}

void SahteSunucu::GirisYap(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) {
  cagrilar.push_back("login " + eposta);
  Sonuc s;
  auto it = hesaplar.find(eposta);
  if (ulasilamaz) {
  } else if (it == hesaplar.end()) {
    s.mesaj = "User not found";
  } else if (it->second.sifre != sifre) {
    s.mesaj = "Invalid input";
  } else {
    s.ok = true;
  }
  Cevap([this, s, eposta, bitti = std::move(bitti)] {
    if (s.ok) {
      oturum = eposta;
      hesapAdi_ = hesaplar[eposta].ad;
    }
    bitti(s);
  });
}

void SahteSunucu::KurtarmaIste(const std::string& eposta, std::function<void(Sonuc)> bitti) {
  cagrilar.push_back("recover " + eposta);
  Sonuc s;
  if (ulasilamaz) {
  } else if (!hesaplar.count(eposta)) {
    s.mesaj = "User not found";
  } else {
    s.ok = true;
  }
  Cevap([s, bitti = std::move(bitti)] { bitti(s); });
}

void SahteSunucu::GorunenAdKoy(const std::string& ad) {
  cagrilar.push_back("name " + ad);
  if (!ulasilamaz && hesaplar.count(oturum)) hesaplar[oturum].ad = hesapAdi_ = ad;
}

void SahteSunucu::IletisimKoy(const std::string& eposta) {
  cagrilar.push_back("contact " + eposta);
  if (!ulasilamaz && hesaplar.count(oturum)) hesaplar[oturum].iletisim = eposta;
}

void SahteSunucu::IstatistikYaz(const Istatistikler& liste, std::function<void(Sonuc)> bitti) {
  std::string c = "stats";
  for (auto& [k, v] : liste) c += " " + k + "=" + std::to_string(v);
  cagrilar.push_back(c);
  Sonuc s;
  if (!ulasilamaz && hesaplar.count(oturum)) {
    // Merges by name: statistics missing from `liste` keep their earlier values.
    for (auto& [k, v] : liste) hesaplar[oturum].istatistik[k] = v;
    yazilanlar.push_back(liste);
    s.ok = true;
  } else if (!ulasilamaz) {
    s.mesaj = "Not signed in";
  }
  Cevap([s, bitti = std::move(bitti)] { bitti(s); });
}

void SahteSunucu::IstatistikAl(std::function<void(Sonuc, Istatistikler)> bitti) {
  cagrilar.push_back("get stats");
  Sonuc s;
  Istatistikler liste;
  if (!ulasilamaz && hesaplar.count(oturum)) {
    for (auto& kv : hesaplar[oturum].istatistik) liste.push_back(kv);
    s.ok = true;
  }
  Cevap([s, liste, bitti = std::move(bitti)] { bitti(s, liste); });
}

void SahteSunucu::SkorYaz(const std::string& tablo, int64_t deger) {
  cagrilar.push_back("score " + tablo + "=" + std::to_string(deger));
  if (ulasilamaz || !hesaplar.count(oturum) || tablo.empty()) return;
  int64_t& k = hesaplar[oturum].skor[tablo];
  // Keeps the best score: 50 followed by 30 leaves 50.
  k = std::max(k, deger);
}

void SahteSunucu::TabloAl(const std::string& tablo, int adet, std::function<void(TabloSonucu)> bitti) {
  TabloSonucu t;
  if (!ulasilamaz) {
    std::vector<std::pair<int64_t, std::string>> hepsi;
    for (auto& [e, h] : hesaplar)
      if (auto it = h.skor.find(tablo); it != h.skor.end()) hepsi.emplace_back(it->second, e);
    // Equal scores keep the map's e-mail order, so ranks are repeatable. They still get different
    // ranks: 90, 70, 70 become 1, 2, 3.
    std::stable_sort(hepsi.begin(), hepsi.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < hepsi.size(); ++i) {
      // The loop goes on past `adet` to find the player's own place. With `adet` 2 and the player
      // third, two rows come back and kendiSira is 3.
      if (static_cast<int>(i) < adet) t.satirlar.push_back({static_cast<int64_t>(i + 1), hesaplar[hepsi[i].second].ad, hepsi[i].first});
      if (hepsi[i].second == oturum) {
        t.kendiSira = static_cast<int64_t>(i + 1);
        t.kendiDeger = hepsi[i].first;
      }
    }
    t.ok = true;
  }
  Cevap([t, bitti = std::move(bitti)] { bitti(t); });
}

}  // namespace lr
