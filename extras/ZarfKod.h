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
  // The counting, the balloons and the opening arrive with the envelope.
  void ZarfGuncelle(int arttirMi);
  void ZarfButon();
  void ParcaGeldi();  // a flying piece of a found word arrived
  int iSayac = -10;
  bool zarfPopupGosterildiMi = true;
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
