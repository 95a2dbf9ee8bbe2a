// The content records, the loading chain's error lines and level lines by
// level number.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"

namespace lr {
namespace {

using test::Game;

TEST(LevelLines, ByNumberAcrossTheListsOfEachEdition) {
  Game g("TUR");
  g.Make();
  OyunYK& o = g.O();
  for (int i = 0; i < 10; ++i) o.bolum.ilk.push_back("I" + std::to_string(i));
  for (int i = 0; i < 6; ++i) o.bolum.ekN.push_back("N" + std::to_string(i) + "|note");
  o.bolum.ekHLP = {"H0", "H1"};
  o.bonus.bolum = {"B0", "B1|x"};
  struct Case {
    const char* dil;
    int level;
    bool bonus;
    const char* line;
  } cases[] = {
      {"TUR", 9, false, "I9"},   {"TUR", 10, false, "N0"},  // b = 1: the first level after the list
      {"TUR", 11, false, "H0"},  {"TUR", 12, false, "N1"},  {"TUR", 13, false, "H1"},
      {"TUR", 15, false, "H0"},                             // b = 6: ekHLP[2] wraps to ekHLP[0]
      {"ENG", 15, false, "N4"},                             // b = 6 in three-to-one order
      {"ENG", 13, false, "H0"},  {"ENG", 17, false, "H1"},  {"ENG", 10, false, "N0"},
      {"ENG", 30, false, "N3"},                             // b = 21: ekN[15] wraps to ekN[3]
      {"TUR", 1, true, "B1"},    {"TUR", 2, true, ""},      {"TUR", -1, true, ""},
  };
  for (const auto& c : cases) {
    o.sDil = c.dil;
    EXPECT_EQ(o.bolumText(c.level, c.bonus), c.line) << c.dil << " " << c.level;
  }
  o.bolum.ekHLP.clear();
  o.sDil = "TUR";
  EXPECT_THROW(o.bolumText(11, false), std::out_of_range);
}

struct LoadCase {
  const char* name;
  size_t asset;  // index in txAssetler (English edition: 0 questions, 1 dictionary, 2 levels, 3 bonus)
  const char* text;
  const char* line;  // the one line it adds to the error label
};

TEST(Loading, EachFileFailsOnItsOwnAndTheChainGoesOn) {
  const LoadCase cases[] = {
      {"levels not JSON", 2, "{\"ilk\": [", "* Levels: Error\n"},
      {"dictionary missing", 1, "", "* Dictionary: Error\n"},
      {"dictionary member of another type", 1, R"({"veri03": "CAT"})", "* Dictionary: Error\n"},
      {"questions not an object", 0, "[1, 2]", "* Questions: Error\n"},
      {"bonus list of numbers", 3, R"({"bolum": [1, 2]})", "* Extra Levels: Error\n"},
  };
  for (const auto& c : cases) {
    Game g;
    Veri v = test::VeriAt(12, 100);
    v.kutuBonusBlm = "snapshot";
    v.silKelimeBonusBlm = "*WORD*";
    g.WriteSave(v);
    g.Make();
    g.P().SetInt("blmXsglm", Gizle(12));
    g.P().SetInt("duzeltme", 61);
    g.O().txAssetler[c.asset].text = c.text;
    g.session->Boot();
    g.H().RunFrames(1);
    const OyunYK& o = g.O();
    EXPECT_EQ(g.ErrorLabel(), c.line) << c.name;
    // The other three files still loaded.
    EXPECT_EQ(o.bolum.Toplam() == 2652, c.asset != 2) << c.name;
    EXPECT_EQ(o.sozluk.KelimeSayisi() > 0, c.asset != 1) << c.name;
    EXPECT_EQ(o.soru.liste.size() >= 5000, c.asset != 0) << c.name;
    EXPECT_EQ(o.bonus.bolum.size() >= 110, c.asset != 3) << c.name;
    // Only a failed bonus file clears the bonus-level state of the save.
    EXPECT_EQ(o.veri.kutuBonusBlm.empty(), c.asset == 3) << c.name;
    EXPECT_NEAR(o.fYuklendi, 75, 0.5) << c.name;  // the chain ended at 75, one frame ago
    // The game still reaches its menu.
    g.session->MenuyeKadar();
    EXPECT_FALSE(g.H().Visible("goYukleniyor")) << c.name;
  }
}

TEST(Loading, RecordsFillByMemberNameAndKeepWhatIsMissing) {
  Bolum b;
  b.ekN = {"old"};
  ASSERT_TRUE(IcerikOku(R"({"ilk": ["a", "b"], "other": {"x": [1]}, "ekHLP": []})", b));
  EXPECT_EQ(b.ilk, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(b.ekN.empty());  // a read makes a new record: members not in the text are empty
  Sozluk s;
  ASSERT_TRUE(IcerikOku(R"({"veri03": ["KAR"], "veri15": ["ABCDEFGHIJKLMNO"]})", s));
  EXPECT_EQ(s.Liste(3), (std::vector<std::string>{"KAR"}));
  EXPECT_EQ(s.Liste(15).size(), 1u);
  // A failed read leaves the record as it was.
  Soru q;
  q.liste = {"keep"};
  std::string err;
  EXPECT_FALSE(IcerikOku(R"({"liste": ["a", 3]})", q, &err));
  EXPECT_EQ(q.liste, (std::vector<std::string>{"keep"}));
  EXPECT_NE(err.find("liste"), std::string::npos);
}

}  // namespace
}  // namespace lr
