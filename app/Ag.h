#pragma once
// The platform's network, chosen once for the program by its composition
// root: the device's reachability, the engine's web client and the online
// services' clients. On a desktop: the system's reachability and libcurl;
// in a page (the web edition): the browser's word and its fetch().
#include <functional>
#include <memory>

#include "engine/Platform.h"
#include "services/Servisler.h"

namespace lr {

struct PlatformAgi {
  std::function<std::unique_ptr<Network>()> erisim;        // is the device on a network
  std::function<std::unique_ptr<Web>(MainQueue&)> web;      // the engine's web GETs
  AgIstemcileri istemciler;                                 // the online services' clients
};

// This build's network.
PlatformAgi BuPlatformunAgi();

}  // namespace lr
