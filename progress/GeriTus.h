#pragma once
// The back key (Escape on a desktop, the phone's back key): it closes the
// topmost open panel the way its own close button does; on the play screen
// with no panel open it goes back to the menu; in the menu it asks before
// quitting with a small question panel (`panelCikis`).
#include <string>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;
class Scene;

// The name of the topmost open panel ("" when none is open). Panels are the
// screens shown over the menu or the play screen; of several open, the one
// drawn last is on top.
std::string AcikPanel(const Scene& scene);

// The topmost open panel that takes every touch for itself (a card over a
// dimmed screen), null when none is open. The word list, the level-end
// panel, celebrations, the envelope and loading leave the screen around
// them live.
const SceneObject* OnundekiPanel(const Scene& scene);
// True when `o` may take a touch or the keyboard cursor now: no panel takes
// every touch, or `o` belongs to the one that does.
bool DokunulabilirMi(const Scene& scene, const SceneObject* o);

class GeriTusKod : public Behaviour {
 public:
  GeriTusKod();
  const char* TypeName() const override { return "GeriTusKod"; }
  void Awake() override;

  void GeriTus();
  void CikisEvet();
  void CikisHayir();

  OyunYK* oyunKod = nullptr;
  SceneObject* panelCikis = nullptr;
  SceneObject *txCikis = nullptr, *txCikisEvet = nullptr, *txCikisHayir = nullptr;
};

}  // namespace lr
