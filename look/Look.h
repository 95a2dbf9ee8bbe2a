#pragma once
// The game's look for the window backend: its pictures (icons, widgets, the
// envelope's day pictures, the flowers' parts) and its sounds by clip name,
// handed to backends/sdl through its GameLook interface by the program
// (app/: the window's options, the pictures of a headless frame).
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

// The backend's pictures and the game's, made once on first use: the book
// the program hands to every window and renderer it makes.
const PictureBook& Book();

}  // namespace lr::look
