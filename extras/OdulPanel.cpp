/*
 * Pulses two labels in opposite directions and spins a star, skipping any child that was not
 * found.
 */
#include "extras/OdulPanel.h"

#include <cmath>

#include "engine/Engine.h"

namespace lr {

void OdulPanel::Start() {
  _yazi = gameObject->FindChild("goOdulYazi");
  _kazandiniz = gameObject->FindChild("goKazandiniz");
  _yildiz = gameObject->FindChild("goOdulYildiz");
}

void OdulPanel::FixedUpdate() {
  const float t = std::fmod(engine->TimeSinceStart(), 2.0f);
  // Triangle wave over two seconds: t = 0.5 and t = 1.5 both give 0.5.
  const float q = t <= 1 ? t : 2 - t;
  const float x = 0.004f * q;
  if (_kazandiniz) _kazandiniz->localScale = {0.008f + x, 0.008f + x, 1};
  if (_yazi) _yazi->localScale = {0.011f - x / 2, 0.011f - x / 2, 1};
  if (_yildiz) _yildiz->localRotation.z -= 0.8f;
}

}  // namespace lr
