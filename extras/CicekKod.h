#pragma once
// The flower garden: 21 flowers grown with the water drops the player earns.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class CicekKod : public Behaviour {
 public:
  const char* TypeName() const override { return "CicekKod"; }
  void Awake() override;
  void UIGuncelle();
  std::vector<SceneObject*> damlalar;  // the 10 flying drops
  SceneObject* goBirikenDamlaButon = nullptr;
  bool damlaHedefiBirikenDamlaButonuMu = false;
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
