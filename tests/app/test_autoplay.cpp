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

namespace lr {
namespace {

// A save written by another content build: found words the shipped maze
// level does not hold and an empty board snapshot. The level opens fresh
// and plays to its end.
TEST(Autoplay, AMazeRecordOfAnotherContentBuildOpensTheLevelFresh) {
  struct Case {
    const char* ed;
    int level;
    const char* found;
  };
  for (Case c : {Case{"ENG", 210, "*MARZIPAN*PEG*"}, Case{"TUR", 360, "*KALEM*DUA*"}}) {
    test::Game g(c.ed);
    g.ayar.offline = true;
    Veri v = test::VeriAt(c.level, 300);
    v.silKelime = c.found;
    std::string bos;
    for (int b = 0; b < 63; ++b) bos += "*00";
    v.kutuK = bos;
    g.WriteSave(v);
    g.Make();
    g.P().SetInt("duzeltme", 9999);  // not a new build's first run: the snapshot is kept
    g.session->Boot();
    g.session->MenuyeKadar();
    ASSERT_EQ(g.O().veri.kutuK, bos) << c.ed;
    OtomatikSonuc r = OtomatikOyna(*g.session, 1);
    ASSERT_TRUE(r.ok) << c.ed << ": " << r.error;
    EXPECT_EQ(g.O().veri.Level(), c.level + 1) << c.ed;
  }
}

}  // namespace
}  // namespace lr
