#include "services/Paylas.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void Paylas::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();

}

}  // namespace lr
