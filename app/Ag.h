#pragma once
// The platform's network and preference store, chosen once for the program
// by its composition root: the device's reachability, the engine's web
// client and the online services' clients. On a desktop: the system's
// reachability and libcurl, preferences in SQLite; in a page (the web
// edition): the browser's word and its fetch(), preferences in a file that
// the page keeps in the browser's storage.
#include <functional>
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "services/Servisler.h"

namespace lr {

struct PlatformAgi {
  std::function<std::unique_ptr<Network>()> erisim;        // is the device on a network
  std::function<std::unique_ptr<Web>(MainQueue&)> web;      // the engine's web GETs
  AgIstemcileri istemciler;                                 // the online services' clients
};

// This build's network.
PlatformAgi BuPlatformunAgi();

// This build's preference store in `dataFolder` under the name `file`
// (HeadlessOptions::makePrefs).
std::unique_ptr<Prefs> BuPlatformunTercihleri(const std::string& dataFolder, const std::string& file);

}  // namespace lr
