// Must not compile: the window backend sees only the engine's include root,
// so the game's look (look/) and the game's headers are out of its reach;
// the game hands its look over through backends/sdl/GameLook.h.
#include "backends/sdl/GameLook.h"
#include "look/Look.h"
