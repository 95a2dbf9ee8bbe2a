#pragma once
// Scripts of player actions for tests, bug reports and tools, one per line:
//   play | press NAME | touch NN | enter NN | release | frames K |
//   seconds S | idle | state | # comment
// `state` prints the state line; the runner prints it once more at the end.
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
