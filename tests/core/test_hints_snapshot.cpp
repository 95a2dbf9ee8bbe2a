// Hints bought with the hint button and the board snapshot that carries a
// half-played level over a restart of the app.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "core/Utf8.h"

namespace lr {
namespace {

using test::Board;
using Words = std::vector<std::string>;

constexpr const char* kLevel = "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";

// Presses the hint button and lets the flying hint arrive.
void Hint(Board& b) {
  ASSERT_TRUE(b.H().Press("btnIpucu"));
  b.H().RunUntil([&] { return !b.O().goUcanIpucu->ActiveSelf(); }, 400);
}

TEST(Hints, EachHintCostsTenCoinsAndAFullHintExplodesTheWord) {
  Board b;
  b.Open("x*34ANIMALS*HORSE0302010008*GOAT19181716*OWL111009");
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(5);
  Hint(b);
  EXPECT_EQ(o.ipucuHarfSay, 1);
  ASSERT_EQ(o.ipucuCizgi->Line().points.size(), 2u);
  EXPECT_EQ(o.ipucuCizgi->Line().points[0], o.ipucuCizgi->Line().points[1]);  // a dot on the first box
  EXPECT_EQ(o.veri.Coins(), 90);
  EXPECT_EQ(b.P().GetInt("ihs0", 0), 1);
  Hint(b);
  EXPECT_EQ(o.ipucuCizgi->Line().points.size(), 2u);
  EXPECT_NE(o.ipucuCizgi->Line().points[0], o.ipucuCizgi->Line().points[1]);
  Hint(b);
  Hint(b);
  EXPECT_EQ(b.Remaining().size(), 3u);
  Hint(b);  // the fifth of five letters
  EXPECT_EQ(o.veri.Coins(), 50);
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"GOAT", "OWL"}));
  EXPECT_EQ(o.ipucuHarfSay, 0);
}

TEST(Hints, TooFewCoinsOpenTheCoinPanel) {
  for (int coins : {10, 9}) {
    Board b;
    b.Open(kLevel);
    b.O().veri.jeton = Gizle(coins);
    b.H().Press("btnIpucu");
    b.H().RunFrames(40);
    EXPECT_EQ(b.O().ipucuHarfSay, coins >= 10 ? 1 : 0) << coins;
    EXPECT_EQ(b.H().Visible("panelMarket"), coins < 10) << coins;
  }
}

TEST(Snapshot, OneWordFoundLeavesItsBoxesOutOf189Characters) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  b.Trace({3, 2, 1, 0});
  b.Idle();
  const std::string& s = b.O().veri.kutuK;
  ASSERT_EQ(utf8::HarfSay(s), 189u);
  int shown = 0;
  for (size_t i = 0; i < s.size(); i += 3) shown += s[i] != '*';
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(s.substr(0, 3), "*--");
  EXPECT_EQ(s.substr(8 * 3, 3), "N10");  // box 08 keeps its letter, column 1, row 0
  EXPECT_EQ(b.O().veri.silKelime, "**BEAR*");
}

TEST(Snapshot, AHalfPlayedLevelSurvivesARestartOfTheApp) {
  Board b;
  b.StartToMenu();
  b.O().veri.bolum = Gizle(7);
  b.O().bolum.ilk[7] = "7*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  b.H().Press("goPlayButon");
  b.Idle();
  b.Trace({3, 2, 1, 0});
  b.Idle();
  // The last-letter circle paid its coins; the hint button waits for them.
  b.H().RunUntil([&] { return !b.O().UcanVarMi(false); }, 400);
  EXPECT_EQ(b.O().veri.Coins(), 105);
  Hint(b);
  ASSERT_EQ(b.O().ipucuHarfSay, 1);
  b.Close();
  // The shipped content holds another line at level 7; the saved board of
  // that level is kept only if it fits, so reopen on the same line.
  b.Make();
  b.session->Boot();
  b.session->MenuyeKadar();
  EXPECT_EQ(b.P().GetInt("ihs0", 0), 1);
  b.O().bolum.ilk[7] = "7*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  b.H().Press("goPlayButon");
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"LION", "WOLF"}));
  EXPECT_FALSE(b.Shown(3));
  EXPECT_TRUE(b.Shown(11));
  EXPECT_EQ(b.O().ipucuHarfSay, 1);
  b.Trace({11, 10, 9, 8});
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"WOLF"}));
}

TEST(Snapshot, WrongLengthsAreIgnoredAndTheBoardIsBuiltFresh) {
  for (size_t len : {188u, 190u}) {
    Board b;
    b.StartToMenu();
    b.O().veri.kutuK = std::string(len, '*');
    b.O().veri.silKelime = "*BEAR*";
    b.O().sTestBolum = "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
    b.H().Press("goPlayButon");
    b.Idle();
    // A fresh board without the words already found, and no snapshot kept.
    EXPECT_EQ(b.Remaining(), (Words{"LION", "WOLF"})) << len;
    EXPECT_TRUE(b.Shown(11)) << len;
    EXPECT_EQ(b.O().kutuKaydi, "") << len;
  }
}

}  // namespace
}  // namespace lr
