#include "services/ReklamKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void ReklamKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();

}

}  // namespace lr
