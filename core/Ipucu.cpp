// Hints: the line that shows the path of the current word.
#include "core/OyunYK.h"

namespace lr {

// Kind 0 removes the hint of the current word; the paid hints, their price
// and their drawing come with the hint button.
void OyunYK::IpucuCiz(int tur) {
  if (tur == 0) ipucuCizgi->Hide();
}

void OyunYK::IpucunuYenidenCiz() {}

void OyunYK::YeniSeviyeEfekt() { BolumAc(veri.Level()); }



}  // namespace lr
