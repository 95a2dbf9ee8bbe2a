// The level generator and its proof: the cut test, the forward build on
// every board (hidden top boxes included), the maze route, the rules of each
// kind of level, determinism, and levels played with the game's own core.
#include <gtest/gtest.h>

#include <simdjson.h>

#include <set>
#include <sstream>

#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "tools/letterrain-content/dogrula/Dogrula.h"
#include "tools/letterrain-content/src/Bolumler.h"

namespace lr::content {
namespace {

struct KesimCase {
  std::vector<int> sutunlar, uzunluklar;
  bool uygun;
};

TEST(LevelGeometry, CutTestGroupsTheWordsToFillEachPiece) {
  const KesimCase cases[] = {
      {{3, 3}, {6}, true},                       // one piece
      {{5, 0, 5}, {5, 5}, true},                 // one word for each side
      {{5, 0, 5}, {4, 6}, false},                // right total, no split fits
      {{4, 0, 4, 0, 4}, {4, 4, 4}, true},
      {{2, 2, 0, 3}, {3, 4}, true},
      {{2, 2, 0, 3}, {5, 2}, false},
      {{0, 4, 4, 0}, {3, 5}, true},              // empty edge columns do not split
      {{4, 0, 4}, {4, 4, 3}, false},             // totals differ
  };
  for (const auto& c : cases)
    EXPECT_EQ(KesimUygun(c.sutunlar, c.uzunluklar), c.uygun) << ::testing::PrintToString(c.sutunlar) << " "
                                                               << ::testing::PrintToString(c.uzunluklar);
}

TEST(LevelGeometry, ReplayCatchesTornWordsHiddenBoxesAndLeftovers) {
  // 2 x 3: boxes 0 1 2 in column 0, 8 9 10 in column 1.
  EXPECT_EQ(YollariSina(2, 3, {}, {{0, 1}, {2, 10}, {8, 9}}).substr(0, 6), "word 2");  // 2 fell, 10 did not
  EXPECT_EQ(YollariSina(2, 3, {}, {{0, 1, 2}, {8, 9, 10}}), "");
  EXPECT_EQ(YollariSina(2, 3, {}, {{0, 1, 2}, {8, 9}}), "1 boxes are left after the last word");
  // A hidden top box can be traced only once its column has lost a box.
  EXPECT_NE(YollariSina(2, 3, {0}, {{56, 2}, {0, 1}, {8, 9, 10}}), "");
  EXPECT_EQ(YollariSina(2, 3, {0}, {{0, 8}, {1, 2, 56}, {9, 10}}), "");
}

TEST(LevelGeometry, ForwardBuildSolvesEveryBoardWithAndWithoutHiddenBoxes) {
  const Ebat boards[] = {{3, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {7, 8}};
  Rastgele r(99);
  for (Ebat e : boards) {
    for (int gizli : {0, 1, e.x}) {
      if (gizli > 0 && e.y != e.x + 1) continue;
      for (int deneme = 0; deneme < 25; ++deneme) {
        // Random lengths of 3 to 8 letters adding up to the box count.
        std::vector<int> uz;
        int kalan = e.x * e.y + gizli;
        while (kalan > 0) {
          int l = kalan <= 8 ? kalan : 3 + static_cast<int>(r.Sayi(6));
          if (kalan - l > 0 && kalan - l < 3) l = kalan - 3;
          uz.push_back(l);
          kalan -= l;
        }
        std::vector<int> sutun;
        for (int c = 0; c < gizli; ++c) sutun.push_back(c);
        KurmaSonucu k;
        for (int bas = 0; bas < 10 && !k.ok; ++bas) {
          r.Karistir(uz);
          k = YollariKur(e.x, e.y, sutun, uz, r);
        }
        ASSERT_TRUE(k.ok) << e.x << "x" << e.y << " hidden " << gizli;
        for (size_t i = 0; i < uz.size(); ++i) ASSERT_EQ(static_cast<int>(k.yollar[i].size()), uz[i]);
        ASSERT_EQ(YollariSina(e.x, e.y, sutun, k.yollar), "") << e.x << "x" << e.y << " hidden " << gizli;
      }
    }
  }
}

TEST(LevelGeometry, MazeRouteLeadsFromBox0ToBox55) {
  Rastgele r(5);
  for (int L : {12, 30, 44, 54}) {
    for (int deneme = 0; deneme < 5; ++deneme) {
      const std::vector<int> yol = LabirentYolu(L, r);
      ASSERT_EQ(static_cast<int>(yol.size()), L) << L;
      auto komsu = [](int a, int b) { return std::abs(a / 8 - b / 8) + std::abs(a % 8 - b % 8) == 1; };
      EXPECT_TRUE(komsu(0, yol.front()));
      EXPECT_TRUE(komsu(yol.back(), 55));
      EXPECT_EQ(std::set<int>(yol.begin(), yol.end()).size(), yol.size());
      for (size_t i = 0; i < yol.size(); ++i) {
        EXPECT_TRUE(yol[i] >= 1 && yol[i] <= 54);
        if (i > 0) {
          EXPECT_TRUE(komsu(yol[i - 1], yol[i])) << yol[i - 1] << " " << yol[i];
        }
      }
    }
  }
  EXPECT_TRUE(LabirentYolu(31, r).empty());  // box 0 and box 55 differ in colour: odd lengths cannot end there
  EXPECT_TRUE(LabirentYolu(56, r).empty());
}

TEST(LevelLines, ParseAndWriteRoundTrip) {
  const char* lines[] = {
      "7*34ANIMALS*CAT031119*BEAR02010917*HORSE0008101816",
      "x*49#H#*2>LION01020304*3>WOLF11100908",
      "x*59#P#1<PASSWORD< A barking dog seldom bites.*DOG000102*BITES0304101112",
      "x*78#L#ABC*AB0102*CD0311",
  };
  for (const char* l : lines) {
    BolumSatiri b;
    std::string err;
    ASSERT_TRUE(SatirOku(l, b, err)) << l << ": " << err;
    EXPECT_EQ(SatirYaz(b), l);
  }
  BolumSatiri b;
  std::string err;
  EXPECT_TRUE(SatirOku("x*39#H#*KEDİ56010203*AT0809", b, err)) << err;
  EXPECT_EQ(b.y, 4);
  EXPECT_TRUE(b.gizli);
  EXPECT_EQ(b.kelimeler[0].yol[0], 56);
  for (const char* bad : {"x*34A*CAT0001", "x*34A*CAT000102|x*DOG0304", "x*34A*CAT000120*DOG010203",
                          "x*34A*CAT000156*DOG010203", "x*A4A*CAT000102*DOG101112"})
    EXPECT_FALSE(SatirOku(bad, b, err)) << bad;
}

TEST(LevelLines, ListPositionsFollowTheGamesOrder) {
  // The game's own bolumText on small lists is the reference.
  for (const char* ed : {"ENG", "TUR"}) {
    OyunAyarlari a;
    a.edition = ed;
    a.memoryOnly = true;
    a.offline = true;
    a.realNetwork = false;
    OyunOturumu s(a);
    ASSERT_TRUE(s.MenuyeKadar());
    OyunYK& o = s.Oyun();
    o.bolum.ilk = {"i0", "i1", "i2"};
    o.bolum.ekN = {"n0", "n1", "n2", "n3", "n4"};
    o.bolum.ekHLP = {"h0", "h1"};
    const Dil d = std::string(ed) == "TUR" ? Dil::TUR : Dil::ENG;
    for (int no = 0; no < 40; ++no) {
      const Konum k = BolumKonumu(d, no, 3, 5, 2);
      const std::string beklenen = std::string(k.liste == 0 ? "i" : k.liste == 1 ? "n" : "h") + std::to_string(k.sira);
      EXPECT_EQ(o.bolumText(no, false), beklenen) << ed << " level " << no;
    }
  }
}

// The rules of the level files that need no game, on small lists: a board
// that spells an offensive word, a topic's word set coming back (or most of
// it) within the window in serving order, a topic never served, and the
// share of Turkish topic levels on Turkish life, and a rank easier than the
// one before.
TEST(LevelFiles, RulesAcrossTheServedLevels) {
  const std::string soru = "x*34#H#*1>CAT000102*2>BEAR03111009*3>HORSE0816171819";
  auto konu = [](const std::string& baslik, const std::string& kelimeler) {
    return "x*34" + baslik + "*" + kelimeler;
  };
  const std::string a = konu("ANIMALS", "CAT000102*BEAR03111009*HORSE0816171819");
  const std::string b = konu("ANIMALS", "COW000102*BEAR03111009*HORSE0816171819");  // 2 of 3 shared: fine
  const std::string c = konu("ANIMALS", "CAT000102*BEAR03111009*MOUSE0816171819");
  const std::vector<Konu> konular = {{"ANIMALS", {}, 1}, {"BIRDS", {}, 2}};
  auto kurallar = [&](Dil d, const std::vector<std::string>& ilk, const KufurListesi& k,
                      const std::vector<Konu>& ks, const std::set<std::string>& tr = {}) {
    return SeviyeKurallari(d, ilk, {soru}, {soru}, {"", soru}, k, ks, tr);
  };
  auto icerir = [](const std::vector<std::string>& e, const std::string& s) {
    return std::any_of(e.begin(), e.end(), [&](const std::string& x) { return x.find(s) != std::string::npos; });
  };
  const KufurListesi hic;
  auto e = kurallar(Dil::ENG, {"", a, soru, b}, hic, {konular[0]});
  EXPECT_TRUE(e.empty()) << (e.empty() ? "" : e.front());
  e = kurallar(Dil::ENG, {"", a, soru, c}, hic, {konular[0]});  // CAT BEAR HORSE, CAT BEAR MOUSE: 2 of 3
  EXPECT_TRUE(e.empty());
  e = kurallar(Dil::ENG, {"", a, soru, a}, hic, {konular[0]});
  EXPECT_TRUE(icerir(e, "level 3 (in serving order): most words of the topic ANIMALS of level 1 again")) << e.size();
  e = kurallar(Dil::ENG, {"", a, soru, b}, hic, konular);
  EXPECT_TRUE(icerir(e, "the topic BIRDS is never served"));
  // R A E runs up column 1 (boxes 9, 10, 11): the opening board spells it.
  e = kurallar(Dil::ENG, {"", a, soru, b}, KufurOku("HOE\n", Dil::ENG), {konular[0]});
  EXPECT_TRUE(e.empty());  // no E beside the O beside H
  e = kurallar(Dil::ENG, {"", a, soru, b}, KufurOku("RAE\n", Dil::ENG), {konular[0]});
  EXPECT_TRUE(icerir(e, "level 1: the opening board spells RAE"));
  EXPECT_TRUE(icerir(e, "bonus level 1: the opening board spells RAE"));
  // Turkish: at least a third of the topic levels of each rank on Turkish life.
  const std::vector<Konu> tk = {{"ANIMALS", {}, 1}, {"ÇAY", {}, 2}};
  const std::string cay = konu("ÇAY", "CAT000102*BEAR03111009*HORSE0816171819");
  e = kurallar(Dil::TUR, {"", a, b, c, cay}, hic, tk, {"ÇAY"});
  EXPECT_TRUE(icerir(e, "rank 1: 1 of 4 topic levels on Turkish life")) << (e.empty() ? "" : e.front());
  e = kurallar(Dil::TUR, {"", a, cay, b, soru}, hic, tk, {"ÇAY"});
  EXPECT_TRUE(e.empty()) << e.front();
  e = kurallar(Dil::TUR, {"", a, cay, b, soru}, hic, tk, {"ÇAY", "KAHVE"});
  EXPECT_TRUE(icerir(e, "names KAHVE, which is no topic"));
  // Difficulty: rank 2 (from level 21) may not be easier than rank 1.
  std::vector<std::string> iki = {""};
  for (int i = 0; i < 20; ++i) iki.push_back(a);
  iki.push_back(b);
  std::map<std::string, int> derece = {{"CAT", 3}, {"BEAR", 3}, {"HORSE", 3}, {"COW", 1}};
  e = SeviyeKurallari(Dil::ENG, iki, {soru}, {soru}, {"", soru}, hic, {konular[0]}, {}, &derece);
  EXPECT_TRUE(icerir(e, "rank 2: topic words of mean grade 2.33, more common than rank 1's 3.00"));
  derece["COW"] = 3;
  e = SeviyeKurallari(Dil::ENG, iki, {soru}, {soru}, {"", soru}, hic, {konular[0]}, {}, &derece);
  EXPECT_FALSE(icerir(e, "more common than"));
}

// The real data of the English edition, loaded once.
class LevelKinds : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ostringstream log;
    kaynak_ = new Kaynak;
    ASSERT_TRUE(KaynakYukle(Yollar{LR_SOURCE_DIR, LR_SOURCE_DIR, ""}, Dil::ENG, *kaynak_, log)) << log.str();
    std::string err;
    oturum_ = OyunAc(Dil::ENG, std::string(LR_SOURCE_DIR) + "/content", err).release();
    ASSERT_NE(oturum_, nullptr) << err;
  }
  static void TearDownTestSuite() {
    delete oturum_;
    delete kaynak_;
  }
  static BolumSatiri Yap(const BolumIstegi& is, uint64_t tohum) {
    Rastgele r(tohum);
    std::map<std::string, int> kullanim;
    BolumSatiri b;
    EXPECT_TRUE(BolumYap(*kaynak_, is, r, {}, kullanim, b));
    return b;
  }
  static Kaynak* kaynak_;
  static Bulmaca* oturum_;
};
Kaynak* LevelKinds::kaynak_ = nullptr;
Bulmaca* LevelKinds::oturum_ = nullptr;

struct KindCase {
  const char* name;
  BolumTuru tur;
  Ebat ebat;
  int gizli;
};

TEST_F(LevelKinds, EachKindIsSolvedByTheGamesCoreInLineOrder) {
  const KindCase cases[] = {
      {"topic 3x4", BolumTuru::Konu, {3, 4}, 0},
      {"topic 7x8, all hidden boxes", BolumTuru::Konu, {7, 8}, 7},
      {"question 6x7, hidden boxes", BolumTuru::Soru, {6, 7}, 3},
      {"password", BolumTuru::Parola, {5, 6}, 2},
      {"maze", BolumTuru::Labirent, {7, 8}, 0},
  };
  for (const auto& c : cases) {
    BolumIstegi is;
    is.tur = c.tur;
    is.ebat = c.ebat;
    is.gizliSayi = c.gizli;
    is.gizliTahta = c.gizli > 0;
    is.gizliIzinli = c.gizli > 0;
    is.labirentUzunluk = 40;
    for (uint64_t tohum : {1u, 2u, 3u}) {
      const BolumSatiri b = Yap(is, tohum);
      ASSERT_EQ(b.tur, c.tur) << c.name;
      const std::string satir = SatirYaz(b);
      EXPECT_EQ(SatirOyna(*oturum_, satir), "") << c.name << ": " << satir;
      std::set<std::string> kelimeler;
      for (const auto& w : b.kelimeler) EXPECT_TRUE(kelimeler.insert(w.kelime).second) << w.kelime;
      if (c.tur == BolumTuru::Labirent) {
        int harf = 0;
        for (const auto& w : b.kelimeler) harf += static_cast<int>(w.yol.size());
        EXPECT_EQ(harf, 40);
      }
    }
  }
}

TEST_F(LevelKinds, PasswordTextsCarryTheirModeTitleAndWords) {
  BolumIstegi is;
  is.tur = BolumTuru::Parola;
  is.ebat = {4, 5};
  std::set<std::string> modlar;
  for (uint64_t tohum = 1; tohum < 30; ++tohum) {
    const BolumSatiri b = Yap(is, tohum);
    const auto p = Bol(b.konu, '<');
    ASSERT_EQ(p.size(), 3u) << b.konu;
    modlar.insert(p[0]);
    // Modes 1 and 3 show the text without its first character.
    EXPECT_EQ(p[2][0] == ' ', p[0] != "0") << b.konu;
    const std::string buyuk = BuyukHarfeDonustur(p[2], true);
    EXPECT_GE(b.kelimeler.size(), 3u);
    for (const auto& w : b.kelimeler) EXPECT_NE(buyuk.find(w.kelime), std::string::npos) << w.kelime;
    EXPECT_LE(b.x * b.y, 20);
  }
  EXPECT_EQ(modlar, (std::set<std::string>{"0", "1", "3"}));
}

TEST_F(LevelKinds, NeighboursKeysAreAvoidedAndWordsNeverNest) {
  BolumIstegi is;
  is.tur = BolumTuru::Konu;
  is.ebat = {5, 6};
  const BolumSatiri ilk = Yap(is, 7);
  Rastgele r(7);
  std::map<std::string, int> kullanim;
  BolumSatiri b;
  ASSERT_TRUE(BolumYap(*kaynak_, is, r, {KomsuAnahtari(ilk)}, kullanim, b));
  EXPECT_NE(b.konu, ilk.konu);  // the same seed would have given the same topic
  for (size_t i = 0; i < b.kelimeler.size(); ++i)
    for (size_t j = i + 1; j < b.kelimeler.size(); ++j) EXPECT_FALSE(IcIceMi(b.kelimeler[i].kelime, b.kelimeler[j].kelime));
  EXPECT_TRUE(IcIceMi("CAT", "SCATTER"));
  EXPECT_TRUE(IcIceMi("RAT", "TARTS"));  // backwards
  EXPECT_FALSE(IcIceMi("CAT", "DOG"));
}

TEST_F(LevelKinds, SameSeedSameLevelOtherSeedOtherLevel) {
  BolumIstegi is;
  is.tur = BolumTuru::Konu;
  is.ebat = {7, 8};
  is.gizliSayi = 4;
  is.gizliTahta = true;
  EXPECT_EQ(SatirYaz(Yap(is, 11)), SatirYaz(Yap(is, 11)));
  EXPECT_NE(SatirYaz(Yap(is, 11)), SatirYaz(Yap(is, 12)));
}

TEST_F(LevelKinds, TheProofRejectsTornLeftoverAndMisplacedLevels) {
  struct Bad {
    const char* name;
    const char* line;
    const char* reason;  // the start of the message
  };
  const Bad cases[] = {
      // LION leaves box 11 at the bottom of column 1 and box 19 high in column 2.
      {"torn", "x*34ANIMALS*BEAR03020100*LION08091018*WOLF11191716", "a word was torn apart before WOLF"},
      {"leftover", "x*34ANIMALS*BEAR03020100*LION11100908*WOLF191817", "word entry 3"},
      {"boxes left", "x*34ANIMALS*BEAR03020100*LION11100908*OWL191817", "boxes left after the last word"},
  };
  for (const auto& c : cases) {
    const std::string e = SatirOyna(*oturum_, c.line);
    EXPECT_EQ(e.rfind(c.reason, 0), 0u) << c.name << ": " << e;
  }
  EXPECT_EQ(SatirOyna(*oturum_, "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716"), "");
}

// A board that spells a slur along a path is made again; the opening board
// holds each word's letters where the level puts them.
TEST_F(LevelKinds, NoOpeningBoardSpellsASlur) {
  BolumIstegi is;
  is.tur = BolumTuru::Konu;
  is.ebat = {7, 8};
  for (uint64_t tohum = 1; tohum <= 30; ++tohum) {
    const BolumSatiri b = Yap(is, tohum);
    EXPECT_EQ(TahtadaKufur(AcilisTahtasi(b), b.x, b.y, kaynak_->kufur), "") << SatirYaz(b);
  }
  // With a list that bans a letter pair the level's words cannot avoid, no level is made.
  Kaynak k = *kaynak_;
  k.kufur = KufurOku("*E*\n*A*\n*O*\n", Dil::ENG);
  Rastgele r(3);
  std::map<std::string, int> kullanim;
  BolumSatiri b;
  EXPECT_FALSE(BolumYap(k, is, r, {}, kullanim, b));
  EXPECT_TRUE(kullanim.empty());  // a level that is not kept counts as no use
  BolumSatiri line;
  std::string err;
  ASSERT_TRUE(SatirOku("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716", line, err)) << err;
  const auto t = AcilisTahtasi(line);
  EXPECT_EQ(t[3] + t[2] + t[1] + t[0], "BEAR");
  EXPECT_EQ(TahtadaKufur(t, 3, 4, KufurOku("BAR\n", Dil::ENG)), "");   // B and A are not neighbours
  EXPECT_EQ(TahtadaKufur(t, 3, 4, KufurOku("BEAL\n", Dil::ENG)), "");
  EXPECT_EQ(TahtadaKufur(t, 3, 4, KufurOku("EARN\n", Dil::ENG)), "EARN");  // E A R then N of LION beside R
}

// The committed files keep the counts the game's completeness checks expect.
TEST(CommittedLevels, CountsAndLinesAreWhatTheGameExpects) {
  for (Dil d : {Dil::ENG, Dil::TUR}) {
    bool ok = true;
    const std::string dir = std::string(LR_SOURCE_DIR) + "/content/" + DilKodu(d);
    simdjson::dom::parser p1, p2;
    simdjson::dom::element lv, bn;
    ASSERT_FALSE(p1.parse(DosyaOku(dir + "/levels.json", ok)).get(lv));
    ASSERT_FALSE(p2.parse(DosyaOku(dir + "/bonus.json", ok)).get(bn));
    size_t toplam = 0;
    for (const char* ad : {"ilk", "ekN", "ekHLP"}) {
      simdjson::dom::array a;
      ASSERT_FALSE(lv[ad].get(a)) << ad;
      toplam += a.size();
      for (auto v : a) {
        std::string_view s;
        ASSERT_FALSE(v.get(s));
        BolumSatiri b;
        std::string err;
        ASSERT_TRUE(SatirOku(std::string(s), b, err)) << s << ": " << err;
      }
    }
    EXPECT_EQ(toplam, static_cast<size_t>(BolumSayisi(d)));
    simdjson::dom::array bonus;
    ASSERT_FALSE(bn["bolum"].get(bonus));
    EXPECT_GE(bonus.size(), static_cast<size_t>(BonusSayisi(d)) + 1);
  }
}

}  // namespace
}  // namespace lr::content
