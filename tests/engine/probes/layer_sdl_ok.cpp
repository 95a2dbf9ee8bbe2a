// Compiles with the window backend's include root: the control for
// layer_sdl.cpp, so that probe fails for the reason it names.
#include "engine/sdl/GameLook.h"
#include "engine/sdl/Pictures.h"
#include "engine/sdl/Synth.h"
