#pragma once
// Rewarded videos from the two ad networks.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class ReklamKod : public Behaviour {
 public:
  const char* TypeName() const override { return "ReklamKod"; }
  void Awake() override;

  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
