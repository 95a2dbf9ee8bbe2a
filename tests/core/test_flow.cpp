// Falling and column shift, the automatic checks, the maze end, and the level
// flow through a rank-up.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"

namespace lr {
namespace {

using test::Board;
using Words = std::vector<std::string>;

TEST(Falling, BoxesAboveFallOnceForEveryBoxRemovedBelowThem) {
  Board b;
  // BE (boxes 00, 01) lies below the R and A of boxes 02 and 03.
  b.Open("x*34TEST*BE0001*RATS02031110*ARMY09081617*OX1819");
  // Trace BE: box 02 (two boxes above 00 and 01) must drop two rows.
  EXPECT_EQ(b.K(2).yeniY, 2);
  b.Trace({0, 1});
  b.Idle();
  EXPECT_EQ(b.K(2).yeniY, 0);
  EXPECT_EQ(b.K(3).yeniY, 1);
  EXPECT_FLOAT_EQ(b.O().kutu[2]->localPosition.y, 0.0f);
  EXPECT_TRUE(b.K(9).yeniY == 1);  // another column does not move
}

TEST(Falling, HiddenTopBoxEntersTheTopRowOnceAndScrewedBoxesNeverMove) {
  Board b;
  // 3 x 4 with hidden top boxes ("39"): box 56 waits above column 0.
  b.Open("x*39TEST*BEAR03020100*LION11100908*WOLF19181716*CAT565758");
  EXPECT_TRUE(b.O().gizliKutuVarMi);
  EXPECT_EQ(b.K(56).yeniY, 8);
  EXPECT_TRUE(b.O().goIsaretGK[0]->ActiveSelf());
  b.K(11).vidaliMi = true;  // a screwed box in column 1
  b.Trace({3, 2, 1, 0});
  b.Idle();
  // The four boxes of column 0 went; the hidden box came in and fell to row 0.
  EXPECT_TRUE(b.Shown(56));
  EXPECT_EQ(b.K(56).yeniY, 0);
  EXPECT_FALSE(b.O().goIsaretGK[0]->ActiveSelf());
  // Column 1 loses LION's lower boxes only through its own explosion; the
  // screwed box stays where it is even when the boxes below it go.
  b.O().SutunKaydir(1, 0);
  EXPECT_EQ(b.K(11).yeniY, 3);
  EXPECT_EQ(b.K(10).yeniY, 1);
}

TEST(NextWordCheck, ATornWordExplodesByItself) {
  Board b;
  // Exploding TOP takes column 1 out from under the O of ONE, tearing ONE:
  // box 11 falls to row 0 while its neighbour 19 stays in row 3.
  b.Open("x*34TEST*TOP100908*ONE111918*CATS03020100*XY1716");
  b.Trace({10, 9, 8});
  b.Idle();
  b.H().RunGameSeconds(3);
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"CATS", "XY"}));
  EXPECT_EQ(b.O().iYirtikKelimeSay, 1);
  EXPECT_EQ(b.O().iKaymaVarBlm, 11 + 100 * 1 + 4000000);
}

// The board's sequences belong to their level: a word still exploding when
// another level opens (a restart, the menu, the next level) explodes nothing
// of the new board, and its later steps (falling, the next-word check) do
// not run there either.
TEST(LevelTasks, AnExplosionUnderWayStopsWhenAnotherLevelOpens) {
  Board b;
  b.Open("x*34TEST*CATS03020100*TOP100908*ONE111918*XY1716");
  b.Trace({3, 2, 1, 0});
  ASSERT_EQ(b.O().oyunModu, OyunModu::KelimePatliyor);
  const std::string next = "x*34NEXT*BEAR03020100*LION11100908*WOLF19181716*OX1718";
  b.O().sTestBolum = next;
  b.O().BolumAc(b.O().veri.Level());
  b.Idle();
  b.H().RunGameSeconds(3);
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"BEAR", "LION", "WOLF", "OX"}));
  for (int n : {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}) EXPECT_TRUE(b.Shown(n)) << "box " << n;
  EXPECT_EQ(b.O().oyunModu, OyunModu::Oyunda);
}

