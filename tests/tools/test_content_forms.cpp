// The Turkish inflected forms the dictionary is built from, the reading of
// the spelling dictionary that decides which forms are kept, and the slur
// lists with their board check.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/letterrain-content/src/Cekim.h"
#include "tools/letterrain-content/src/Kufur.h"

namespace lr::content {
namespace {

// Checks the word-level building blocks of the content tool on small inputs written into the
// tests, with no files read. The inflection tests generate all forms of a stem and use an exact
// search to look for forms that must appear and wrong ones that must not. The spelling reader is
// compared with a complete expected set, so an extra form fails too. The slur tests first match
// single words, then search for a word along a path of boxes on a board.
bool Has(const std::vector<std::string>& v, const std::string& w) { return std::find(v.begin(), v.end(), w) != v.end(); }

TEST(TurkishForms, NounsFollowHarmonySofteningDroppedVowelsAndDoubling) {
  struct Case {
    const char* kok;
    KokOzellik o;
    std::vector<const char*> forms, never;
  };
  KokOzellik sd, ud, st, uu, kg;
  sd.yumusama = true;
  ud.dusme = true;
  st.ikizlesme = true;
  uu.uyumsuz = true;
  kg.yumusama = kg.kg = true;
  const Case cases[] = {
      {"kedi", {}, {"kediler", "kediyi", "kediye", "kedide", "kediden", "kedinin", "kediyle", "kedim", "kedisi",
                    "kedisini", "kedilerimiz", "kedilerinden", "kedisindeki"}, {"kedıler", "kediyler"}},
      {"ev", {}, {"evler", "evi", "eve", "evde", "evden", "evin", "evle", "evim", "evimiz", "evindeki", "evlerimizde"},
       {"evyi", "evsi"}},
      {"kitap", sd, {"kitabı", "kitaba", "kitapta", "kitaptan", "kitabın", "kitapla", "kitabım", "kitaplarımızı"},
       {"kitapı", "kitapda"}},
      {"çocuk", sd, {"çocuğu", "çocuklar", "çocukta", "çocuğum"}, {"çocuku"}},
      {"renk", kg, {"rengi", "renkler", "rengim"}, {"renği"}},
      {"ağız", ud, {"ağzı", "ağzın", "ağızda", "ağızlar", "ağzımız"}, {"ağızı"}},
      {"oğul", ud, {"oğlu", "oğlun", "oğullar"}, {"oğulun"}},
      {"hak", st, {"hakkı", "hakkında", "haklar"}, {"hakı"}},
      {"saat", uu, {"saati", "saatler", "saatte", "saatim"}, {"saatı", "saatlar"}},
      {"araba", {}, {"arabası", "arabayı", "arabaya", "arabada", "arabanın", "arabayla", "arabam", "arabalar"},
       {"arabaı"}},
      // "To be" with its persons, its past and "if", also on the locative.
      {"hasta", {}, {"hastayım", "hastasın", "hastayız", "hastasınız", "hastaydım", "hastaydık", "hastaysa",
                     "hastaysan", "hastaymış"}, {"hastaım", "hastayim"}},
      {"hazır", {}, {"hazırım", "hazırız", "hazırsın", "hazırdık", "hazırsa"}, {"hazıryım"}},
      {"ev", {}, {"evdeyim", "evdesin", "evdeyiz", "evdeydik", "evdeyse"}, {"evdeim"}},
      {"iyi", {}, {"iyiyim", "iyisin", "iyiyiz"}, {"iyiim"}},
      {"güzel", {}, {"güzelsin", "güzelim", "güzeldik"}, {"güzelsın"}},
      {"çocuk", sd, {"çocuğum", "çocuktum", "çocuksa"}, {"çocukum", "çocuğdum"}},
  };
  for (const auto& c : cases) {
    const auto f = IsimCekimleri(c.kok, c.o);
    EXPECT_TRUE(Has(f, c.kok)) << c.kok;
    for (const char* w : c.forms) EXPECT_TRUE(Has(f, w)) << c.kok << " -> " << w;
    for (const char* w : c.never) EXPECT_FALSE(Has(f, w)) << c.kok << " -/-> " << w;
  }
}

TEST(TurkishForms, VerbsTakeTheCommonTensesWithTheirPersons) {
  KokOzellik sd;
  sd.yumusama = true;
  const struct {
    const char* kok;
    KokOzellik o;
    std::vector<const char*> forms;
  } cases[] = {
      {"gel", {}, {"gelmek", "geldi", "geldim", "geldik", "geldiler", "geliyor", "geliyorum", "gelir", "geliriz",
                   "gelecek", "geleceğim", "geleceğiz", "geleceksin", "gelmiş", "gelmez", "gelmiyor", "gelmedi",
                   "gelmem", "gelsin", "gelin", "gelelim", "gelse", "gelip", "gelerek", "gelince", "gelen",
                   "geldiği", "gelmesi", "gelirken"}},
      {"yap", {}, {"yapmak", "yaptı", "yaptım", "yapıyor", "yapar", "yaparlar", "yapacak", "yapmaz"}},
      {"oku", {}, {"okumak", "okudu", "okuyor", "okuyorum", "okur", "okuyacak", "okumuyor"}},
      {"başla", {}, {"başladı", "başlıyor", "başlar", "başlayacak"}},
      {"git", sd, {"gitmek", "gitti", "gidiyor", "gider", "gidecek", "gideceğim", "gidip", "gittiği", "giderken"}},
      {"ye", {}, {"yemek", "yedi", "yiyor", "yer", "yiyecek", "yiyin"}},
      {"de", {}, {"demek", "dedi", "diyor", "der", "diyecek"}},
      // "If" on the tenses with their persons, necessity and ability.
      {"gel", {}, {"gelirse", "gelirsem", "gelirsek", "gelirlerse", "geldiyse", "geldiysem", "geldilerse",
                   "geliyorsa", "geliyorsan", "gelecekse", "gelmişse", "gelmezse", "gelmeliyim", "gelmelisin",
                   "gelmeliyiz", "gelmemeli", "gelmeliydi", "gelebilirim", "gelebildim", "gelemezsin", "gelemem",
                   "gelemedik"}},
      {"yap", {}, {"yaparsa", "yaparsak", "yaptıysa", "yapmalıyım", "yapabilirsin", "yapamazsın", "yapsana",
                   "yapsanıza"}},
      {"oku", {}, {"okursan", "okuduysa", "okumalıyız", "okuyabilir", "okuyamaz"}},
      {"git", sd, {"gidersem", "gittiyse", "gitmeliyim", "gidebilirim", "gidemezsiniz"}},
      // The negative and past "if", "can" and "cannot" in the progressive,
      // the negative imperative to several.
      {"ol", {}, {"olmasa", "olmasam", "olsaydı", "olsaydık", "olmasaydı", "olamıyor", "olabiliyor", "olmayın"}},
      {"oku", {}, {"okusaydın", "okuyamıyorum", "okuyabiliyoruz", "okumayınız"}},
      {"bil", {}, {"bilseydim", "bilemiyorum", "bilmeseydik"}},
  };
  // A verb keeps the vowel its noun homograph drops (bağır: bağrı, bağırıyor).
  KokOzellik ud;
  ud.dusme = true;
  EXPECT_TRUE(Has(FiilCekimleri("bağır", ud), "bağırıyor"));
  EXPECT_TRUE(Has(FiilCekimleri("bağır", ud), "bağırdım"));
  EXPECT_FALSE(Has(FiilCekimleri("bağır", ud), "bağrıyor"));
  for (const auto& c : cases) {
    const auto f = FiilCekimleri(c.kok, c.o);
    for (const char* w : c.forms) EXPECT_TRUE(Has(f, w)) << c.kok << " -> " << w;
  }
  EXPECT_FALSE(Has(FiilCekimleri("gel", {}), "gelar"));  // gel takes -ir
  EXPECT_FALSE(Has(FiilCekimleri("git", sd), "gitiyor"));
  EXPECT_FALSE(Has(FiilCekimleri("git", sd), "gitersem"));
  EXPECT_FALSE(Has(FiilCekimleri("gel", {}), "geldiise"));
  // "My uncle and his family" with the cases; oğul drops its vowel.
  for (const char* w : {"amcamlar", "amcamlara", "amcamlarda", "amcamlardan", "amcamların"})
    EXPECT_TRUE(Has(AileBicimleri("amca", {}), w)) << w;
  EXPECT_TRUE(Has(AileBicimleri("teyze", {}), "teyzemlere"));
  EXPECT_TRUE(Has(AileBicimleri("kardeş", {}), "kardeşimler"));
  KokOzellik dus;
  dus.dusme = true;
  EXPECT_TRUE(Has(AileBicimleri("oğul", dus), "oğlumlar"));
  // Words that are no noun take "to be" alone: nasılsın, neredeyim.
  for (const char* w : {"neredeyim", "neredesin", "neredeydik", "neredeyse"})
    EXPECT_TRUE(Has(KopulaBicimleri("nerede", {}), w)) << w;
}

TEST(TurkishForms, SpellingDictionaryIsReadAsItsStemsAndSuffixes) {
  std::unordered_set<std::string> f;
  std::string err;
  // Flag 1 adds ler or i, flag 2 adds de. The 0 means nothing is cut from the stem, and the dot
  // accepts any stem.
  const std::string aff = "SET UTF-8\nFLAG num\n\nSFX 1 N 2\nSFX 1 0 ler .\nSFX 1 0 i .\n\nSFX 2 N 1\nSFX 2 0 de .\n";
  ASSERT_TRUE(HunspellBicimleri(aff, "3\nkedi/1\nev/2,1\nsu\n", f, err)) << err;
  // Suffixes are joined exactly as the rules say, with no vowel harmony, hence kedii. ev has both
  // flags and gives three forms besides itself; su has none and stays alone.
  EXPECT_EQ(f, (std::unordered_set<std::string>{"kedi", "kediler", "kedii", "ev", "evde", "evler", "evi", "su"}));
  // Rules it does not understand are refused rather than misread.
  const char* bad[] = {"PFX A Y 1\nPFX A 0 un .\n", "SFX 1 N 1\nSFX 1 y ies [^aeiou]y\n", "COMPOUNDFLAG X\n"};
  // The word here carries no flag, so each refusal comes from the rules text alone.
  for (const char* a : bad) EXPECT_FALSE(HunspellBicimleri(a, "1\nkedi\n", f, err)) << a;
  EXPECT_FALSE(HunspellBicimleri(aff, "1\nkedi/7\n", f, err));  // an unknown flag
  // The message must name the unknown flag, so that the entry can be found.
  EXPECT_NE(err.find("7"), std::string::npos);
}

TEST(Slurs, PatternsMatchWordsBeginningsAndInnerParts) {
  // A bare pattern matches the whole word, a trailing star matches beginnings, and stars on both
  // sides match anywhere: REVILED contains VILE.
  const KufurListesi k = KufurOku("# comment\nbad\nworst*\n*vile*\n", Dil::ENG);
  const struct {
    const char* w;
    bool match;
  } cases[] = {{"BAD", true},      {"BADGE", false},   {"WORST", true}, {"WORSTS", true},
               {"THEWORST", false}, {"REVILED", true}, {"VILE", true},  {"VILLA", false}};
  for (const auto& c : cases) EXPECT_EQ(k.Eslesir(c.w), c.match) << c.w;
  // Inner patterns such as VILE are not returned as roots.
  EXPECT_EQ(k.Kokler(), (std::set<std::string>{"BAD", "WORST"}));
  // Turkish capitals follow the Turkish i rule.
  EXPECT_TRUE(KufurOku("pis\n", Dil::TUR).Eslesir("PİS"));
}

TEST(Slurs, BoardCheckFollowsSideNeighboursOnTheVisibleBoard) {
  // A 3 x 4 board: box = 8 * column + row.
  auto board = [](const std::vector<std::pair<int, const char*>>& letters) {
    // The array has 56 boxes, 7 columns of 8, whatever the visible size, so a letter can lie
    // outside the 3 x 4 board.
    std::vector<std::string> b(56);
    for (const auto& [box, l] : letters) b[static_cast<size_t>(box)] = l;
    return b;
  };
  // The search returns the word it found, or an empty string when there is none.
  const KufurListesi k = KufurOku("BAD\n", Dil::ENG);
  // B at (0,0), A at (1,0), D at (1,1): a bend is a path.
  EXPECT_EQ(TahtadaKufur(board({{0, "B"}, {8, "A"}, {9, "D"}}), 3, 4, k), "BAD");
  // Diagonal neighbours are not.
  EXPECT_EQ(TahtadaKufur(board({{0, "B"}, {9, "A"}, {18, "D"}}), 3, 4, k), "");
  // A box is used once: B A then back to the same B is no path for BAB.
  EXPECT_EQ(TahtadaKufur(board({{0, "B"}, {1, "A"}}), 3, 4, KufurOku("BAB\n", Dil::ENG)), "");
  // Letters outside the board's size (a hidden top box) do not count.
  EXPECT_EQ(TahtadaKufur(board({{0, "B"}, {1, "A"}, {4, "D"}}), 3, 4, k), "");
  // These three boxes do touch, running down column 0 in rows 2, 3 and 4. Only the visible height
  // of 4, rows 0 to 3, rules out the D.
  EXPECT_EQ(TahtadaKufur(board({{2, "B"}, {3, "A"}, {4, "D"}}), 3, 4, k), "");
}

// The base list joins our own: a base word with an innocent sense (on the
// blocklist, or allowed on topics) stays valid and stays off the boards
// unless topics allow it; any other base word is offensive; ours always is.
TEST(Slurs, BaseListJoinsOursAndInnocentSensesStayValid) {
  const KufurListesi kendi = KufurOku("vile*\nass\n", Dil::ENG);
  const auto izin = IzinOku("# comment\nHIYAR: SEBZELER; SALATALAR\nESCORT\n", Dil::TUR);
  EXPECT_EQ(izin.at("HIYAR"), (std::set<std::string>{"SEBZELER", "SALATALAR"}));
  EXPECT_TRUE(izin.at("ESCORT").empty());
  const KufurListesi k =
      KufurBirlestir(kendi, {"BITCH", "COCK", "ESCORT", "HIYAR", "ASS", "AM"}, {"COCK", "ASS"}, izin);
  EXPECT_TRUE(k.Eslesir("BITCH"));   // only offensive: leaves the dictionary
  EXPECT_TRUE(k.Eslesir("ASS"));     // our own list wins over the blocklist
  EXPECT_TRUE(k.Eslesir("VILEST"));
  for (const char* w : {"COCK", "ESCORT", "HIYAR", "AM"}) EXPECT_FALSE(k.Eslesir(w)) << w;
  EXPECT_EQ(k.tahta, (std::set<std::string>{"COCK", "ESCORT"}));  // HIYAR is a level word on its topics
  EXPECT_EQ(KufurBirlestir({}, {}, {"MEME"}, {{"SLAG", {}}, {"HIYAR", {"SEBZELER"}}}).tahta,
            (std::set<std::string>{"SLAG"}));  // a blocklist word alone stays off no board
  const auto kalip = k.Kaliplar();
  EXPECT_TRUE(std::find(kalip.begin(), kalip.end(), "COCK") != kalip.end());
  EXPECT_TRUE(std::find(kalip.begin(), kalip.end(), "AM") == kalip.end());  // two letters: never a pattern
}

}  // namespace
}  // namespace lr::content
