#pragma once
// A small JSON-over-HTTP client for the backend service: GET, POST and PUT
// with a bearer token. One worker thread runs the requests with libcurl
// (TLS verified, connect and total timeouts, no redirects); replies reach the
// main thread through the engine's queue. Addresses that are neither HTTPS
// nor plain HTTP to this machine are refused before anything is sent.
#include <functional>
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace lr {

struct HttpIstegi {
  std::string yontem = "GET";  // GET, POST, PUT
  std::string url;
  std::string govde;           // JSON body (POST, PUT)
  std::string jeton;           // bearer token, empty for none
};

struct HttpYanit {
  long durum = 0;        // HTTP status, 0 when no answer came
  std::string govde;
  std::string hata;      // transport failure, for the log
  long bekleSaniye = 0;  // the answer's Retry-After in seconds, 0 when it has none
  bool Ok() const { return durum >= 200 && durum <= 299; }
};

class HttpIstemci {
 public:
  virtual ~HttpIstemci() = default;
  virtual void Gonder(HttpIstegi istek, std::function<void(const HttpYanit&)> bitti) = 0;
};

class CurlHttp : public HttpIstemci {
 public:
  CurlHttp(MainQueue& kuyruk, long zamanAsimiSaniye);
  ~CurlHttp() override;
  void Gonder(HttpIstegi istek, std::function<void(const HttpYanit&)> bitti) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace lr
