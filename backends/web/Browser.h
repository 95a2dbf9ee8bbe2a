#pragma once
// Platform services of the web edition over the browser: requests with
// fetch(), reachability from navigator.onLine, links opened in a new tab,
// and the data folder's copy in IndexedDB. Built only with emscripten.
#include <functional>
#include <map>
#include <string>

#include "engine/Platform.h"

namespace lr {

struct FetchReply {
  long status = 0;      // 0 when no answer came
  std::string body;
  std::string error;    // why no answer came, for the log
};

// One request with the browser's fetch(): method, address, body (sent as
// JSON when not empty) and extra headers; `done` is posted to `queue` and so
// runs on the main thread at the start of a frame. Redirects are not
// followed (a redirect is an answer like any other), replies over 4 MB are
// refused, and after `timeoutSeconds` the request is dropped.
// Returns the request's number, for Forget().
int BrowserFetch(MainQueue& queue, const std::string& method, const std::string& url, const std::string& body,
                 const std::map<std::string, std::string>& headers, long timeoutSeconds,
                 std::function<void(const FetchReply&)> done);
// The request's callback will not run.
void ForgetFetch(int id);

// Web GETs through fetch(); unfinished requests are dropped (their callbacks
// never run) when it is destroyed. Only http and https addresses are asked.
class FetchWeb : public Web {
 public:
  explicit FetchWeb(MainQueue& queue, long timeoutSeconds = 10) : queue_(queue), timeout_(timeoutSeconds) {}
  ~FetchWeb() override;
  void Get(const std::string& url, std::function<void(const WebReply&)> done) override;

 private:
  MainQueue& queue_;
  long timeout_;
  std::shared_ptr<std::map<int, bool>> pending_ = std::make_shared<std::map<int, bool>>();
};

// The browser's word on whether the device is on a network.
class BrowserNetwork : public Network {
 public:
  Reachability Reach() const override;
};

// Links open in a new browser tab (http, https and mailto only).
class BrowserLinks : public Links {
 public:
  void Open(const std::string& url) override;
};

// Every whole-file write in the data folder is copied to IndexedDB (the page
// does the copying, one at a time, as soon as the last one finished).
void KeepDataFolderInBrowser();

}  // namespace lr
