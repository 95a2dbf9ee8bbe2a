#include "extras/DilKod.h"

#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"

namespace lr {

void DilKod::OnEnable() {
  for (std::string& t : s) {
    if (utf8::HarfSay(t) <= 10) continue;
    for (size_t p; (p = t.find("   ")) != std::string::npos;) t.replace(p, 3, "\n");
  }
  OyunYK* o = engine->GetScene().FindBehaviour<OyunYK>();
  gameObject->Text().Set(o && o->sDil == "TUR" ? s[0] : s[1]);
}

}  // namespace lr
