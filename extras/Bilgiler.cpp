// The fun facts of the daily envelope: one pair for each fact, the Turkish
// text first and the English one second, both saying the same thing, each at
// most 285 characters. A run of three spaces marks a line break. The slots
// after the 319 written facts hold markers for facts still to come.
#include <iterator>
#include <string>
#include <vector>

#include "extras/ZarfKod.h"

namespace lr {

namespace {

struct Bilgi {
  const char* tur;
  const char* eng;
};

constexpr Bilgi kBilgiler[] = {
#include "extras/Bilgiler.inc"
};

constexpr size_t kYazilanBilgi = 319;
static_assert(std::size(kBilgiler) == kYazilanBilgi);

}  // namespace

void BilgileriEkle(std::vector<std::string>& aciklama) {
  for (const Bilgi& b : kBilgiler) {
    aciklama.emplace_back(b.tur);
    aciklama.emplace_back(b.eng);
  }
  while (aciklama.size() < 2 * static_cast<size_t>(ZarfKod::kBilgiCifti)) {
    aciklama.emplace_back("--->>>TÜRKÇE<<<---");
    aciklama.emplace_back("--->>>İNGİLİZCE<<<---");
  }
}

}  // namespace lr
