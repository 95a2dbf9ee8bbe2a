#include "app/Ag.h"

#ifdef __EMSCRIPTEN__
#include "app/FetchHttp.h"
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

}  // namespace lr
