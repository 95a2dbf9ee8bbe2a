// Must not compile: game code sees the game's and the engine's include roots
// only, so no backend is within its reach (tests/engine/tests.cmake).
#include "core/OyunYK.h"
#include "backends/sdl/Renderer.h"
