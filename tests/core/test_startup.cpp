// The game manager's creation and start steps, its fixed step and the
// loading bar, seen through the headless backend.
#include <gtest/gtest.h>

#include <regex>

#include "../support/GameFixture.h"
#include "engine/Log.h"

namespace lr {
namespace {

using test::Game;

TEST(Startup, ReachesTheMenuWithTheLoadingPanelClosed) {
  for (const char* ed : {"ENG", "TUR"}) {
    Game g(ed);
    g.StartToMenu();
    EXPECT_FALSE(g.H().Visible("goYukleniyor")) << ed;
    EXPECT_TRUE(g.H().Visible("panelMenu")) << ed;
    EXPECT_FALSE(g.H().Visible("panelOyun")) << ed;
    EXPECT_EQ(g.O().oyunModu, OyunModu::Menu);
    EXPECT_GT(g.O().fYuklendi, 100);
    EXPECT_EQ(g.O().bolum.Toplam(), std::string(ed) == "TUR" ? 4363u : 2652u);
    EXPECT_EQ(g.H().Text("txSurumYazi"), std::string(ed) == "TUR" ? "SÜRÜM 2.20" : "VERSION 1.58");
    EXPECT_EQ(g.O().sYaz.size(), 57u);
    EXPECT_EQ(g.O().sYaz[0], std::string(ed) == "TUR" ? "HARF YAĞMURU" : "LETTER RAIN");
  }
}

TEST(Startup, CreationStepShowsTheLoadingTextAndStartStepSetsTheScreen) {
  Game g("TUR");
  g.Make();
  g.O().engine->GetScreen().width = 1440;
  g.O().engine->GetScreen().height = 2960;
  g.session->Boot();
  // Written before the save is read, while the bar still stands at 1.
  EXPECT_EQ(g.H().Text("txYukleniyor"), "HARF YAĞMURU\n\nYÜKLENİYOR\n%1");
  g.H().RunFrames(1);
  EXPECT_EQ(g.O().engine->GetScreen().width, 1080);
  EXPECT_EQ(g.O().engine->GetScreen().height, 2220);
  EXPECT_TRUE(g.O().engine->GetScreen().neverSleep);
  EXPECT_EQ(g.O().engine->GetScreen().targetFrameRate, 40);
  EXPECT_EQ(g.O().fEkranOran, 2);
  EXPECT_EQ(g.O().seviyeIsim[8], "ÜSTÜN ZEKÂ");
  EXPECT_EQ(g.O().seviyeGecis[5], 170);
  EXPECT_EQ(g.O().seviyeKutuBilgi[19], "Kutu Sayısı 7 x 8");
}

struct PlayerNumberCase {
  const char* recorded;  // player number in the save record
  const char* stored;    // "hyoynn", nullptr: not set
  const char* expected;  // nullptr: a newly made number
};

TEST(Startup, PlayerNumber) {
  const PlayerNumberCase cases[] = {
      {"ABC-123-456", "XYZ-999-999", "ABC-123-456"},  // the record's own number stays
      {"", "not-pattern", "not-pattern"},             // an 11-character stored number is taken as it is
      {"ABC-123-45", "-", nullptr},                   // 10 characters: a new one
      {"", "short", nullptr},
  };
  for (const auto& c : cases) {
    Game g;
    Veri v = test::VeriAt(5, 100);
    v.oyuncuNo = c.recorded;
    g.WriteSave(v);
    g.Make();
    if (c.stored) g.P().SetString("hyoynn", c.stored);
    g.session->Boot();
    g.H().RunFrames(1);
    const std::string no = g.O().veri.oyuncuNo;
    if (c.expected) {
      EXPECT_EQ(no, c.expected);
    } else {
      // Day 23, second 05 of the fixed clock: "2305" without its first digit.
      EXPECT_TRUE(std::regex_match(no, std::regex("[QWERTYUPASDFGHJKLZCVBNM0-9]{3}-305-[0-9]{3}"))) << no;
      int tail = std::stoi(no.substr(8));
      EXPECT_GE(tail, 100);
      EXPECT_LE(tail, 998);
      EXPECT_EQ(g.P().GetString("hyoynn", ""), no);
    }
    EXPECT_EQ(g.H().Text("txOyuncuNo"), no);
  }
}

TEST(Startup, FirstRunOfANewBuildClearsTheBoardRecordsOnce) {
  for (int stored : {61, 60}) {
    Game g;
    Veri v = test::VeriAt(5, 100);
    v.kutuK = std::string(189, '*');
    v.silKelime = "*BEAR*";
    g.WriteSave(v);
    g.Make();
    g.P().SetInt("duzeltme", stored);
    g.P().SetInt("kaSor", 1);
    g.P().SetInt("bildrm", 1);
    g.session->Boot();
    g.H().RunFrames(1);
    const bool cleared = stored < 61;
    EXPECT_EQ(g.O().veri.kutuK.empty(), cleared) << stored;
    EXPECT_EQ(g.O().veri.silKelime, cleared ? "*" : "*BEAR*");
    EXPECT_EQ(g.O().kutuKaydi, g.O().veri.kutuK);
    EXPECT_EQ(g.P().GetInt("duzeltme", 0), 61);
    EXPECT_EQ(g.P().GetInt("bildrm", 9), cleared ? 0 : 1);
  }
}

TEST(Startup, PlayedMinutesCountFromLevelThreeUpToTheCap) {
  struct Case {
    int level;
    int dakika;
    int after;  // minutes after 61 seconds of play
  } cases[] = {{2, 0, 0}, {3, 0, 1}, {3, 1999999999, 2000000000}, {3, 2000000000, 2000000000}};
  for (const auto& c : cases) {
    Game g;
    Veri v = test::VeriAt(c.level, 100);
    v.dakika = c.dakika;
    g.WriteSave(v);
    g.Make();
    g.P().SetInt("blmXsglm", Gizle(c.level));  // keeps the record from being replaced by backups
    g.session->Boot();
    g.H().RunGameSeconds(61);
    EXPECT_EQ(g.O().veri.dakika, c.after) << c.level << " " << c.dakika;
  }
}

int ChainRuns() {
  int n = 0;
  for (const auto& l : RecentLog()) n += l == "SözlükOku";
  return n;
}

TEST(Startup, SecondLoadingPassRunsOnceAndOnlyWhenSomethingIsMissing) {
  {
    Game g;
    ClearRecentLog();
    g.StartToMenu();
    EXPECT_EQ(ChainRuns(), 1);
    EXPECT_TRUE(g.O().ikinciYuklemeYapildiMi);
  }
  {
    // One level too few: the whole chain is read again once, not on every
    // step that finds the bar between 84 and 87.
    Game g;
    g.Make();
    g.O().txAssetler[2].text = R"({"ilk":["0*34A*CAT000102*DOG080910"]})";
    ClearRecentLog();
    g.session->Boot();
    g.session->MenuyeKadar();
    EXPECT_EQ(ChainRuns(), 2);
    EXPECT_FALSE(g.O().BolumlerTamamMi());
  }
}

TEST(Startup, SaveGameQuestionAppearsOnceAndNeverWithARegisteredEmail) {
  struct Case {
    bool online;
    const char* email;
    bool shown;
  } cases[] = {{true, "", true}, {true, "a@b.c", false}, {true, "a@bc", true}, {false, "", false}};
  for (const auto& c : cases) {
    Game g;
    g.ayar.offline = !c.online;
    g.Make();
    g.P().SetString("kaEMail", c.email);
    g.session->Boot();
    g.session->MenuyeKadar();
    g.H().RunFrames(30);
    EXPECT_EQ(g.H().Visible("panelPopup"), c.shown) << c.email;
    if (c.shown) {
      EXPECT_EQ(g.H().Text("txPopupBaslik"), "SAVE GAME");
      EXPECT_EQ(g.H().Text("txPopupButon"), "SAVE");
      EXPECT_EQ(g.P().GetInt("kaSor", 0), 1);
      EXPECT_TRUE(g.O().bilgiEkraniMi);
    }
  }
  // Shown once: the next start with the same preferences stays quiet.
  Game g;
  g.StartToMenu();
  g.H().RunFrames(30);
  ASSERT_TRUE(g.H().Visible("panelPopup"));
  g.Close();
  g.StartToMenu();
  g.H().RunFrames(30);
  EXPECT_FALSE(g.H().Visible("panelPopup"));
}

TEST(Startup, PopupCloseButtonAndBackgroundRules) {
  Game g;
  g.StartToMenu();
  g.H().RunFrames(30);
  ASSERT_TRUE(g.H().Visible("panelPopup"));
  // The background does not close a pop-up that has a close button.
  g.O().PopupButon(true);
  g.H().RunFrames(30);
  EXPECT_TRUE(g.H().Visible("panelPopup"));
  g.O().PopupButon(false);
  g.H().RunFrames(30);
  EXPECT_FALSE(g.H().Visible("panelPopup"));
  EXPECT_FALSE(g.O().bilgiEkraniMi);
}

TEST(Startup, PauseAndQuitSaveOnlyFromLevelThree) {
  for (int level : {1, 2, 3}) {
    Game g;
    g.StartToMenu();
    g.O().veri.bolum = Gizle(level);
    g.O().veri.jeton = Gizle(135);
    g.H().Eng().Pause(true);
    EXPECT_EQ(files::Exists(g.SaveFile()), level >= 3) << level;
    g.Close();
    // A save made at level 3 survives a restart.
    g.StartToMenu();
    EXPECT_EQ(g.O().veri.Level(), level >= 3 ? 3 : 1);
    EXPECT_EQ(g.O().veri.Coins(), level >= 3 ? 135 : 100);
  }
}

TEST(Startup, FlightGuardSeesCoinsDropsAndOnWishPiecesAndLetters) {
  Game g;
  g.StartToMenu();
  OyunYK& o = g.O();
  EXPECT_FALSE(o.UcanVarMi(true));
  o.parca[3]->Show();
  EXPECT_FALSE(o.UcanVarMi(false));
  EXPECT_TRUE(o.UcanVarMi(true));
  o.parca[3]->Hide();
  o.ucanJeton[9]->Show();
  EXPECT_TRUE(o.UcanVarMi(false));
}

}  // namespace
}  // namespace lr
