#pragma once
// Scenario tests on the board: open a level line from the menu and trace
// words with a finger, box by box, through the real touch handlers.
#include <initializer_list>
#include <string>

#include "GameFixture.h"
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
  // have landed.
  void Open(const std::string& line) {
    if (!session) StartToMenu();
    O().sTestBolum = line;
    H().Press("goPlayButon");
    Idle();
    if (H().Visible("panelNasilOynanir")) H().Press("btnNasilKapat");
  }
  bool Idle(int maxFrames = 4000) {
    return H().RunUntil([&] { return session->TahtaDurgunMu(); }, maxFrames);
  }
  void Trace(std::initializer_list<int> boxes, bool release = true) {
    bool first = true;
    for (int b : boxes) {
      first ? H().Touch(O().kutu[static_cast<size_t>(b)]) : H().Enter(O().kutu[static_cast<size_t>(b)]);
      first = false;
    }
    if (release) H().Release();
  }
  KutuKod& K(int n) { return O().Kutu(n); }
  bool Shown(int n) { return O().kutu[static_cast<size_t>(n)]->ActiveSelf(); }
  std::string Letter(int n) { return K(n).Harf(); }
  const std::vector<std::string>& Remaining() { return O().kalanKelimeler; }
};

}  // namespace lr::test
