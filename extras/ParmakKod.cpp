#include "extras/ParmakKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void ParmakKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();

}

}  // namespace lr
