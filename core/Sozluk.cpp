// The dictionary search for extra words, and upper-casing with the Turkish
// and English rules for the letter i.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/OyunYK.h"
#include "core/SapkaTablosu.h"
#include "core/Utf8.h"

namespace lr {

// Each length's words in a hash set over the record's strings, made on the
// first search after a read (the record is replaced whole by a read).
struct SozlukDizini {
  uint64_t surum = ~0ULL;
  std::array<std::unordered_set<std::string_view>, Sozluk::kEnUzun - Sozluk::kEnKisa + 1> kume;
};

const std::string& SapkaliHali(const std::string& x) {
  static const std::unordered_map<std::string, std::string> kHarita = [] {
    std::unordered_map<std::string, std::string> m;
    for (const auto& [duz, sapkali] : SapkaTablosu()) m.emplace(duz, sapkali);  // the first pair wins
    return m;
  }();
  auto it = kHarita.find(x);
  return it == kHarita.end() ? x : it->second;
}

bool OyunYK::KelimeGecerliMi(const std::string& x) {
  const size_t n = utf8::HarfSay(x);
  if (n < static_cast<size_t>(Sozluk::kEnKisa) || n > static_cast<size_t>(Sozluk::kEnUzun)) return false;
  if (!sozlukDizini_) sozlukDizini_ = std::make_shared<SozlukDizini>();
  SozlukDizini& d = *sozlukDizini_;
  if (d.surum != sozlukSurum_) {
    for (int len = Sozluk::kEnKisa; len <= Sozluk::kEnUzun; ++len) {
      auto& k = d.kume[static_cast<size_t>(len - Sozluk::kEnKisa)];
      k.clear();
      const auto& liste = sozluk.Liste(len);
      k.reserve(liste.size());
      for (const std::string& w : liste) k.insert(w);
    }
    d.surum = sozlukSurum_;
  }
  const std::string& aranan = SapkaliHali(x);
  return d.kume[n - static_cast<size_t>(Sozluk::kEnKisa)].count(aranan) != 0;
}

std::string BuyukHarfeDonustur(const std::string& sYazi, bool ingilizceMi) {
  static const char* kTablo[][2] = {
      {"i", "I"}, {"a", "A"}, {"b", "B"}, {"c", "C"}, {"ç", "Ç"}, {"d", "D"}, {"e", "E"}, {"f", "F"}, {"g", "G"},
      {"ğ", "Ğ"}, {"h", "H"}, {"ı", "I"}, {"i", "İ"}, {"j", "J"}, {"k", "K"}, {"l", "L"}, {"m", "M"}, {"n", "N"},
      {"o", "O"}, {"ö", "Ö"}, {"p", "P"}, {"r", "R"}, {"s", "S"}, {"ş", "Ş"}, {"t", "T"}, {"u", "U"}, {"ü", "Ü"},
      {"v", "V"}, {"y", "Y"}, {"z", "Z"}, {"q", "Q"}, {"w", "W"}, {"x", "X"}, {"â", "Â"}, {"î", "Î"}, {"û", "Û"},
  };
  // Every step maps one letter to one letter, so a single pass that applies
  // the first matching step (from the rule's first step on) is the same as
  // replacing step by step over the whole text.
  const size_t ilk = ingilizceMi ? 0 : 1;
  std::string out;
  out.reserve(sYazi.size());
  for (const std::string& h : utf8::Harfler(sYazi)) {
    const char* yerine = nullptr;
    for (size_t i = ilk; i < std::size(kTablo) && !yerine; ++i)
      if (h == kTablo[i][0]) yerine = kTablo[i][1];
    out += yerine ? yerine : h;
  }
  return out;
}

}  // namespace lr
