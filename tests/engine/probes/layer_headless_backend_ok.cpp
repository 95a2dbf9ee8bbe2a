// Compiles with the headless backend's include root: the control for
// layer_headless_backend.cpp.
#include "backends/headless/Headless.h"
#include "engine/Engine.h"
