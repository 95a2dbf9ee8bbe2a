#pragma once
// Reminder notifications.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class BildirimKod : public Behaviour {
 public:
  const char* TypeName() const override { return "BildirimKod"; }
  void Awake() override;

  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
