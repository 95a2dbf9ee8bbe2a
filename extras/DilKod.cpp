#include "extras/DilKod.h"

#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"

namespace lr {

// GCC 12 reports an overlapping copy inside std::string::replace here that
// cannot happen (a known -Wrestrict false positive); silenced for this only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
void DilKod::OnEnable() {
  for (std::string& t : s) {
    if (utf8::HarfSay(t) <= 10) continue;
    for (size_t p; (p = t.find("   ")) != std::string::npos;) t.replace(p, 3, "\n");
  }
  OyunYK* o = engine->GetScene().FindBehaviour<OyunYK>();
  gameObject->Text().Set(TurkceMi(o) ? s[0] : s[1]);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace lr
