#pragma once
// The backend service's JSON-over-HTTP client in the web edition: the
// browser's fetch() carries the requests (backends/web/Browser.h). Addresses
// that are neither HTTPS nor plain HTTP to this machine are refused before
// anything is sent, as with the desktop's client. Built only with emscripten.
#include <map>
#include <memory>

#include "services/Http.h"

namespace lr {

class FetchHttp : public HttpIstemci {
 public:
  FetchHttp(MainQueue& kuyruk, long zamanAsimiSaniye) : kuyruk_(kuyruk), zamanAsimi_(zamanAsimiSaniye) {}
  ~FetchHttp() override;
  void Gonder(HttpIstegi istek, std::function<void(const HttpYanit&)> bitti) override;

 private:
  MainQueue& kuyruk_;
  long zamanAsimi_;
  std::shared_ptr<std::map<int, bool>> bekleyen_ = std::make_shared<std::map<int, bool>>();
};

}  // namespace lr
