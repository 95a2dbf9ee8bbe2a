// Compiles with the game's include root: the control for
// layer_game_backend.cpp, so that probe fails for the reason it names.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "scene/SceneBuilder.h"