TEST(NextWordCheck, ADiagonalStepCountsAsTorn) {
  Board b;
  // Exploding AT takes box 08 out from under the O of ONE: box 10 drops one
  // row and ends diagonally next to the N of box 18 (two grid units apart).
  b.Open("x*34TEST*AT0800*ONE101817*BIG030201");
  b.Trace({8, 0});
  b.Idle();
  b.H().RunGameSeconds(3);
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"BIG"}));
  EXPECT_EQ(b.O().iYirtikKelimeSay, 1);
}

TEST(AutomaticExplosion, ALaterWordTracedElsewhereWaitsUnlessItsOwnBoxesStillChain) {
  struct Case {
    const char* line;
    bool armed;
  } cases[] = {
      // DOG's own boxes 08 and 10 have a gap between them: it waits for later words.
      {"x*34PETS*CATS03020100*DOG081011*DOGS16171819", false},
      // Its own boxes 08, 09, 10 are side neighbours: it explodes by itself.
      {"x*34PETS*CATS03020100*DOG080910*DOGS16171819", true},
  };
  for (const auto& c : cases) {
    Board b;
    b.Open(c.line);
    b.Trace({16, 17, 18});  // D O G on the boxes of DOGS
    EXPECT_EQ(b.O().sOtoPatlaKelime, "DOG") << c.line;
    EXPECT_EQ(b.O().fOtoPatlat > 0, c.armed) << c.line;
    b.H().RunGameSeconds(3);
    b.Idle();
    EXPECT_EQ(b.Remaining().size(), c.armed ? 2u : 3u) << c.line;
    EXPECT_TRUE(b.Shown(16)) << c.line;  // the traced boxes stay
  }
}

TEST(Maze, TheMascotWalksThroughClearedCellsAndBoxesNeverFall) {
  Board b;
  std::string letters(54, 'Q');
  b.Open("x*78#L#" + letters + "*AB0102*CD0311");
  OyunYK& o = b.O();
  ASSERT_TRUE(o.labirentBolumMu);
  EXPECT_TRUE(o.goMaskot->ActiveSelf());
  ASSERT_EQ(o.maskotYol, (std::vector<int>{1, 2, 3, 11, 55}));
  b.Trace({1, 2});
  b.Idle();
  b.H().RunGameSeconds(1);
  // The mascot walked through the two cleared cells and waits at box 03.
  EXPECT_EQ(o.maskotYol, (std::vector<int>{3, 11, 55}));
  EXPECT_EQ(o.goMaskot->localPosition, o.kutu[2]->localPosition);
  EXPECT_TRUE(b.Shown(3));
  EXPECT_EQ(b.K(3).yeniY, 3);  // boxes never fall in a maze
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
}

TEST(Maze, EndsWhenTheMascotReachesTheLastCellWithTenCoins) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(3);
  // Up column 0 from box 01 to 07, then along the top row to box 47, next to 55.
  o.bolum.ilk[3] = "3*78#L#" + std::string(54, 'Q') + "*ABCDEFG01020304050607*HIJKL1523313947";
  b.H().Press("goPlayButon");
  b.Idle();
  ASSERT_TRUE(o.labirentBolumMu);
  const int coins = o.veri.Coins();
  b.Trace({1, 2, 3, 4, 5, 6, 7});
  b.Idle();
  b.Trace({15, 23, 31, 39, 47});
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 4; }, 40 * 60));
  EXPECT_EQ(o.veri.Coins(), coins + 10);
}

struct BadSnapshotCase {
  const char* name;
  std::string snapshot;
};

