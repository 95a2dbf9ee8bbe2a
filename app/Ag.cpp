#include "app/Ag.h"

#include "engine/Files.h"
#ifdef __EMSCRIPTEN__
#include "app/FetchHttp.h"
#include "engine/FilePrefs.h"
#include "backends/web/Browser.h"
#endif

namespace lr {

PlatformAgi BuPlatformunAgi() {
  PlatformAgi a;
#ifdef __EMSCRIPTEN__
  // In a page the browser's fetch carries every request.
  a.erisim = [] { return std::make_unique<BrowserNetwork>(); };
  a.web = [](MainQueue& q) { return std::make_unique<FetchWeb>(q); };
  a.istemciler.http = [](MainQueue& q, long sn) { return std::make_unique<FetchHttp>(q, sn); };
  a.istemciler.web = [](MainQueue& q, long sn) { return std::make_unique<FetchWeb>(q, sn); };
#else
  a.erisim = [] { return std::make_unique<SystemNetwork>(); };
  a.web = [](MainQueue& q) { return std::make_unique<CurlWeb>(q); };
  a.istemciler.http = [](MainQueue& q, long sn) { return std::make_unique<CurlHttp>(q, sn); };
  a.istemciler.web = [](MainQueue& q, long sn) { return std::make_unique<CurlWeb>(q, sn); };
#endif
  return a;
}

std::unique_ptr<Prefs> BuPlatformunTercihleri(const std::string& dataFolder, const std::string& file) {
#ifdef __EMSCRIPTEN__
  // In a page: a file in the data folder that the page keeps in the browser's storage.
  std::string name = file;
  if (name.ends_with(".sqlite")) name.replace(name.size() - 7, 7, ".prefs");
  return std::make_unique<FilePrefs>(files::Join(dataFolder, name));
#else
  return std::make_unique<SqlitePrefs>(files::Join(dataFolder, file));
#endif
}

}  // namespace lr
