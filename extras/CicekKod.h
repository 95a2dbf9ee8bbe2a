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
  // The flowers, the watering and the drops arrive with the garden; until
  // then no flower waits for water and found words feed the word dial.
  void HedefCicegiBul(bool onumeGetirMi);
  void BirikenDamlaArttir();
  void DamlaButon(int hangisi);
  bool HedefDolarMi(int birikenDamla) const;
  bool BahceTamamMi() const { return true; }
  bool sulanacakCicekKaldiMi = false;
  int iHedefCicek = 1;
  std::vector<SceneObject*> damlalar;  // the 10 flying drops
  SceneObject* goBirikenDamlaButon = nullptr;
  bool damlaHedefiBirikenDamlaButonuMu = false;
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
