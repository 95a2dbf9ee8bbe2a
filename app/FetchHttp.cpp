// The web edition's client of the backend service (see FetchHttp.h).
#ifdef __EMSCRIPTEN__
#include "app/FetchHttp.h"

#include "engine/Log.h"
#include "backends/web/Browser.h"
#include "services/Ayarlar.h"

namespace lr {

FetchHttp::~FetchHttp() {
  for (const auto& [id, _] : *bekleyen_) ForgetFetch(id);
}

void FetchHttp::Gonder(HttpIstegi istek, std::function<void(const HttpYanit&)> bitti) {
  if (!GuvenliAdresMi(istek.url)) {
    kuyruk_.Post([bitti = std::move(bitti)] {
      HttpYanit y;
      y.hata = "refused: not HTTPS and not this machine";
      bitti(y);
    });
    return;
  }
  std::map<std::string, std::string> basliklar;
  if (!istek.jeton.empty()) basliklar["Authorization"] = "Bearer " + istek.jeton;
  basliklar["Accept"] = "application/json";
  auto bekleyen = bekleyen_;
  auto no = std::make_shared<int>(0);
  std::string kayit = istek.url.substr(0, istek.url.find_first_of("?#"));
  *no = BrowserFetch(kuyruk_, istek.yontem, istek.url, istek.govde, basliklar, zamanAsimi_,
                     [bekleyen, no, kayit, bitti = std::move(bitti)](const FetchReply& f) {
                       bekleyen->erase(*no);
                       HttpYanit y;
                       y.durum = f.status;
                       y.govde = f.body;
                       y.hata = f.error;
                       if (!f.error.empty()) Log("service: " + kayit + ": " + f.error);
                       bitti(y);
                     });
  (*bekleyen)[*no] = true;
}

}  // namespace lr
#endif  // __EMSCRIPTEN__
