#include "services/PlayServis.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void PlayServis::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();

}

}  // namespace lr
