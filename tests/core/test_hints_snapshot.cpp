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

// A press of the hint button is answered at once: within 100 ms the box the
// hint goes to lights up, before the spark has flown there.
TEST(Hints, ThePressLightsTheHintsBoxAtOnce) {
  Board b;
  b.Open("x*34ANIMALS*HORSE0302010008*GOAT19181716*OWL111009");
  OyunYK& o = b.O();
  ASSERT_TRUE(b.H().Press("btnIpucu"));
  b.H().RunFrames(3);  // 75 ms at 40 frames a second
  EXPECT_EQ(o.ipucuHarfSay, 0) << "the spark still flies there first";
  ASSERT_GT(o.patlama.size(), 15u);
  EXPECT_TRUE(o.patlama[15]->Particles().IsPlaying());
  const Vec3 at = o.patlama[15]->WorldPosition(), box = o.goKutuHarf[3]->WorldPosition();
  EXPECT_NEAR(at.x, box.x, 0.01f);
  EXPECT_NEAR(at.y, box.y, 0.01f);
}

// The first, second and fifth levels offer USE HINT after a found word, but
// not right after it: once the player has paused (traced nothing, used no
// hint) as long as the hint button waits before it shakes.
TEST(Hints, UseHintIsOfferedOnlyOnceThePlayerPauses) {
  for (int level : {1, 2, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Board b;
    b.StartToMenu();
    OyunYK& o = b.O();
    o.veri.bolum = Gizle(level);
    o.bolum.ilk[level] = std::to_string(level) + "*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
    b.H().Press("goPlayButon");
    b.Idle();
    if (b.H().Visible("panelNasilOynanir")) b.H().Press("btnNasilKapat");
    b.Idle();
    b.Trace({3, 2, 1, 0});
    b.Idle();
    b.H().RunGameSeconds(1);
    EXPECT_FALSE(b.H().Visible("balon") && b.H().Text("balonTx") == o.sYaz[12]) << "right after the found word";
    Hint(b);  // a hint used meanwhile starts the wait again
    b.H().RunGameSeconds(4);
    EXPECT_FALSE(b.H().Visible("balon") && b.H().Text("balonTx") == o.sYaz[12]) << "right after a hint";
    EXPECT_TRUE(b.H().RunUntil([&] { return b.H().Visible("balon") && b.H().Text("balonTx") == o.sYaz[12]; }, 40 * 10))
        << "the pause";
  }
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

// A level line of `height` 8 that fills `columns` columns with four-letter
// words, each column's lower word first (rows 3..0), then its upper one (rows 7..4).
std::string EightRows(int columns, const Words& words) {
  std::string line = "7*" + std::to_string(columns) + "8ANIMALS";
  auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
  for (size_t w = 0; w < words.size(); ++w) {
    const int column = static_cast<int>(w / 2), top = w % 2 ? 7 : 3;
    line += "*" + words[w];
    for (int r = top; r > top - 4; --r) line += two(column * 8 + r);
  }
  return line;
}

TEST(Snapshot, AHalfPlayedLevelSurvivesARestartOfTheApp) {
  const Words three = {"BEAR", "LION", "WOLF", "DEER", "GOAT", "MOLE"};
  Words seven = three;
  for (const char* w : {"HARE", "LAMB", "MULE", "NEWT", "ORCA", "PUMA", "SEAL", "TOAD"}) seven.push_back(w);
  struct Case {
    std::string line;
    std::initializer_list<int> second;  // the second word's boxes after the first has gone
    int top;                            // a box of the top row that nothing moved
    size_t left;                        // words left after the second word
  } cases[] = {
      {"7*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716", {11, 10, 9, 8}, 19, 1},
      // Eight rows: LION falls four rows to the bottom; column 1 stays in rows 7..0.
      {EightRows(3, three), {7, 6, 5, 4}, 15, 4},
      {EightRows(7, seven), {7, 6, 5, 4}, 55, 12},
  };
  for (const auto& c : cases) {
    Board b;
    b.StartToMenu();
    b.O().veri.bolum = Gizle(7);
    b.O().bolum.ilk[7] = c.line;
    b.H().Press("goPlayButon");
    b.Idle();
    b.ExpectOpened(c.line);
    b.Trace({3, 2, 1, 0});
    b.Idle();
    // The last-letter circle paid its coins; the hint button waits for them.
    b.H().RunUntil([&] { return !b.O().UcanVarMi(false); }, 400);
    EXPECT_EQ(b.O().veri.Coins(), 105) << c.line;
    Hint(b);
    ASSERT_EQ(b.O().ipucuHarfSay, 1) << c.line;
    const int fallenRow = b.K(*c.second.begin()).yeniY;
    b.Close();
    // The shipped content holds another line at level 7; the saved board of
    // that level is kept only if it fits, so reopen on the same line.
    b.Make();
    b.session->Boot();
    b.session->MenuyeKadar();
    EXPECT_EQ(b.P().GetInt("ihs0", 0), 1) << c.line;
    b.O().bolum.ilk[7] = c.line;
    b.H().Press("goPlayButon");
    b.Idle();
    EXPECT_EQ(b.Remaining().size(), c.left + 1) << c.line;
    EXPECT_FALSE(b.Shown(3)) << c.line;
    EXPECT_TRUE(b.Shown(*c.second.begin())) << c.line;
    EXPECT_EQ(b.K(*c.second.begin()).yeniY, fallenRow) << c.line;
    EXPECT_TRUE(b.Shown(c.top)) << c.line;
    EXPECT_EQ(b.K(c.top).yeniY, b.O().ebatY - 1) << c.line;
    EXPECT_EQ(b.O().ipucuHarfSay, 1) << c.line;
    b.Trace(c.second);
    b.Idle();
    EXPECT_EQ(b.Remaining().size(), c.left) << c.line;
  }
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
