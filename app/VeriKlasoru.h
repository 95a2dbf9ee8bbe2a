#pragma once
// What the player is told at start about the data folder: one that cannot be
// written (progress would not be saved) and, without any home folder, where
// the data goes instead. Shown on the loading panel in the edition's language.
#include <string>

namespace lr {

struct VeriKlasoruDurumu {
  bool evYok = false;         // no $XDG_DATA_HOME, $HOME or home in the password database
  bool yazilamaz = false;     // a file cannot be made in the folder
  std::string klasor;         // the folder, as an absolute path when it can be made one
};

// Looks at the data folder the game uses (`secilen`: --data-dir, or empty).
VeriKlasoruDurumu VeriKlasorunuDenetle(const std::string& secilen, const std::string& klasor);

// The player's note ("" when all is well), in Turkish for "TUR", else English.
std::string VeriKlasoruNotu(const VeriKlasoruDurumu& d, const std::string& sDil);

}  // namespace lr
