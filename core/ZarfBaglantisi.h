#pragma once
// The game's side of the envelope's interface (extras/ZarfOyunu.h): what the
// envelope reads of the game manager and asks of it, in one place.
#include <memory>

#include "extras/ZarfOyunu.h"

namespace lr {

class OyunYK;

std::unique_ptr<ZarfOyunu> ZarfBaglantisi(OyunYK& oyun);

}  // namespace lr
