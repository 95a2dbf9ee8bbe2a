#pragma once
// The level end as the player sees it: while the end-of-level sequence runs
// (`oyunModu` 2) a card under the level-end panel says what the level
// earned as it arrives (the coins counted up as they land, the drops the
// level stored for the garden), and the controls that no longer apply (the
// hint button and its "USE HINT" balloon, restart) are put away until the
// next level is being played. It only watches the game: the level flow and
// its timings are the game manager's.
#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class BolumSonuGosterKod : public Behaviour {
 public:
  const char* TypeName() const override { return "BolumSonuGosterKod"; }
  void Awake() override;
  void FixedUpdate() override;

  OyunYK* oyunKod = nullptr;
  SceneObject *goKazanc = nullptr, *txKazanc = nullptr;
  int iJetonBasi = 0;   // coins when the level started
  int iDamla = 0;       // drops the level stored, read as it ended
  int iSonMod = -1;  // the mode seen at the last step (a number of OyunModu; -1: none yet)

 private:
  void Baslat();
  void Bitir();
  void Yaz();
  SceneObject* gizlenen_[3] = {};
};

}  // namespace lr
