#pragma once
// Scripts of player actions for tests, bug reports and tools, one per line:
//   play | press NAME | touch NN | enter NN | release | frames K |
//   seconds S | idle | state | type NAME TEXT | key NAME | text NAME |
//   # comment
// `state` prints the state line; the runner prints it once more at the end.
// `type` taps the shown input field NAME and types TEXT (the rest of the
// line, UTF-8) as a player would; `key` presses Escape, Enter, Tab,
// Backspace, Space or an arrow (Up, Down, Left, Right) as the window's
// keyboard does; `text` prints {"object": NAME, "text": ..., "visible": ...}
// for a label or input field (a password field's text as its bullets).
#include <functional>
#include <string>

namespace lr {

class OyunOturumu;

struct BetikSonucu {
  bool ok = true;
  std::string error;  // the first line that could not be run, and why
  int lines = 0;
};

BetikSonucu BetikCalistir(OyunOturumu& oturum, const std::string& metin,
                          const std::function<void(const std::string&)>& yaz);

}  // namespace lr
