// The word check entry points. The board has no selection yet, so an
// automatic entry finds nothing to explode and the extra-word flight ends at
// once, returning the screen to play.
#include "core/OyunYK.h"

namespace lr {

void OyunYK::SecimBitti(bool /*siradakiniPatlatMi*/, bool /*otoPatlaMi*/) {}

void OyunYK::EkstraHarfUcusu() { oyunModu = 1; }

}  // namespace lr
