/*
 * Both widgets advance once per fixed step, one by comparing particle counts, the other by adding
 * to an angle.
 */
#include "extras/Efektler.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void HavaiFisekKod::Start() { oyunKod = engine->GetScene().FindBehaviour<OyunYK>(); }

void HavaiFisekKod::FixedUpdate() {
  const int n = gameObject->Particles().ParticleCount();
  if (n == iSonSayi) return;
  if (oyunKod) oyunKod->SesCal("Havaifişek" + std::to_string(iSesNo));
  // Runs 0 to 4, then restarts.
  iSesNo = iSesNo >= 4 ? 0 : iSesNo + 1;
  iSonSayi = n;
}

void HareketKod::FixedUpdate() { gameObject->localRotation.z += fHiz; }

}  // namespace lr
