#include "services/Servisler.h"

#include "engine/Engine.h"
#include "services/Onay.h"

namespace lr {

namespace {

// A go-between so the networks can be made before the advertising manager
// has put its card and timer into the services.
struct Araci : VideoOynatici {
  CevrimiciServisler* s;
  explicit Araci(CevrimiciServisler* x) : s(x) {}
  void Oynat(double sn, std::function<void()> odul, std::function<void(bool)> bitti) override {
    // The player is looked up at each show. With none installed the show ends at once as not
    // completed, and the reward callback is dropped.
    if (s->oynatici) s->oynatici->Oynat(sn, std::move(odul), std::move(bitti));
    else bitti(false);
  }
};

// Keeps the raw address of `s` in the timer and the go-between, so the set must already be at its
// final place on the heap and its `ayar` filled.
void AglariKur(CevrimiciServisler& s, uint64_t tohum) {
  CevrimiciServisler* sp = &s;
  Zamanlayici z = [sp](double sn, std::function<void()> is) {
    if (sp->zamanlayici) sp->zamanlayici(sn, std::move(is));
  };
  s.araci = std::make_unique<Araci>(sp);
  s.ag1 = std::make_unique<EvVideoAgi>(s.ayar.ag1, tohum, z, s.araci.get());
  // The changed seed gives the second network its own random sequence; with equal seeds and
  // settings both would draw alike.
  s.ag2 = std::make_unique<EvVideoAgi>(s.ayar.ag2, tohum ^ 0x9e3779b97f4a7c15ull, z, s.araci.get());
}

}  // namespace

std::shared_ptr<CevrimiciServisler> SahteServisler(Engine& engine, const ServisAyarlari& ayar) {
  auto s = std::make_shared<CevrimiciServisler>();
  s->ayar = ayar;
  s->ayar.ag1 = VideoAgiAyari{1.0, 0.0, 0.0, 5.0, false};
  s->ayar.ag2 = VideoAgiAyari{1.0, 0.0, 0.0, 5.0, false};
  s->sunucu = std::make_unique<SahteSunucu>(engine.Queue());
  AglariKur(*s, 7);
  s->bildirim = std::make_unique<KayitliBildirim>();
  s->paylasim = std::make_unique<KayitliPaylasim>();
  s->kasa = std::make_unique<SifreKasasi>(engine.Svc().dataFolder);
  return s;
}

std::shared_ptr<CevrimiciServisler> GercekServisler(Engine& engine, const ServisAyarlari& ayar, bool gercekSayfa,
                                                    const AgIstemcileri& ag) {
  auto s = std::make_shared<CevrimiciServisler>();
  s->ayar = ayar;
  s->sunucu = std::make_unique<SunucuServisi>(s->ayar.sunucu, ag.http(engine.Queue(), s->ayar.zamanAsimi));
  AglariKur(*s, static_cast<uint64_t>(std::random_device{}()));
  s->bildirim = std::make_unique<MasaustuBildirim>(engine.Svc().dataFolder);
  s->paylasim = std::make_unique<MasaustuPaylasim>(engine, s->ayar.Link("WhatsApp"));
  s->kasa = std::make_unique<SifreKasasi>(engine.Svc().dataFolder);
  if (gercekSayfa) s->sayfaWeb = ag.web(engine.Queue(), s->ayar.zamanAsimi);
  return s;
}

std::shared_ptr<CevrimiciServisler> ServisleriAl(Engine& engine, const std::string& sDil) {
  if (auto s = engine.Provided<CevrimiciServisler>()) return s;
  // An engine whose session handed none (a bare engine in a test): the real
  // ones over the network clients it was handed, else the in-memory ones;
  // kept for the session.
  auto ag = engine.Provided<AgIstemcileri>();
  const ServisAyarlari ayar = VarsayilanAyarlar(sDil);
  auto s = ag && ag->http && ag->web ? GercekServisler(engine, ayar, false, *ag) : SahteServisler(engine, ayar);
  engine.Provide(s);
  return s;
}

void ServisleriKur(Engine& engine, std::shared_ptr<CevrimiciServisler> s) { engine.Provide(std::move(s)); }

}  // namespace lr
