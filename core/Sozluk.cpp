// The dictionary search for extra words, and upper-casing with the Turkish
// and English rules for the letter i.
#include <memory>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "core/OyunYK.h"
#include "core/SapkaTablosu.h"
#include "core/SozlukOzeti.h"
#include "core/Utf8.h"

namespace lr {

// Each length's words in an open-addressing hash table of positions in the
// record's list (four bytes a slot, at most half full), made on the first
// search of that length after a read (the record is replaced whole by a
// read), so loading an edition builds nothing and each search builds at most
// one length's table. The Turkish list holds half a million inflected forms;
// a node-based set over them would cost several times the memory of the
// words themselves.
struct SozlukDizini {
  static constexpr uint32_t kBos = ~0u;
  struct Tablo {
    std::vector<uint32_t> yuva;  // positions in the list, kBos where empty
    uint64_t maske = 0;
    uint64_t surum = ~0ULL;      // the dictionary version it was made from
  };
  std::array<Tablo, Sozluk::kEnUzun - Sozluk::kEnKisa + 1> tablo;

  static uint64_t Ozet(std::string_view s) {  // FNV-1a, then mixed
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h ^ (h >> 29);
  }
  static void Kur(Tablo& t, const std::vector<std::string>& liste) {
    size_t n = 16;
    while (n < liste.size() * 2) n <<= 1;
    t.yuva.assign(n, kBos);
    t.maske = n - 1;
    for (uint32_t i = 0; i < liste.size(); ++i) {
      uint64_t y = Ozet(liste[i]) & t.maske;
      while (t.yuva[y] != kBos) y = (y + 1) & t.maske;
      t.yuva[y] = i;
    }
  }
  static bool Var(const Tablo& t, const std::vector<std::string>& liste, std::string_view w) {
    if (t.yuva.empty()) return false;
    for (uint64_t y = Ozet(w) & t.maske;; y = (y + 1) & t.maske) {
      const uint32_t i = t.yuva[y];
      if (i == kBos) return false;
      if (liste[i] == w) return true;
    }
  }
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
  if (!sozluk.ozet.empty()) return sozluk_ozeti::Icerir(sozluk.ozet, SapkaliHali(x));
  if (!sozlukDizini_) sozlukDizini_ = std::make_shared<SozlukDizini>();
  SozlukDizini& d = *sozlukDizini_;
  const int uz = static_cast<int>(n);
  SozlukDizini::Tablo& t = d.tablo[n - static_cast<size_t>(Sozluk::kEnKisa)];
  if (t.surum != sozlukSurum_) {
    SozlukDizini::Kur(t, sozluk.Liste(uz));
    t.surum = sozlukSurum_;
  }
  return SozlukDizini::Var(t, sozluk.Liste(uz), SapkaliHali(x));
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
