#include "extras/CicekKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void CicekKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  Scene& sc = engine->GetScene();
  if (SceneObject* pool = sc.Find("damlalar"))
    for (SceneObject* d : pool->Children()) damlalar.push_back(d);
  goBirikenDamlaButon = sc.Find("goBirikenDamlaButon");
}

void CicekKod::UIGuncelle() {}
void CicekKod::HedefCicegiBul(bool) {}
void CicekKod::BirikenDamlaArttir() {
  if (oyunKod) ++oyunKod->veri.birikenDamla;
}
void CicekKod::DamlaButon(int) {}
bool CicekKod::HedefDolarMi(int) const { return false; }

}  // namespace lr
