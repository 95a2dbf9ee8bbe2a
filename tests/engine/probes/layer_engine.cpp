// Must not compile: engine code sees only the engine's include root, so the
// game's headers are out of its reach (tests/engine/tests.cmake).
#include "engine/Log.h"
#include "core/OyunYK.h"
