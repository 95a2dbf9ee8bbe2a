// The dictionary's compact form (the web edition's): made from the shipped
// dictionary.json by web/make_dawg.py, it finds exactly the words the lists
// find, counts the same words, is refused when damaged, and the game loads
// and searches it in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "../support/BoardFixture.h"
#include "core/Icerik.h"
#include "core/SozlukOzeti.h"
#include "core/Utf8.h"
#include "../engine/temp_dir.h"

namespace lr {
namespace {

std::string Oku(const std::string& yol) {
  std::ifstream f(yol, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The compact form of an edition's shipped dictionary, made by the web build's tool.
std::string Ozet(const std::string& edition, const test::TempDir& dir) {
  const std::string out = dir / (edition + ".dawg");
  const std::string cmd = "python3 '" + std::string(LR_SOURCE_DIR) + "/web/make_dawg.py' '" + std::string(LR_SOURCE_DIR) +
                          "/content/" + edition + "/dictionary.json' '" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return Oku(out);
}

TEST(CompactDictionary, FindsExactlyTheWordsOfTheLists) {
  test::TempDir dir;
  for (const char* edition : {"ENG", "TUR"}) {
    const std::string ozet = Ozet(edition, dir);
    Sozluk sozluk;
    std::string err;
    ASSERT_TRUE(IcerikOku(Oku(std::string(LR_SOURCE_DIR) + "/content/" + edition + "/dictionary.json"), sozluk, &err)) << err;
    size_t sayi = 0;
    ASSERT_EQ(sozluk_ozeti::Denetle(ozet, &sayi), "") << edition;
    EXPECT_EQ(sayi, sozluk.KelimeSayisi()) << edition;
    std::unordered_set<std::string> hepsi;
    for (int n = Sozluk::kEnKisa; n <= Sozluk::kEnUzun; ++n)
      for (const std::string& w : sozluk.Liste(n))
        if (utf8::HarfSay(w) == static_cast<size_t>(n)) hepsi.insert(w);
    size_t bulunan = 0, yanlis = 0;
    for (const std::string& w : hepsi) {
      bulunan += sozluk_ozeti::Icerir(ozet, w);
      // Near misses: a prefix, a longer form, one byte changed.
      for (const std::string& v : {w.substr(0, w.size() - 1), w + "A", std::string(1, 'Q') + w.substr(1)})
        if (sozluk_ozeti::Icerir(ozet, v) != (hepsi.count(v) == 1)) ++yanlis;
    }
    EXPECT_EQ(bulunan, hepsi.size()) << edition;
    EXPECT_EQ(yanlis, 0u) << edition << ": words that are not in the lists found, or the other way round";
    EXPECT_FALSE(sozluk_ozeti::Icerir(ozet, ""));
  }
}

TEST(CompactDictionary, ADamagedFormIsRefused) {
  test::TempDir dir;
  const std::string ozet = Ozet("ENG", dir);
  std::string disari = ozet;
  disari[16 + 4 * 5 + 3] = static_cast<char>(0xFF);  // an edge leading far outside the table
  std::string ucsuz = ozet;
  ucsuz[ucsuz.size() - 3] = 0;  // the last edge no longer ends its node
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", ozet.substr(0, ozet.size() - 2)},
      {"header only", ozet.substr(0, 12)},
      {"edge outside", disari},
      {"last node open", ucsuz},
      {"a JSON text", "{\"veri03\":[]}"},
  };
  for (const auto& c : cases) EXPECT_NE(sozluk_ozeti::Denetle(c.bytes, nullptr), "") << c.what;
}

TEST(CompactDictionary, TheGameLoadsAndSearchesItInPlace) {
  test::TempDir dir;
  const std::string ozet = Ozet("TUR", dir);
  test::Board b("TUR");
  b.StartToMenu();
  OyunYK& o = b.O();
  const size_t sayi = o.sozluk.KelimeSayisi();
  ASSERT_TRUE(o.KelimeGecerliMi("KAĞIT"));
  o.sozluk = Sozluk();
  ASSERT_EQ(sozluk_ozeti::Denetle(ozet, &o.sozluk.ozetKelimeSayisi), "");
  o.sozluk.ozet = ozet;
  o.SozlukYenilendi();
  EXPECT_EQ(o.sozluk.KelimeSayisi(), sayi);
  EXPECT_TRUE(o.KelimeGecerliMi("KAĞIT"));  // through its circumflex form
  EXPECT_TRUE(o.KelimeGecerliMi("ELMAS"));
  EXPECT_FALSE(o.KelimeGecerliMi("ELMASQ"));
  EXPECT_FALSE(o.KelimeGecerliMi("KA"));
}

}  // namespace
}  // namespace lr
