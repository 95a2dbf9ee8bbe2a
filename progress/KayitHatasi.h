#pragma once
// The player's message when progress cannot be saved.
#include <string>

#include "engine/Files.h"

namespace lr {

// Why saving failed and that nothing is lost yet, in the edition's language
// (`sDil` "TUR" or "ENG"); `tercihMi`: the preference store, not the save
// file, refused the write.
std::string KayitHataMetni(const std::string& sDil, files::WriteFault neden, bool tercihMi);

}  // namespace lr
