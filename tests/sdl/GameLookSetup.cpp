// The window tests draw and play the game's look, as the game's session
// hands it to the backend (app/Oyun.cpp); tests that use the backend
// without a session see the same pictures and sounds.
#include "backends/sdl/GameLook.h"
#include "look/Look.h"

namespace {
const bool kLookHanded = (lr::UseGameLook(&lr::look::Letterrain()), true);
}  // namespace
