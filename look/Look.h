#pragma once
// The game's look for the window backend: its pictures (icons, widgets, the
// envelope's day pictures, the flowers' parts) and its sounds by clip name,
// handed to backends/sdl through the engine's GameLook interface by the
// program (app/Pencere.cpp, OyunGorunusunuKur).
#include "backends/sdl/GameLook.h"

namespace lr {
class PictureBook;
}

namespace lr::look {

// Adds the game's own art to a book that holds the backend's pictures.
void AddGameArt(PictureBook& book);

// The game's sound recipes by clip name.
const SoundBook& Sounds();

// The game's look as the backend's interface (one for the program's life).
const GameLook& Letterrain();

}  // namespace lr::look
