// Must not compile: the engine's include root holds the engine only, so a
// backend is out of its reach (tests/engine/tests.cmake).
#include "engine/Engine.h"
#include "backends/headless/Headless.h"
