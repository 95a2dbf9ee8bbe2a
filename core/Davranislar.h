#pragma once
// Makes the game's behaviours by the type names the scene description uses.
#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace lr {

std::unique_ptr<Behaviour> DavranisYap(const std::string& type);

}  // namespace lr
