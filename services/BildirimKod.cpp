#include "services/BildirimKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void BildirimKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();

}

}  // namespace lr
