#include "tools/letterrain-content/src/Metin.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace lr::content {

const char* DilKodu(Dil dil) { return dil == Dil::ENG ? "ENG" : "TUR"; }

bool KodNoktalari(std::string_view s, std::vector<std::string>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC5, the start of "Ş", shifts to 0x6 and
    // means two bytes. A continuation byte in this place gives 0 and fails. On failure `out` keeps
    // the code points read so far.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return true;
}

// Counts the bytes that start a code point, so "Çay" is four bytes but three letters.
size_t HarfSayisi(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// The upper-casing steps in the game's order; step 0 (i -> I) only for English.
constexpr const char* kKucuk[] = {"i", "a", "b", "c", "ç", "d", "e", "f", "g", "ğ", "h", "ı",
                                  "i", "j", "k", "l", "m", "n", "o", "ö", "p", "r", "s", "ş",
                                  "t", "u", "ü", "v", "y", "z", "q", "w", "x", "â", "î", "û"};
// Parallel to kKucuk: entry k here is the capital of entry k there, so both must grow together.
constexpr const char* kBuyuk[] = {"I", "A", "B", "C", "Ç", "D", "E", "F", "G", "Ğ", "H", "I",
                                  "İ", "J", "K", "L", "M", "N", "O", "Ö", "P", "R", "S", "Ş",
                                  "T", "U", "Ü", "V", "Y", "Z", "Q", "W", "X", "Â", "Î", "Û"};

// Q, W and X are absent although the casing table converts them, so a Turkish word holding one is
// upper-cased and then refused by HarfleriGecerli.
const std::set<std::string>& TurkceHarfler() {
  static const std::set<std::string> s = {"A", "B", "C", "Ç", "D", "E", "F", "G", "Ğ", "H", "I",
                                          "İ", "J", "K", "L", "M", "N", "O", "Ö", "P", "R", "S",
                                          "Ş", "T", "U", "Ü", "V", "Y", "Z", "Â", "Î", "Û"};
  return s;
}

}  // namespace

std::string BuyukHarfeDonustur(std::string_view s, bool ingilizceMi) {
  // Code point by code point, which gives the same result as the table's
  // whole-text replacements applied in order (no step produces a letter that
  // a later step would change again).
  std::vector<std::string> cps;
  if (!KodNoktalari(s, cps)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (const auto& cp : cps) {
    const char* to = nullptr;
    // The first match wins. English starts at entry 0, where "i" gives I; Turkish starts at entry
    // 1 and meets "i" only at entry 12, which gives İ.
    for (size_t k = ingilizceMi ? 0 : 1; k < std::size(kKucuk); ++k)
      if (cp == kKucuk[k]) {
        to = kBuyuk[k];
        break;
      }
    out += to ? std::string(to) : cp;
  }
  return out;
}

bool HarfleriGecerli(std::string_view word, Dil dil) {
  // Needed because all_of is true for an empty range.
  if (word.empty()) return false;
  if (dil == Dil::ENG)
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  std::vector<std::string> cps;
  if (!KodNoktalari(word, cps)) return false;
  const auto& harf = TurkceHarfler();
  return std::all_of(cps.begin(), cps.end(), [&](const std::string& c) { return harf.count(c) > 0; });
}

// Knows capitals only, so the word must be upper-cased first.
bool SesliVar(std::string_view word) {
  static const std::set<std::string> sesli = {"A", "E", "I", "İ", "O", "Ö", "U", "Ü", "Y", "Â", "Î", "Û"};
  std::vector<std::string> cps;
  if (!KodNoktalari(word, cps)) return false;
  return std::any_of(cps.begin(), cps.end(), [&](const std::string& c) { return sesli.count(c) > 0; });
}

std::string JsonYazi(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"') out += "\\\"";
    else if (ch == '\\') out += "\\\\";
    else if (ch == '\n') out += "\\n";
    else if (ch == '\t') out += "\\t";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else out += ch;
  }
  out += '"';
  return out;
}

bool Degistirme::Oku(const std::string& text, std::string& error) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  if (lines.size() != 2) {
    error = "the substitution table needs exactly two lines of characters, found " + std::to_string(lines.size());
    return false;
  }
  std::vector<std::string> a, b;
  if (!KodNoktalari(lines[0], a) || !KodNoktalari(lines[1], b)) {
    error = "the substitution table is not valid UTF-8";
    return false;
  }
  if (a.size() != b.size()) {
    error = "the two lines of the substitution table differ in length";
    return false;
  }
  std::set<std::string> sa(a.begin(), a.end()), sb(b.begin(), b.end());
  // Equal sizes of `sa` and `a` rule out repeats in the first line. As both lines have the same
  // length and the same set, the second has none either, so each character has exactly one partner
  // in both directions.
  if (sa.size() != a.size() || sa != sb) {
    error = "the substitution table is not a permutation of one character set";
    return false;
  }
  if (sa.count(" ") || sa.count("|")) {
    error = "the substitution table must not hold the space or '|'";
    return false;
  }
  // The table is replaced only after every check has passed, so a failed read leaves the earlier
  // one in force.
  duz_ = std::move(a);
  degisik_ = std::move(b);
  return true;
}

// With the lines "abc" and "bca", substituting "cab" gives "abc", and the reverse direction gives
// "cab" back. Characters outside the table pass through, among them the space and '|', which Oku
// keeps out.
std::string Degistirme::YaziDegistir(std::string_view s, bool sifreleMi) const {
  std::vector<std::string> cps;
  if (s.empty() || !KodNoktalari(s, cps)) return std::string(s);
  const auto& from = sifreleMi ? duz_ : degisik_;
  const auto& to = sifreleMi ? degisik_ : duz_;
  std::string out;
  out.reserve(s.size());
  for (const auto& cp : cps) {
    auto it = std::find(from.begin(), from.end(), cp);
    out += it == from.end() ? cp : to[static_cast<size_t>(it - from.begin())];
  }
  return out;
}

// Looking in one row is enough, since both hold the same characters.
bool Degistirme::Icerir(const std::string& cp) const {
  return std::find(duz_.begin(), duz_.end(), cp) != duz_.end();
}

std::string DosyaOku(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ok = false;
    return {};
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // Judged on the file stream: an empty file makes the copy set a failure flag on `ss`, yet it
  // still counts as read, with empty text.
  ok = !in.bad();
  return ss.str();
}

bool DosyaYaz(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  // The error code is not looked at here; if the folder could not be made, opening the temporary
  // file fails and reports it.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // Whole-file write through a temporary file and a rename, so an interrupted
  // build never leaves a half-written content file.
  const std::string tmp = path + ".tmp";
  {
    // The inner block closes this stream before the rename below.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + tmp;
      return false;
    }
    out << text;
    out.flush();
    if (!out) {
      error = "write failed: " + tmp;
      return false;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
    // Reuses `ec`, so the message has to be built before this call.
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::string Kirp(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return std::string(s.substr(a, b - a));
}

std::vector<std::string> Sozcukler(const std::vector<std::string>& harfler, bool aksanlilar) {
  std::vector<std::string> out;
  std::string cur;
  for (const auto& c : harfler) {
    if (HarfleriGecerli(c, Dil::TUR) || HarfleriGecerli(c, Dil::ENG) ||
        (aksanlilar && (c == "É" || c == "Ë" || c == "Ï")) || ((c == "'" || c == "’") && !cur.empty())) {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The end of the text acts as a last separator: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece.
std::vector<std::string> Bol(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

}  // namespace lr::content
