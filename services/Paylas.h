#pragma once
// Sharing the game as text.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class Paylas : public Behaviour {
 public:
  const char* TypeName() const override { return "Paylas"; }
  void Awake() override;

  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
