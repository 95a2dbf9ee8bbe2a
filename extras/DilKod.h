#pragma once
// DilKod: a fixed label of the scene that carries its Turkish and English
// texts and shows the one of the edition each time it becomes active.
#include <array>
#include <string>

#include "engine/Behaviour.h"

namespace lr {

class DilKod : public Behaviour {
 public:
  const char* TypeName() const override { return "DilKod"; }
  void OnEnable() override;
  std::array<std::string, 2> s{"0", "0"};  // [0] Turkish, [1] English
};

}  // namespace lr
