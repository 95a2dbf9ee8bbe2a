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

OtomatikSonuc OtomatikOyna(OyunOturumu& oturum, int levels);

}  // namespace lr
