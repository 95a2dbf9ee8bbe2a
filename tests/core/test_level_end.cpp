// What a level end leaves behind: the save file on disk, the bonus counter,
// the last-letter ring, and the waits a player feels (the level-end speed-up
// and the maze's reward pause).
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "progress/VeriDosya.h"

namespace lr {
namespace {

using test::Board;

constexpr const char* kThreeWords = "ANIMALS*BEAR03020100*LION11100908*WOLF19181716";

std::string Line(int level) { return std::to_string(level) + "*34" + kThreeWords; }

void FinishThreeWords(Board& b) {
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.Trace({11, 10, 9, 8});
  b.Idle();
  b.Trace({19, 18, 17, 16});
}

// Level `level` of the level sequence holds `line` (and the next level a
// line of three words); Play has opened it.
OyunYK& PlayLevel(Board& b, int level, const std::string& line) {
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(level);
  o.bolum.ilk[static_cast<size_t>(level)] = line;
  o.bolum.ilk[static_cast<size_t>(level) + 1] = Line(level + 1);
  b.H().Press("goPlayButon");
  b.Idle();
  return o;
}

// The record as the save file on disk holds it now.
Veri OnDisk(Board& b) {
  const auto bytes = files::ReadAll(b.SaveFile());
  EXPECT_TRUE(bytes.has_value()) << "no save file";
  VeriCozumu c = VeriCoz(bytes.value_or(""));
  EXPECT_EQ(c.durum, VeriDurumu::Tamam) << c.hata;
  return c.veri;
}

TEST(LevelEnd, TheNextLevelAndCoinsWithoutAFlightAreOnDiskAtOnce) {
  Board b;
  OyunYK& o = PlayLevel(b, 5, Line(5));
  b.ExpectOpened(o.bolum.ilk[5]);
  FinishThreeWords(b);
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 6; }, 40 * 30));
  EXPECT_EQ(OnDisk(b).Level(), 6);
  EXPECT_EQ(OnDisk(b).Coins(), o.veri.Coins());
  // Coins given without the flying effect are written as they are given.
  const int coins = o.veri.Coins();
  o.JetonArttir(25, false);
  EXPECT_EQ(OnDisk(b).Coins(), coins + 25);
}

TEST(LevelEnd, ABonusLevelPlayedToItsEndMovesTheBonusCounterOn) {
  Board b;
  b.ayar.offline = false;  // bonus levels need a connection
  Veri v = test::VeriAt(30, 100);
  v.bonusBolum = 3;  // levels 1 and 2 would open the how-to-play panel
  b.WriteSave(v);
  b.StartToMenu();
  OyunYK& o = b.O();
  ASSERT_GT(o.iBonusBlmVar, 1);
  o.bonus.bolum.at(3) = Line(3);
  o.bonus.bolum.at(4) = Line(4);
  ASSERT_TRUE(b.H().Press("goBonusButon"));
  b.Idle();
  ASSERT_EQ(o.iOyunCesit, 4);
  b.ExpectOpened(o.bonus.bolum[3]);
  // Online, a pop-up offers to save the game to an account; the board takes
  // touches once it is closed, as in the window.
  if (b.H().Visible("panelPopup")) b.H().Press("goPopupKapatBtn");
  b.Idle();
  ASSERT_FALSE(b.H().Visible("panelPopup"));
  FinishThreeWords(b);
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.bonusBolum == 4; }, 40 * 30));
  EXPECT_EQ(o.veri.Level(), 30);  // the normal level stays
  EXPECT_TRUE(b.Idle());
  EXPECT_EQ(o.iOyunCesit, 4);  // the next bonus level opens
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
  EXPECT_EQ(b.Remaining().size(), 3u);
  EXPECT_EQ(OnDisk(b).bonusBolum, 4);
}

TEST(LevelEnd, TheLastLetterRingDoesNotComeBackWhenTheSameLevelReopens) {
  Board b;
  OyunYK& o = PlayLevel(b, 7, Line(7));
  EXPECT_TRUE(o.goSonHarfCemberi->ActiveSelf());
  ASSERT_TRUE(b.H().Press("btnBasaAl"));
  b.Idle();
  b.ExpectOpened(o.bolum.ilk[7]);
  EXPECT_FALSE(o.goSonHarfCemberi->ActiveSelf()) << "after a restart";
  b.H().Press("btnMenu");
  b.H().RunFrames(40);
  b.H().Press("goPlayButon");
  b.Idle();
  EXPECT_FALSE(o.goSonHarfCemberi->ActiveSelf()) << "after the menu";
}

TEST(LevelEnd, ThePanelSpeedsTheGameUpTo1Point8ForThreeSecondsThenBackTo1) {
  Board b;
  OyunYK& o = PlayLevel(b, 5, Line(5));
  FinishThreeWords(b);
  Engine& e = b.H().Eng();
  ASSERT_TRUE(b.H().RunUntil([&] { return e.timeScale > 1.5f; }, 40 * 30));
  EXPECT_FLOAT_EQ(e.timeScale, 1.8f);
  EXPECT_TRUE(b.H().Visible("panelBolumSonu"));
  // Three game seconds at 1.8, then the panel collapses within a fraction of a second.
  b.H().RunGameSeconds(2.9);
  EXPECT_FLOAT_EQ(e.timeScale, 1.8f);
  EXPECT_TRUE(b.H().Visible("panelBolumSonu"));
  EXPECT_NEAR(o.panelBolumSonu->localScale.y, 1.0f, 1e-4);
  EXPECT_TRUE(b.H().RunUntil([&] { return !b.H().Visible("panelBolumSonu"); }, 40));
  EXPECT_FLOAT_EQ(e.timeScale, 1.0f);
  EXPECT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 6; }, 10));
}

TEST(Maze, TheRewardPausesAfterTheWalkThenTheWholeBoardGoes) {
  Board b;
  OyunYK& o = PlayLevel(b, 3, "3*78#L#" + std::string(54, 'Q') + "*ABCDEFG01020304050607*HIJKL1523313947");
  ASSERT_TRUE(o.labirentBolumMu);
  b.Trace({1, 2, 3, 4, 5, 6, 7});
  b.Idle();
  b.Trace({15, 23, 31, 39, 47});
  // The walk ends on the last cell; the reward background waits 0.7 s, the
  // whole board explodes 1.8 s after the coins set off.
  ASSERT_TRUE(b.H().RunUntil([&] { return o.maskotYol.empty(); }, 40 * 30));
  Engine& e = b.H().Eng();
  const double walked = e.GameTime();
  ASSERT_TRUE(b.H().RunUntil([&] { return !o.goMaskot->ActiveSelf(); }, 40 * 5));
  EXPECT_NEAR(e.GameTime() - walked, 0.7, 0.06);
  const double rewarded = e.GameTime();
  ASSERT_TRUE(b.H().RunUntil([&] { return o.oyunModu == OyunModu::BolumSonu; }, 40 * 5));
  // 1.8 s, and once 0.2 s more when coins are still flying.
  const double pause = e.GameTime() - rewarded;
  EXPECT_TRUE(std::abs(pause - 1.8) < 0.06 || std::abs(pause - 2.0) < 0.06) << pause;
}

}  // namespace
}  // namespace lr
