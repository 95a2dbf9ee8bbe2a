#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <thread>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace lr {

// One worker thread drives a libcurl multi handle, so several requests run at
// once without a thread each. Get() hands the request over under a lock and
// wakes the worker; finished replies go to the main queue. A shared flag,
// cleared by the destructor, stops replies that are already queued from
// reaching a caller that has gone away.

namespace {

constexpr size_t kMaxReplyBytes = 4u << 20;
constexpr long kConnectTimeoutMs = 5000;
constexpr long kMaxRedirects = 3;

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// The address as it may appear in the log: no user name or password, no
// query (which may carry tokens).
std::string ForLog(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  size_t scheme = out.find("://");
  size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  size_t at = out.find('@', hostStart);
  size_t slash = out.find('/', hostStart);
  if (at != std::string::npos && (slash == std::string::npos || at < slash))
    out.erase(hostStart, at + 1 - hostStart);
  return out;
}

struct Request {
  std::string url;
  std::function<void(const WebReply&)> done;
};

struct Transfer {
  Request request;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

struct CurlWeb::Impl {
  MainQueue& queue;
  long timeoutSeconds;
  CURLM* multi = nullptr;
  std::mutex mu;
  std::deque<Request> incoming;  // guarded by mu
  bool stop = false;             // guarded by mu
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
  std::thread worker;

  Impl(MainQueue& q, long timeout) : queue(q), timeoutSeconds(timeout < 1 ? 1 : timeout) {}

  // Called on the worker: the reply, and any log line about it, are handed
  // to the main thread.
  void Deliver(std::function<void(const WebReply&)> done, WebReply reply, std::string url) {
    queue.Post([alive = alive, done = std::move(done), reply = std::move(reply),
                url = std::move(url)] {
      if (!alive->load()) return;
      if (!reply.ok) Log("web: " + ForLog(url) + ": " + reply.error);
      if (done) done(reply);
    });
  }

  void Start(Request r) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(r);
    t->easy = curl_easy_init();
    if (!t->easy) {
      WebReply reply;
      reply.error = "cannot start a web request";
      Deliver(std::move(t->request.done), std::move(reply), t->request.url);
      return;
    }
    CURL* e = t->easy;
    const long timeoutMs = timeoutSeconds * 1000;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     timeoutMs < kConnectTimeoutMs ? timeoutMs : kConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "letterrain/0.1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      WebReply reply;
      reply.error = "cannot start a web request";
      Deliver(std::move(t->request.done), std::move(reply), t->request.url);
      return;
    }
    active.emplace(e, std::move(t));
  }

  void Finish(CURL* e, CURLcode result) {
    auto it = active.find(e);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    curl_multi_remove_handle(multi, e);

    WebReply reply;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &reply.status);
    if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      reply.error = "reply larger than " + std::to_string(kMaxReplyBytes >> 20) + " MB";
    } else if (result != CURLE_OK) {
      reply.error = t->errbuf[0] ? t->errbuf : curl_easy_strerror(result);
    } else if (reply.status < 200 || reply.status > 299) {
      reply.error = "HTTP status " + std::to_string(reply.status);
    } else {
      reply.ok = true;
    }
    // A transfer cut short leaves half a body: never hand that on.
    if (result == CURLE_OK && !t->tooLarge) reply.body = std::move(t->body);
    curl_easy_cleanup(e);
    Deliver(std::move(t->request.done), std::move(reply), t->request.url);
  }

  void Run() {
    for (;;) {
      std::deque<Request> fresh;
      {
        std::lock_guard<std::mutex> lock(mu);
        if (stop) break;
        fresh.swap(incoming);
      }
      for (auto& r : fresh) Start(std::move(r));

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      }
      // Sleeps until a socket is ready, a timer is due, or Get() or the
      // destructor wakes it.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping: unfinished requests are dropped without a reply.
    for (auto& [e, t] : active) {
      // A name lookup still running on libcurl's resolver thread is left to
      // finish on its own instead of being waited for.
      curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
      curl_multi_remove_handle(multi, e);
      curl_easy_cleanup(e);
    }
    active.clear();
  }
};

CurlWeb::CurlWeb(MainQueue& queue, long timeoutSeconds)
    : impl_(std::make_unique<Impl>(queue, timeoutSeconds)) {
  if (!GlobalInit()) {
    Log("web: libcurl could not be initialised; web requests will fail");
    return;
  }
  impl_->multi = curl_multi_init();
  if (!impl_->multi) {
    Log("web: cannot create a libcurl multi handle; web requests will fail");
    return;
  }
  try {
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
  } catch (const std::exception& e) {
    Log(std::string("web: cannot start the web worker: ") + e.what());
    curl_multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
  }
}

CurlWeb::~CurlWeb() {
  impl_->alive->store(false);
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stop = true;
  }
  if (impl_->worker.joinable()) {
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
  }
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlWeb::Get(const std::string& url, std::function<void(const WebReply&)> done) {
  if (!impl_->worker.joinable()) {
    WebReply reply;
    reply.error = "web requests are not available";
    impl_->Deliver(std::move(done), std::move(reply), url);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->incoming.push_back(Request{url, std::move(done)});
  }
  curl_multi_wakeup(impl_->multi);
}

}  // namespace lr
