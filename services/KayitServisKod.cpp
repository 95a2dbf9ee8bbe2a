#include "services/KayitServisKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void KayitServisKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  inEMailKaydet = engine->GetScene().Find("inEMailKaydet");
}

// No account service is connected in this build yet: the automatic login,
// the statistics upload and the save form do nothing.
void KayitServisKod::BaglantiYap() {}
void KayitServisKod::SetStats(bool) {}
void KayitServisKod::EMailOyunKayitButon() {}
void KayitServisKod::OyunumuKaydetButon() {}

}  // namespace lr
