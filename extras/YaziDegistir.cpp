// The one-to-one character substitution in which the question list stores
// words and questions.
#include <array>
#include <unordered_map>

#include "YaziDegistirTablo.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"

namespace lr {

namespace {
// Pairs the two strings character by character into one map for each direction; characters beyond
// the end of the shorter string are left out.
struct Tablo {
  std::unordered_map<std::string, std::string> kodla, coz;
  Tablo() {
    auto duz = utf8::Harfler(kYaziDuz), kodlu = utf8::Harfler(kYaziKodlu);
    for (size_t i = 0; i < duz.size() && i < kodlu.size(); ++i) {
      kodla[duz[i]] = kodlu[i];
      coz[kodlu[i]] = duz[i];
    }
  }
};
// Built on the first call and kept for the rest of the run.
const Tablo& Harita() {
  static const Tablo t;
  return t;
}
}  // namespace

size_t YaziDegistirHarfSayisi() { return Harita().kodla.size(); }

std::string OyunYK::YaziDegistir(const std::string& sYazi, bool sifreleMi) {
  if (sYazi.empty()) return "";
  const auto& m = sifreleMi ? Harita().kodla : Harita().coz;
  std::string out;
  out.reserve(sYazi.size());
  // Goes by whole UTF-8 characters, as one may take several bytes; those the chosen map lacks are
  // copied unchanged.
  for (const std::string& h : utf8::Harfler(sYazi)) {
    auto it = m.find(h);
    out += it == m.end() ? h : it->second;
  }
  return out;
}

}  // namespace lr
