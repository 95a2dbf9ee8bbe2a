// Must not compile: a backend sees the engine and itself only, so the
// headless backend cannot reach the window backend (tests/engine/tests.cmake).
#include "backends/headless/Headless.h"
#include "backends/sdl/Renderer.h"
