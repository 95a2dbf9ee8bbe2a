#pragma once
// The pointing finger of the tutorial.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class ParmakKod : public Behaviour {
 public:
  const char* TypeName() const override { return "ParmakKod"; }
  void Awake() override;

  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
