#pragma once
// DilKod: a fixed label of the scene that carries its Turkish and English
// texts and shows the one of the edition each time it becomes active.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace lr {

class DilKod : public Behaviour {
 public:
  const char* TypeName() const override { return "DilKod"; }
  void OnEnable() override;
  // The scene gives the Turkish and the English text, in that order.
  void SceneStrings(const std::vector<std::string>& v) override {
    if (v.size() >= 2) s = {v[0], v[1]};
  }
  std::array<std::string, 2> s{"0", "0"};  // [0] Turkish, [1] English
};

}  // namespace lr
