#pragma once
// The game's side of the garden's interface (extras/CicekOyunu.h): what the
// garden reads of the game manager and asks of it, in one place.
#include <memory>

#include "extras/CicekOyunu.h"

namespace lr {

class OyunYK;

std::unique_ptr<CicekOyunu> CicekBaglantisi(OyunYK& oyun);

}  // namespace lr
