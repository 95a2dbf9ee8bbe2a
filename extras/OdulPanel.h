#pragma once
// The reward panel of the opened envelope.
#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

// The reward panel's banner, text and star: a gentle breathing and a spin.
class OdulPanel : public Behaviour {
 public:
  const char* TypeName() const override { return "OdulPanel"; }
  void Start() override;
  void FixedUpdate() override;
  SceneObject* _yazi = nullptr;
  SceneObject* _kazandiniz = nullptr;
  SceneObject* _yildiz = nullptr;
};

}  // namespace lr
