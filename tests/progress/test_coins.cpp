// Coins that fly to the counter, the word gauge's payout, and the balloons.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"

namespace lr {
namespace {

using test::Board;

// Adds ActiveSelf() as 0 or 1, so this is the number of coins active at this moment. Coins that
// have already landed have to be added by the caller.
int Flying(OyunYK& o) {
  int n = 0;
  for (SceneObject* j : o.ucanJeton) n += j->ActiveSelf();
  return n;
}

TEST(Coins, FlightsPayWhatLandsWithTheMultiplierOfTheirSize) {
  // The balance grows by coins times a whole multiplier, and the remainder is dropped: 38 sends 10
  // coins worth 3 each and pays 30, while 25 sends 5 coins worth 5 each. An amount of 4 sends no
  // coin and pays nothing.
  struct Case {
    int amount, coinsInTheAir, paid;
  } cases[] = {{4, 0, 0}, {5, 5, 5}, {25, 5, 25}, {38, 10, 30}, {50, 10, 50}};
  for (const auto& c : cases) {
    Board b;
    b.StartToMenu();
    OyunYK& o = b.O();
    const int before = o.veri.Coins();
    o.JetonArttir(c.amount, true);
    b.H().RunFrames(40);  // every 0.07 s one more coin leaves
    // Some coins may have landed by now, so the balance gained is divided by the multiplier to
    // turn it back into coins. The max keeps the divisor at 1 or more when no flight has set a
    // multiplier.
    EXPECT_EQ(Flying(o) + (o.veri.Coins() - before) / std::max(1, o.iJetonEfektCarpan), c.coinsInTheAir) << c.amount;
    b.H().RunUntil([&] { return !o.UcanVarMi(false); }, 40 * 20);
    EXPECT_EQ(o.veri.Coins() - before, c.paid) << c.amount;
    EXPECT_EQ(b.H().Text("txJetonMenu"), std::to_string(before + c.paid));
  }
}

TEST(Coins, WatchAndEarnAmountFollowsTheCount) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  // The field takes the Gizle form of the count, not the plain number. The label refresh then
  // works out the offer: 195 coins give 15, 200 give 10.
  o.veri.jeton = Gizle(195);
  o.JetonYaziGuncelle();
  EXPECT_EQ(o.iIzleKazan, 15);
  EXPECT_EQ(b.H().Text("txIzleKazan"), "x15");
  o.veri.jeton = Gizle(200);
  o.JetonYaziGuncelle();
  EXPECT_EQ(b.H().Text("txMarketIzleKazan"), "x10");
}

TEST(WordGauge, PaysTwentyCoinsAtTwoHundredPointsButNotUnderAPopup) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  o.veri.ibreW = 199;
  o.PopupGoster(0, "T", "text", "OK", false);
  b.H().RunFrames(20);
  o.KelimeIbresiGuncelle(1, false);
  EXPECT_EQ(o.veri.ibreW, 200);  // held until a point arrives with no pop-up
  EXPECT_EQ(Flying(o), 0);
  o.PopupButon(false);
  b.H().RunFrames(30);
  const int before = o.veri.Coins();
  // The held 200 becomes 201, the payout takes 200 off and 1 point stays, so the needle fill is
  // 1/200 = 0.005.
  o.KelimeIbresiGuncelle(1, false);
  EXPECT_EQ(o.veri.ibreW, 1);
  EXPECT_EQ(o.veri.ibreWgeri, 1);
  EXPECT_FLOAT_EQ(o.imIbre->Image().fill, 0.005f);
  b.H().RunUntil([&] { return !o.UcanVarMi(false); }, 40 * 20);
  EXPECT_EQ(o.veri.Coins() - before, 20);
}

TEST(WordGauge, PaysAtExactlyTwoHundredPoints) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  o.veri.ibreW = 198;
  const int before = o.veri.Coins();
  o.KelimeIbresiGuncelle(1, false);
  EXPECT_EQ(o.veri.ibreW, 199);  // one short: nothing yet
  EXPECT_EQ(Flying(o), 0);
  o.KelimeIbresiGuncelle(1, false);
  EXPECT_EQ(o.veri.ibreW, 0);
  EXPECT_GT(Flying(o), 0);
  b.H().RunUntil([&] { return !o.UcanVarMi(false); }, 40 * 20);
  EXPECT_EQ(o.veri.Coins() - before, 20);
}

TEST(Balloons, SmallBalloonWaitsForTheExtraBalloonAndFadesAway) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  o.BalonMesaj(6, 2, "EXTRA TEXT");
  b.H().RunFrames(2);
  EXPECT_TRUE(o.goExtraBalon->ActiveSelf());
  // This request is sent again further down, once the extra balloon has gone, and then it does
  // show.
  o.BalonMesaj(2, 3, "SMALL");
  EXPECT_FALSE(o.balon->ActiveSelf());  // not shown at all while the extra balloon is up
  b.H().RunGameSeconds(4);
  EXPECT_FALSE(o.goExtraBalon->ActiveSelf());
  o.BalonMesaj(2, 1, "SMALL");
  EXPECT_TRUE(o.balon->ActiveSelf());
  EXPECT_EQ(o.balonTx->Text().text, "SMALL");
  b.H().RunGameSeconds(1.1);
  EXPECT_FALSE(o.balon->ActiveSelf());
}

}  // namespace
}  // namespace lr
