#include "services/MesajSayfasi.h"

#include <cerrno>
#include <cstdlib>

namespace lr {

namespace {

constexpr const char* kBaslangic = "#BASLANGIC#";
constexpr const char* kBitis = "#BiTiS#";

// Copies into a fresh string in one pass, so inserted text is not searched again. The early return
// matters: an empty `eski` would match at `pos` without moving it, and the loop would not end.
void HepsiniDegistir(std::string& s, const std::string& eski, const std::string& yeni) {
  if (eski.empty()) return;
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  for (;;) {
    size_t f = s.find(eski, pos);
    if (f == std::string::npos) break;
    out.append(s, pos, f - pos);
    out += yeni;
    pos = f + eski.size();
  }
  out.append(s, pos, std::string::npos);
  s.swap(out);
}

bool Fail(std::string* neden, const char* n) {
  if (neden) *neden = n;
  return false;
}

}  // namespace

size_t KarakterSayisi(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "Ç" is C3 87 and counts
  // one.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Bol(const std::string& s, const std::string& ayirici) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t f = s.find(ayirici, pos);
    if (f == std::string::npos || ayirici.empty()) break;
    out.push_back(s.substr(pos, f - pos));
    pos = f + ayirici.size();
  }
  // The rest after the last separator is kept even when empty: "a*b*" gives "a", "b" and "".
  out.push_back(s.substr(pos));
  return out;
}

bool TamSayiOku(const std::string& s, int32_t& out) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return false;
  size_t b = s.find_last_not_of(" \t\r\n");
  std::string t = s.substr(a, b - a + 1);
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // Refuses a lone sign. The cap of 12 characters, sign included, also keeps strtoll far from
  // overflow; the 32-bit range is checked afterwards, so "2147483648" fails and `out` stays
  // untouched.
  if (i >= t.size() || t.size() > 12) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool SayfaIceriginiAl(const std::string& metin, std::string& icerik, std::string* neden) {
  if (KarakterSayisi(metin) < 1001) return Fail(neden, "page shorter than 1001 characters");
  size_t bas = metin.find(kBaslangic);
  if (bas == std::string::npos) return Fail(neden, "page without its start marker");
  // Steps over the 11 bytes of kBaslangic; change both together. The end marker is searched from
  // here, so one standing earlier is ignored.
  bas += 11;
  size_t son = metin.find(kBitis, bas);
  if (son == std::string::npos) return Fail(neden, "page without its end marker");
  icerik = metin.substr(bas, son - bas);
  HepsiniDegistir(icerik, "<br class=\"wixui-rich-text__text\">", "");
  HepsiniDegistir(icerik, "&Ccedil;", "Ç");
  HepsiniDegistir(icerik, "&ccedil;", "ç");
  HepsiniDegistir(icerik, "&Uuml;", "Ü");
  HepsiniDegistir(icerik, "&uuml;", "ü");
  HepsiniDegistir(icerik, "&Ouml;", "Ö");
  HepsiniDegistir(icerik, "&ouml;", "ö");
  // Measured after the cleaning, so removed tags do not count towards the 51. `icerik` has already
  // been overwritten when this or the next check fails.
  if (KarakterSayisi(icerik) < 51) return Fail(neden, "page content shorter than 51 characters");
  if (icerik.find('~') == std::string::npos || icerik.find('\n') == std::string::npos ||
      icerik.find('*') == std::string::npos)
    return Fail(neden, "page content without its separators");
  return true;
}

MesajBlogu MesajBloguOku(const std::string& blok, bool turkceMi) {
  MesajBlogu m;
  if (KarakterSayisi(blok) < 51 || blok.find("\n==") == std::string::npos || blok.find("Link") == std::string::npos)
    return m;
  m.alanlar = Bol(blok, "\n==");
  m.durum = MesajBlogu::OkumaHatasi;
  if (m.alanlar.size() < 10) return m;
  if (!TamSayiOku(m.alanlar[1], m.numara) || !TamSayiOku(m.alanlar[7], m.gosterLimit)) return m;
  // The newest build: required on the Turkish page; the English page may
  // leave it out (no update is asked for then).
  if (!TamSayiOku(m.alanlar[8], m.yeniSurum)) {
    if (turkceMi) return m;
    m.yeniSurum = 0;
  }
  m.reknoVar = TamSayiOku(m.alanlar[9], m.rekno);
  m.durum = MesajBlogu::Tamam;
  return m;
}

bool DuzeltmeBul(const std::vector<std::string>& satirlar, const std::string& oyuncuNo, std::array<int32_t, 6>& out) {
  if (satirlar.size() < 2 || oyuncuNo.empty()) return false;
  auto temiz = [](std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
  };
  size_t i = 0;
  while (i < satirlar.size() && temiz(satirlar[i]) != oyuncuNo) ++i;
  // Covers both a number that was not found and one on the last line, with no line after it to
  // read.
  if (i + 1 >= satirlar.size()) return false;
  const std::string satir = temiz(satirlar[i + 1]);
  if (satir.find('*') == std::string::npos || KarakterSayisi(satir) <= 8) return false;
  std::vector<std::string> p = Bol(satir, "*");
  if (p.size() < 6) return false;
  // Filled apart from `out`, so a bad number among the six leaves the caller's array unchanged.
  // Parts after the sixth are ignored.
  std::array<int32_t, 6> d{};
  for (size_t k = 0; k < 6; ++k)
    if (!TamSayiOku(p[k], d[k])) return false;
  out = d;
  return true;
}

}  // namespace lr
