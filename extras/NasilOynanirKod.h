#pragma once
// The how-to-play panel's demonstration: three boxes spell a word of the
// edition's language ("CAT" / "ARI") and a finger traces it the way the
// tutorial finger does on the board: it jumps to the first letter, glides
// over the others at the tutorial's speeds, and starts again. Each box
// lights up as the finger reaches it; all go dark when the finger jumps back.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class NasilOynanirKod : public Behaviour {
 public:
  const char* TypeName() const override { return "NasilOynanirKod"; }
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

  // The word the demonstration spells in an edition.
  static std::string Kelime(const std::string& sDil);

  OyunYK* oyunKod = nullptr;
  std::array<SceneObject*, 3> kutular{}, harfler{};
  SceneObject* parmak = nullptr;
  std::vector<Vec3> vMevkiler;  // waypoint x, y (world); z the speed per step
  size_t bSay = 0;              // the waypoint approached

 private:
  void Kur();
  void Yak(size_t k, bool acik);
};

}  // namespace lr
