// The level end as the player sees it: from its first moment a card says
// what the level earned (the drops it stored, the coins as they land), the
// hint button, its balloon and restart are put away, and they come back
// once the next level is played.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"

namespace lr::test {
namespace {

TEST(BolumSonuGoster, EarningsShowAtOnceAndSpentControlsGoUntilTheNextLevel) {
  Board b;
  b.StartToMenu();
  b.O().veri.bolum = Gizle(5);  // from level 3 on the level end waters the garden
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  b.O().veri.birikenDamla = 0;
  ASSERT_TRUE(b.H().Visible("btnIpucu"));
  ASSERT_TRUE(b.H().Visible("btnBasaAl"));
  const int jetonBasi = b.O().veri.Coins();
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.Trace({11, 10, 9, 8});
  b.Idle();
  b.Trace({19, 18, 17, 16});
  ASSERT_TRUE(b.H().RunUntil([&] { return b.O().oyunModu == OyunModu::BolumSonu; }, 40 * 10));
  const int damla = b.O().veri.birikenDamla;
  ASSERT_GT(damla, 0) << "the level stored no drops";
  b.H().RunFrames(2);
  const int jeton = b.O().veri.Coins() - jetonBasi;
  const std::string kazanc = (jeton > 0 ? "+" + std::to_string(jeton) + " coins   " : "") + "+" + std::to_string(damla) + " drops";
  // The watering runs for seconds before the level-end panel: the card is up now.
  EXPECT_FALSE(b.H().Visible("panelBolumSonu"));
  EXPECT_TRUE(b.H().Visible("goBolumKazanc"));
  EXPECT_EQ(b.H().Text("txBolumKazanc"), "LEVEL COMPLETE!\n" + kazanc);
  EXPECT_FALSE(b.H().Visible("btnIpucu"));
  EXPECT_FALSE(b.H().Visible("btnBasaAl"));
  EXPECT_FALSE(b.H().Visible("balon"));
  // The next level: the controls are back, the card is gone.
  ASSERT_TRUE(b.H().RunUntil([&] { return b.O().oyunModu == OyunModu::Oyunda && b.O().veri.Level() == 6; }, 40 * 30));
  b.H().RunFrames(2);
  EXPECT_FALSE(b.H().Visible("goBolumKazanc"));
  EXPECT_TRUE(b.H().Visible("btnIpucu"));
  EXPECT_TRUE(b.H().Visible("btnBasaAl"));
}

}  // namespace
}  // namespace lr::test
