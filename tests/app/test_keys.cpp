// The back key and the script's keyboard: Escape closes the topmost panel,
// goes from the play screen to the menu and asks in the menu before
// quitting; `type`, `key` and `text` reach the game as a player's keys do;
// the state line names the topmost open panel.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../support/GameFixture.h"
#include "app/Betik.h"
#include "services/KayitServisKod.h"

namespace lr {
namespace {

// Runs a script; the lines it printed.
std::vector<std::string> Calistir(test::Game& g, const std::string& betik, BetikSonucu* sonuc = nullptr) {
  std::vector<std::string> out;
  BetikSonucu r = BetikCalistir(*g.session, betik, [&](const std::string& l) { out.push_back(l); });
  if (sonuc) *sonuc = r;
  EXPECT_TRUE(r.ok || sonuc) << r.error;
  return out;
}

// The first start may ask whether to save the game: the back key says no.
void IlkSoruyuKapat(test::Game& g) {
  g.H().RunGameSeconds(2);
  if (g.H().Visible("panelPopup")) Calistir(g, "key Escape\nseconds 2\n");
}

std::string Panel(const std::string& state) {
  size_t at = state.find("\"panel\":\"");
  if (at == std::string::npos) return "<none>";
  at += 9;
  return state.substr(at, state.find('"', at) - at);
}

TEST(BackKey, AsksBeforeQuittingInTheMenuInTheEditionsLanguage) {
  struct Case { const char* edition; const char* question; const char* yes; };
  const Case cases[] = {{"ENG", "Do you want to\\nquit the game?", "YES"},
                        {"TUR", "Oyundan çıkmak\\nistiyor musunuz?", "EVET"}};
  for (const Case& c : cases) {
    test::Game g(c.edition);
    g.StartToMenu();
    IlkSoruyuKapat(g);
    auto out = Calistir(g, "state\nkey Escape\nstate\ntext txCikis\ntext txCikisEvet\nkey Escape\nstate\nkey Escape\npress btnCikisEvet\n");
    ASSERT_EQ(out.size(), 5u) << c.edition;
    EXPECT_EQ(Panel(out[0]), "") << c.edition;
    EXPECT_EQ(Panel(out[1]), "panelCikis") << c.edition;
    EXPECT_EQ(out[2], std::string("{\"object\":\"txCikis\",\"text\":\"") + c.question + "\",\"visible\":true}");
    EXPECT_EQ(out[3], std::string("{\"object\":\"txCikisEvet\",\"text\":\"") + c.yes + "\",\"visible\":true}");
    EXPECT_EQ(Panel(out[4]), "") << "Escape on the question is No: " << c.edition;
    EXPECT_FALSE(g.H().Visible("panelCikis"));
    EXPECT_TRUE(g.H().Eng().QuitRequested()) << "Yes quits: " << c.edition;
  }
}

TEST(BackKey, ClosesTheSaveGameQuestionWithoutOpeningTheAccount) {
  // The first start asks whether to save the game; its close button and
  // the back key say no: the account panel stays closed.
  for (const char* close : {"key Escape", "press goPopupKapatBtn"}) {
    test::Game g;
    g.StartToMenu();
    auto out = Calistir(g, std::string("seconds 2\ntext txPopupButon\n") + close + "\nseconds 2\nstate\n");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "{\"object\":\"txPopupButon\",\"text\":\"SAVE\",\"visible\":true}") << close;
    EXPECT_EQ(Panel(out[1]), "") << close;
    EXPECT_FALSE(g.H().Visible("panelEMailKayit")) << close;
  }
}

TEST(BackKey, ClosesTheTopmostPanelThenGoesBackToTheMenu) {
  test::Game g;
  g.StartToMenu();
  IlkSoruyuKapat(g);
  // Level 1 opens with the how-to-play panel over the board.
  auto out = Calistir(g, "play\nseconds 3\nstate\nkey Escape\nseconds 1\nstate\nidle\nkey Escape\nseconds 1\nstate\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(Panel(out[0]), "panelNasilOynanir");
  EXPECT_EQ(Panel(out[1]), "");
  EXPECT_NE(out[1].find("\"oyunModu\":1"), std::string::npos) << out[1];
  EXPECT_NE(out[2].find("\"oyunModu\":0"), std::string::npos) << "Escape on the board goes to the menu: " << out[2];
  EXPECT_FALSE(g.H().Eng().QuitRequested());

}

TEST(BackKey, LeavesTheAccountFormForItsChoicesThenClosesThePanel) {
  test::Game g;
  g.StartToMenu();
  IlkSoruyuKapat(g);
  g.O().kayitServis->EMailOyunKayitButon();
  auto out = Calistir(g, "press btnOyunumuKaydet\nkey Escape\nstate\ntext txOyunumuKaydet\nkey Escape\nstate\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(Panel(out[0]), "panelEMailKayit");
  EXPECT_EQ(out[1], "{\"object\":\"txOyunumuKaydet\",\"text\":\"SAVE MY GAME\",\"visible\":true}") << "back at the choices";
  EXPECT_EQ(Panel(out[2]), "");
}

TEST(ScriptKeyboard, TypesIntoFieldsMovesWithTabAndConfirmsWithEnter) {
  test::Game g("TUR");
  g.StartToMenu();
  IlkSoruyuKapat(g);
  g.O().kayitServis->EMailOyunKayitButon();
  auto out = Calistir(g,
                      "press btnOyunumuAc\n"
                      "type inEMailAc çiğdem@örnek.com.tr\n"
                      "key Backspace\nkey Backspace\nkey Backspace\n"
                      "key Tab\n"
                      "type inSifre 12\n"
                      "text inEMailAc\ntext inSifre\n"
                      "key Enter\n"
                      "text txAcHata\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], "{\"object\":\"inEMailAc\",\"text\":\"çiğdem@örnek.com\",\"visible\":true}");
  EXPECT_EQ(out[1], "{\"object\":\"inSifre\",\"text\":\"••\",\"visible\":true}") << "a password shows as bullets";
  EXPECT_EQ(g.O().kayitServis->inSifre->Input().text, "12");
  // Enter pressed the login form's OPEN: a two-digit password is refused there.
  EXPECT_EQ(out[2], "{\"object\":\"txAcHata\",\"text\":\"Geçersiz e-mail ya da şifre\",\"visible\":true}");

  BetikSonucu r;
  Calistir(g, "type inEMailKaydet x\n", &r);  // the registration form is not shown
  EXPECT_FALSE(r.ok);
  Calistir(g, "key Home\n", &r);
  EXPECT_FALSE(r.ok);
  Calistir(g, "text noSuchObject\n", &r);
  EXPECT_FALSE(r.ok);
}

TEST(ScriptKeyboard, ScreenshotWritesTheLastFrameOfAScriptOrAnAutoplay) {
  test::TempDir dir;
  const std::string betik = dir / "s.txt";
  std::ofstream(betik) << "key Escape\n";
  for (const std::string& run : {"--script " + betik, std::string("--autoplay 1")}) {
    const std::string resim = dir / "s.png";
    std::remove(resim.c_str());
    const std::string komut = std::string(LR_BINARY_DIR) + "/app/letterrain --headless --offline --seed 3 --data-dir " +
                              (dir / "data") + " " + run + " --screenshot " + resim + " >/dev/null 2>&1";
    int rc = std::system(komut.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << komut;
    std::ifstream f(resim, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG") << "no picture written: " << run;
  }
}

}  // namespace
}  // namespace lr
