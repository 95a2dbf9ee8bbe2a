#pragma once
// Small widgets: the fireworks' sound and a plain rotator.
#include "engine/Behaviour.h"

namespace lr {

class OyunYK;

// Plays one of five fireworks sounds each time its particle count changes.
class HavaiFisekKod : public Behaviour {
 public:
  const char* TypeName() const override { return "HavaiFisekKod"; }
  void Start() override;
  void FixedUpdate() override;
  OyunYK* oyunKod = nullptr;
  int iSonSayi = 0;
  int iSesNo = 0;
};

// Turns its object by `fHiz` degrees about z every fixed step.
class HareketKod : public Behaviour {
 public:
  const char* TypeName() const override { return "HareketKod"; }
  void FixedUpdate() override;
  float fHiz = 0.5f;
};

}  // namespace lr
