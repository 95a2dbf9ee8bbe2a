#pragma once
// The daily surprise envelope: counts the words exploded today and opens with a fun fact and a gift.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class ZarfKod : public Behaviour {
 public:
  const char* TypeName() const override { return "ZarfKod"; }
  void Awake() override;
  SceneObject* goMenuZarf = nullptr;   // the envelope on the menu
  SceneObject* goZarfZemin = nullptr;  // its background, shown while it can be opened
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
