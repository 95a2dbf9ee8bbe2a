// Clearing the board snapshots and word lists of every level kind.
#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void OyunYK::KutuKayitlariTemizle() {
  kutuKaydi.clear();
  silinenKelimeler = "*";
  extraKelimeler = "*";
  veri.kutuK.clear();
  veri.kutuKrast.clear();
  veri.kutuBonusBlm.clear();
  veri.silKelime = veri.silKelimeRast = veri.silKelimeBonusBlm = "*";
  veri.extKelime = veri.extKelimeRast = veri.extKelimeBonusBlm = "*";
  Prefs& p = engine->Pref();
  p.SetFloat("DamlaSulamaDakika", static_cast<float>(veri.dakika));
  p.SetFloat("OynaKazanDakika", static_cast<float>(veri.dakika));
  p.SetString("DamlaSulamaTarih", "***");
  p.SetString("OynaKazanTarih", "***");
  p.SetInt("hcblm", veri.bolum);
  for (int k = 0; k <= 4; ++k) p.SetInt("ihs" + std::to_string(k), 0);
}

}  // namespace lr
