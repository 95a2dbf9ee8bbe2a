// Compiles with the window backend's include root: the control for
// layer_sdl.cpp, so that probe fails for the reason it names.
#include "backends/sdl/GameLook.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Synth.h"
