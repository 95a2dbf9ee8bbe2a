#pragma once
// Scenario tests on the board: open a level line from the menu and trace
// words with a finger, box by box, through the window's hit test (the scene
// drawn offscreen hands its targets to the engine's InputRouter) and the real
// touch handlers.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>

#include "GameFixture.h"
#include "app/Ekransiz.h"
#include "core/KutuKod.h"

namespace lr::test {

class Board : public Game {
 public:
  explicit Board(std::string edition = "ENG") : Game(std::move(edition)) { ayar.offline = true; }

  // The menu with today's rank screen already seen, so Play opens the level.
  OyunOturumu& StartToMenu() {
    Game::StartToMenu();
    P().SetString("svytrh", O().engine->LocalClock().Format("dd / MM / yyyy"));
    return *session;
  }

  // Opens `line` as the next level from the menu and waits until its boxes
  // have landed. A line that does not open fails the test here, so a broken
  // fixture cannot pass for a passing check.
  void Open(const std::string& line) {
    if (!session) StartToMenu();
    O().sTestBolum = line;
    H().Press("goPlayButon");
    Idle();
    if (H().Visible("panelNasilOynanir")) H().Press("btnNasilKapat");
    ExpectOpened(line);
  }
  // The board of `line` is up: the game panel shows, the header's size was
  // taken and the level has words left to find.
  void ExpectOpened(const std::string& line) {
    EXPECT_TRUE(H().Visible("panelOyun")) << "the game panel is not shown: " << line;
    EXPECT_NE(O().oyunModu, OyunModu::Menu) << "the level did not open: " << line;
    EXPECT_FALSE(Remaining().empty()) << "the level has no words: " << line;
    if (line.size() > 3 && std::isdigit(static_cast<unsigned char>(line[2])) &&
        std::isdigit(static_cast<unsigned char>(line[3]))) {
      const int x = line[2] - '0';
      const int y = line[3] == '9' ? x + 1 : line[3] - '0';  // 9: a hidden row over width + 1
      EXPECT_EQ(O().ebatX * 10 + O().ebatY, x * 10 + y) << "the board does not have the header's size: " << line;
    }
  }
  bool Idle(int maxFrames = 4000) {
    return H().RunUntil([&] { return session->TahtaDurgunMu(); }, maxFrames);
  }
  void Trace(std::initializer_list<int> boxes, bool release = true) {
    bool first = true;
    for (int b : boxes) {
      first ? Touch(b) : Enter(b);
      first = false;
    }
    if (release) Release();
  }
  // The finger on box n: pressed there, moved onto it, lifted.
  void Touch(int n) { Finger().Bas(O().kutu[static_cast<size_t>(n)]); }
  void Enter(int n) { Finger().Gir(O().kutu[static_cast<size_t>(n)]); }
  void Release() { Finger().Birak(); }
  BetikKlavyesi& Finger() {
    if (!finger_ || fingerSession_ != sessionNo) {
      finger_ = std::make_unique<BetikKlavyesi>(*session);
      fingerSession_ = sessionNo;
    }
    return *finger_;
  }
  KutuKod& K(int n) { return O().Kutu(n); }
  bool Shown(int n) { return O().kutu[static_cast<size_t>(n)]->ActiveSelf(); }
  std::string Letter(int n) { return K(n).Harf(); }
  const std::vector<std::string>& Remaining() { return O().kalanKelimeler; }

 private:
  std::unique_ptr<BetikKlavyesi> finger_;
  int fingerSession_ = 0;
};

}  // namespace lr::test