TEST(Snapshot, UnreadableDigitsOrStrayAsterisksNeverCrash) {
  std::string unreadable = std::string(189, '*');
  unreadable.replace(0, 3, "BXY");  // a shown box whose column and row are not digits
  const BadSnapshotCase cases[] = {{"unreadable digits", unreadable},
                                   {"asterisks everywhere", std::string(189, '*')}};
  for (const auto& c : cases) {
    Board b;
    b.StartToMenu();
    OyunYK& o = b.O();
    o.veri.kutuK = c.snapshot;
    o.veri.silKelime = "**BEAR***LION**";  // stray asterisks around found words
    o.sTestBolum = "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
    b.H().Press("goPlayButon");
    b.H().RunFrames(200);
    // Either the level restarted from scratch or the opening went back to the menu.
    EXPECT_TRUE(o.oyunModu == OyunModu::Menu || o.oyunModu == OyunModu::Oyunda) << c.name;
    EXPECT_TRUE(b.H().Visible("panelMenu") || !b.Remaining().empty()) << c.name;
  }
}

TEST(LevelFlow, FinishingLevel20RanksUpWithA100CoinRewardButARestartDoesNot) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(20);
  o.bolum.ilk[20] = "20*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  o.bolum.ilk[21] = "21*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  b.H().Press("goPlayButon");
  b.Idle();
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.Trace({11, 10, 9, 8});
  b.Idle();
  b.Trace({19, 18, 17, 16});
  // The level end, the celebration, and the opening of level 21.
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 21 && o.oyunModu == OyunModu::BolumDegisiyor; }, 40 * 30));
  EXPECT_TRUE(b.H().RunUntil([&] { return b.H().Visible("panelKutlama"); }, 40));
  ASSERT_TRUE(b.H().RunUntil([&] { return b.H().Visible("panelPopup") && !o.popupEfektMi; }, 40 * 60));
  EXPECT_EQ(o.seviye, 2);
  EXPECT_EQ(b.H().Text("txPopup"), "+100 COINS");
  EXPECT_EQ(b.P().GetInt("blmXsglm", 0), Gizle(21));
  const int before = o.veri.Coins();
  b.H().Press("popupButon");
  b.H().RunUntil([&] { return !o.UcanVarMi(true); }, 400);
  EXPECT_EQ(o.veri.Coins(), before + 100);
  // Restarting level 21 opens it again without a celebration.
  b.Idle();
  b.H().Press("btnBasaAl");
  b.H().RunFrames(20);
  EXPECT_EQ(o.veri.Level(), 21);
  EXPECT_NE(o.oyunModu, OyunModu::BolumDegisiyor);
  EXPECT_FALSE(b.H().Visible("panelKutlama"));
}

TEST(LevelFlow, RankDisplayAndDial) {
  struct Case {
    const char* ed;
    int level, rank;
    float bar;
    const char *lo, *hi;
  } cases[] = {{"TUR", 21, 2, 70, "20", "40"}, {"ENG", 21, 2, 35, "20", "60"}, {"ENG", 20, 1, 1400, "0", "20"},
               {"ENG", 2301, 16, 1400, "2301", "SONSUZ"}};
  for (const auto& c : cases) {
    Board b(c.ed);
    b.StartToMenu();
    b.O().veri.bolum = Gizle(c.level);
    b.O().UIGuncelle();
    EXPECT_EQ(b.O().seviye, c.rank) << c.ed << c.level;
    EXPECT_FLOAT_EQ(b.O().rtSeviyeIbre->rectSize.x, c.bar) << c.ed << c.level;
    EXPECT_EQ(b.H().Text("txIlkBlm"), c.lo);
    EXPECT_EQ(b.H().Text("txSonBlm"), c.hi);
  }
  EXPECT_FLOAT_EQ(KadranYuksekligi(100), 1350);
  EXPECT_FLOAT_EQ(KadranYuksekligi(5000), 19950);
  EXPECT_FLOAT_EQ(KadranYuksekligi(200000), 31200);
}

TEST(LevelFlow, BonusLevelsAvailableByLevel) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(56);
  o.UIGuncelle();
  EXPECT_EQ(o.iBonusBlmVar, 10);
  EXPECT_TRUE(o.goBonusButon->ActiveSelf());
  o.veri.bolum = Gizle(10);
  o.UIGuncelle();
  EXPECT_FALSE(o.goBonusButon->ActiveSelf());
}

}  // namespace
}  // namespace lr
