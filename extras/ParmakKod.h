#pragma once
// ParmakKod: the tutorial finger that sweeps under the topic and traces the
// first words of the first levels.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class ParmakKod : public Behaviour {
 public:
  const char* TypeName() const override { return "ParmakKod"; }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override { IziSondur(); }
  void ModGuncelle(int bMod);
  void IziSondur();

  OyunYK* oyunKod = nullptr;
  std::vector<Vec3> vMevkiler;  // waypoint x, y; z is the speed towards it per step
  std::vector<int> vKutular;    // the box each waypoint lies on, -1 off the board
  std::vector<int> yananlar;    // the boxes the finger's trace has lit
  uint8_t bSay = 0;
  bool hareketMi = false;
};

}  // namespace lr
