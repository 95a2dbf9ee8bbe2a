// Compiles with the engine's include root: the control for layer_engine.cpp,
// so that probe fails for the reason it names and not for a wrong root.
#include "common/JsonText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
