#pragma once
// The platform services of the online managers of one game session: the
// backend service, the two video networks, reminders, sharing, the password
// store and consent. The session's composition root (app/Oyun.cpp) chooses
// them once and hands them to the engine before the scene starts: the desktop
// ones built from the edition's settings for a program run, the in-memory and
// recording ones for a session on scripted web replies (tests, the gallery).
// Tests may hand their own before the session boots.
#include <functional>
#include <memory>
#include <string>

#include "services/Ayarlar.h"
#include "services/Http.h"
#include "services/Masaustu.h"
#include "services/Sunucu.h"
#include "services/Video.h"

namespace lr {

class Engine;
class OnayServisi;

struct CevrimiciServisler {
  ServisAyarlari ayar;
  std::unique_ptr<CevrimiciServis> sunucu;
  std::unique_ptr<EvVideoAgi> ag1, ag2;
  std::unique_ptr<BildirimServisi> bildirim;
  std::unique_ptr<PaylasimServisi> paylasim;
  std::unique_ptr<SifreKasasi> kasa;
  std::unique_ptr<OnayServisi> onay;  // made by the consent behaviour when missing
  // The message page's client; null: the engine's web client.
  std::unique_ptr<Web> sayfaWeb;
  // Filled in by the advertising manager: how the house videos are played
  // and timed. The networks call these.
  VideoOynatici* oynatici = nullptr;
  Zamanlayici zamanlayici;
  std::unique_ptr<VideoOynatici> araci;  // hands the networks' shows to `oynatici`

  SahteSunucu* Sahte() { return dynamic_cast<SahteSunucu*>(sunucu.get()); }
};

// The network clients of the online services: the backend service's and the
// message page's. The program's composition root (app/Ag.h) chooses them for
// its platform (libcurl on a desktop, the browser's fetch in a page).
struct AgIstemcileri {
  std::function<std::unique_ptr<HttpIstemci>(MainQueue&, long zamanAsimiSaniye)> http;
  std::function<std::unique_ptr<Web>(MainQueue&, long zamanAsimiSaniye)> web;
};

// The services the session handed to `engine` (when it handed none: the real
// ones over the network clients it handed, made once; the in-memory ones
// when it handed neither).
std::shared_ptr<CevrimiciServisler> ServisleriAl(Engine& engine, const std::string& sDil);
// Hands `engine` these services (before the session boots).
void ServisleriKur(Engine& engine, std::shared_ptr<CevrimiciServisler> s);
// The services a test installs: in-memory server, recording reminders and
// sharing, house videos that always fill at once.
std::shared_ptr<CevrimiciServisler> SahteServisler(Engine& engine, const ServisAyarlari& ayar);
// The program's: letterrain-server over HTTP at the address of `ayar` (the
// settings the composition root hands down), through the platform's network
// clients `ag`; with `gercekSayfa`, the message page too.
std::shared_ptr<CevrimiciServisler> GercekServisler(Engine& engine, const ServisAyarlari& ayar, bool gercekSayfa,
                                                    const AgIstemcileri& ag);

}  // namespace lr
