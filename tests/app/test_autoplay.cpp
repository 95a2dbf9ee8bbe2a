// Autoplay through the real flow: from level 1 past the first rank-up in
// each edition, then the save holds the new level and coins.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "app/Otomatik.h"

namespace lr {
namespace {

TEST(Autoplay, PlaysPastTheFirstRankUpInEachEditionAndSaves) {
  for (const char* ed : {"ENG", "TUR"}) {
    test::Game g(ed);
    g.StartToMenu();
    OtomatikSonuc r = OtomatikOyna(*g.session, 22);
    ASSERT_TRUE(r.ok) << ed << ": " << r.error;
    EXPECT_EQ(r.levelsPlayed, 22) << ed;
    EXPECT_EQ(r.brokenLevels, 0) << ed;
    EXPECT_EQ(g.O().veri.Level(), 23) << ed;
    EXPECT_EQ(g.O().seviye, 2) << ed;
    EXPECT_GT(g.O().veri.Coins(), 100) << ed;  // the word dial paid
    const int coins = g.O().veri.Coins();
    auto bytes = files::ReadAll(g.SaveFile());
    ASSERT_TRUE(bytes) << ed;
    VeriCozumu c = VeriCoz(*bytes);
    ASSERT_EQ(c.durum, VeriDurumu::Tamam) << ed;
    EXPECT_EQ(c.veri.Level(), 23) << ed;
    EXPECT_EQ(c.veri.Coins(), coins) << ed;
  }
}

}  // namespace
}  // namespace lr
