#pragma once
// Autoplay: the game plays itself through its real flow, as a player's finger
// would. For each current word it presses the word's first box, drags over
// the rest and lets go, then waits until the board is at rest; it lets level
// ends and rank-ups run and answers panels and pop-ups with their buttons.
#include <cstdint>
#include <string>

namespace lr {

class OyunOturumu;

struct OtomatikSonuc {
  bool ok = true;
  std::string error;
  int levelsPlayed = 0;
  int brokenLevels = 0;  // openings that took a failure path back to the menu
  uint64_t frames = 0;
  double ms = 0;
};

// The finger of the autoplay, one decision per frame, so that a window can
// show the play: call Adim() before every frame until Bitti().
class OtomatikOyuncu {
 public:
  OtomatikOyuncu(OyunOturumu& oturum, int levels);
  void Adim();
  bool Bitti() const { return bitti_; }
  // Lets the last level change finish, saves, and gives the figures.
  OtomatikSonuc Bitir();

 private:
  OyunOturumu& oturum_;
  int levels_;
  OtomatikSonuc r_;
  int sonSeviye_ = 0, sonBonus_ = 0;
  bool oynuyor_ = false;  // play was pressed and no failure path was seen since
  bool bitti_ = false;
  uint64_t ilkKare_ = 0, seviyeBasi_ = 0;
  double basla_ = 0;
};

// Plays `levels` levels headless.
OtomatikSonuc OtomatikOyna(OyunOturumu& oturum, int levels);

}  // namespace lr
