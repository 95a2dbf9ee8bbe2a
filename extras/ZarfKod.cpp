#include "extras/ZarfKod.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void ZarfKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  goMenuZarf = engine->GetScene().Find("goMenuZarf");
  goZarfZemin = engine->GetScene().Find("goZarfZemin");
}

void ZarfKod::ZarfGuncelle(int) {}
void ZarfKod::ZarfButon() {}
void ZarfKod::ParcaGeldi() {}

}  // namespace lr
