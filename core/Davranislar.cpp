/*
 * Turns a type name given as text into a new Behaviour object, so a caller can create game, effect
 * and service behaviours without knowing their classes. The name is looked up in a fixed table of
 * small factory functions, and the one found is run. Nothing is kept here about the objects made:
 * each belongs to the caller.
 */
#include "core/Davranislar.h"

#include <functional>
#include <map>

#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "extras/BolumSonuGosterKod.h"
#include "extras/DilKod.h"
#include "extras/NasilOynanirKod.h"
#include "extras/Efektler.h"
#include "extras/UcanHarfKod.h"
#include "extras/CicekKod.h"
#include "extras/ParmakKod.h"
#include "extras/ZarfKod.h"
#include "progress/GeriTus.h"
#include "services/BildirimKod.h"
#include "services/KayitServisKod.h"
#include "services/Paylas.h"
#include "services/PlayServis.h"
#include "services/Onay.h"
#include "services/ReklamKod.h"

namespace lr {

// The name must match a key exactly, including upper and lower case. An unknown name gives
// nullptr, so the result needs a check before use. Two calls with the same name give two separate
// objects.
std::unique_ptr<Behaviour> DavranisYap(const std::string& type) {
  using Make = std::function<std::unique_ptr<Behaviour>()>;
  // Built on the first call and reused afterwards. A new behaviour needs a row here, and its class
  // must derive from Behaviour and be constructible without arguments.
  static const std::map<std::string, Make> kTypes = {
      {"OyunYK", [] { return std::make_unique<OyunYK>(); }},
      {"UcanJeton", [] { return std::make_unique<UcanJeton>(); }},
      {"UcanIpucuKod", [] { return std::make_unique<UcanIpucuKod>(); }},
      {"KutuKod", [] { return std::make_unique<KutuKod>(); }},
      {"UcanHarfKod", [] { return std::make_unique<UcanHarfKod>(); }},
      {"ParcaKod", [] { return std::make_unique<ParcaKod>(); }},
      {"SonHarfCemberiKod", [] { return std::make_unique<SonHarfCemberiKod>(); }},
      {"DilKod", [] { return std::make_unique<DilKod>(); }},
      {"SeviyeKod", [] { return std::make_unique<SeviyeKod>(); }},
      {"HavaiFisekKod", [] { return std::make_unique<HavaiFisekKod>(); }},
      {"HareketKod", [] { return std::make_unique<HareketKod>(); }},
      {"ZarfKod", [] { return std::make_unique<ZarfKod>(); }},
      {"CicekKod", [] { return std::make_unique<CicekKod>(); }},
      {"UcanDamla", [] { return std::make_unique<UcanDamla>(); }},
      {"OdulPanel", [] { return std::make_unique<OdulPanel>(); }},
      {"ParmakKod", [] { return std::make_unique<ParmakKod>(); }},
      {"ReklamKod", [] { return std::make_unique<ReklamKod>(); }},
      {"KayitServisKod", [] { return std::make_unique<KayitServisKod>(); }},
      {"PlayServis", [] { return std::make_unique<PlayServis>(); }},
      {"BildirimKod", [] { return std::make_unique<BildirimKod>(); }},
      {"Paylas", [] { return std::make_unique<Paylas>(); }},
      {"ReklamButonKod", [] { return std::make_unique<ReklamButonKod>(); }},
      {"VideoKartKod", [] { return std::make_unique<VideoKartKod>(); }},
      {"GDPRSKod", [] { return std::make_unique<GDPRSKod>(); }},
      {"GeriTusKod", [] { return std::make_unique<GeriTusKod>(); }},
      {"NasilOynanirKod", [] { return std::make_unique<NasilOynanirKod>(); }},
      {"BolumSonuGosterKod", [] { return std::make_unique<BolumSonuGosterKod>(); }},
      {"LeaderboardEntry", [] { return std::make_unique<LeaderboardEntry>(); }},
      {"LeaderboardEntry2", [] { return std::make_unique<LeaderboardEntry2>(); }},
  };
  auto it = kTypes.find(type);
  // The factory runs only for the matching row, so a lookup constructs no other type.
  return it == kTypes.end() ? nullptr : it->second();
}

}  // namespace lr
