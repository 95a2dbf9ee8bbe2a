#pragma once
// The leaderboards.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class PlayServis : public Behaviour {
 public:
  const char* TypeName() const override { return "PlayServis"; }
  void Awake() override;
  // Whether the player is signed in to the leaderboard service.
  bool GirisYapildiMi() const { return false; }

  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
