/*
 * Sends requests one after another on a single worker thread and hands each reply back through the
 * main queue. Gonder checks the address and appends to a locked queue, Dongu takes the oldest
 * entry and runs it with libcurl, and Teslim posts the result. A shared "alive" flag ties this
 * together: once the destructor clears it, the running transfer stops and replies already posted
 * are dropped without calling anyone.
 */
#include "services/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "services/Ayarlar.h"

namespace lr {

namespace {

// 1048576 bytes, the largest reply body accepted.
constexpr size_t kEnBuyukYanit = 1u << 20;

size_t Biriktir(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  // Returning fewer bytes than were offered makes libcurl abort, so an oversized reply ends as an
  // error with an empty body, not as a truncated one.
  if (body->size() + n > kEnBuyukYanit) return 0;
  body->append(data, n);
  return n;
}

// Without its query: tokens never reach the log.
std::string Kayda(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Lets a request in progress stop as soon as the client goes away.
int Surdur(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 0 : 1;
}

}  // namespace

struct CurlHttp::Impl {
  MainQueue& kuyruk;
  long zamanAsimi;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::pair<HttpIstegi, std::function<void(const HttpYanit&)>>> bekleyen;
  bool dur = false;
  // Shared because posted replies keep a copy and may run after Impl is gone.
  std::shared_ptr<std::atomic<bool>> canli = std::make_shared<std::atomic<bool>>(true);
  std::thread isci;

  // At least one second, because libcurl takes a timeout of 0 as no limit.
  Impl(MainQueue& q, long t) : kuyruk(q), zamanAsimi(t < 1 ? 1 : t) {}

  void Teslim(std::function<void(const HttpYanit&)> bitti, HttpYanit y, std::string url) {
    kuyruk.Post([c = canli, bitti = std::move(bitti), y = std::move(y), url = std::move(url)] {
      if (!c->load()) return;
      if (!y.hata.empty()) Log("service: " + Kayda(url) + ": " + y.hata);
      if (bitti) bitti(y);
    });
  }

  HttpYanit Calistir(const HttpIstegi& r, CURL* e) {
    HttpYanit y;
    // Clears the options of the previous request but keeps open connections for reuse.
    curl_easy_reset(e);
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_slist* basliklar = nullptr;
    basliklar = curl_slist_append(basliklar, "Accept: application/json");
    if (!r.govde.empty() || r.yontem != "GET") basliklar = curl_slist_append(basliklar, "Content-Type: application/json");
    std::string yetki;
    if (!r.jeton.empty()) {
      yetki = "Authorization: Bearer " + r.jeton;
      basliklar = curl_slist_append(basliklar, yetki.c_str());
    }
    const long ms = zamanAsimi * 1000;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Keeps libcurl from using signals for timeouts, which do not suit a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Connecting may take at most 5 seconds of the total: a limit of 10 gives 5000 ms here, a
    // limit of 3 gives 3000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms < 5000 ? ms : 5000L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    // A redirect comes back as a plain reply, so the bearer token is not carried on to an address
    // Gonder has not checked.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "letterrain/0.1");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, basliklar);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Biriktir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &y.govde);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Surdur);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, canli.get());
    if (r.yontem == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // libcurl does not copy this body, so `r` must outlive the transfer. The explicit size lets
      // it contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.govde.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.govde.size()));
    } else if (r.yontem == "PUT") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.govde.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.govde.size()));
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    CURLcode rc = curl_easy_perform(e);
    curl_slist_free_all(basliklar);
    // Covers transport failures only. A 404 from the server arrives with its status in durum and
    // an empty hata.
    if (rc != CURLE_OK) {
      y.hata = errbuf[0] ? errbuf : curl_easy_strerror(rc);
      y.govde.clear();
      y.durum = 0;
      return y;
    }
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &y.durum);
    curl_off_t bekle = 0;
    if (curl_easy_getinfo(e, CURLINFO_RETRY_AFTER, &bekle) == CURLE_OK && bekle > 0)
      y.bekleSaniye = static_cast<long>(std::min<curl_off_t>(bekle, 7 * 24 * 3600));
    return y;
  }

  void Dongu() {
    CURL* e = curl_easy_init();
    for (;;) {
      std::pair<HttpIstegi, std::function<void(const HttpYanit&)>> is;
      {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait(lock, [&] { return dur || !bekleyen.empty(); });
        // Checked before the queue, so requests still waiting at shutdown are dropped without a
        // reply.
        if (dur) break;
        is = std::move(bekleyen.front());
        bekleyen.pop_front();
      }
      // The lock is already released, so Gonder can add requests while this one runs.
      HttpYanit y;
      if (!e) y.hata = "cannot start a request";
      else y = Calistir(is.first, e);
      Teslim(std::move(is.second), std::move(y), is.first.url);
    }
    if (e) curl_easy_cleanup(e);
  }
};

CurlHttp::CurlHttp(MainQueue& kuyruk, long zamanAsimiSaniye) : impl_(std::make_shared<Impl>(kuyruk, zamanAsimiSaniye)) {
  // Runs once per process, however many clients are created. If it fails no worker starts, and
  // Gonder answers each request with an error.
  static const bool hazir = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!hazir) {
    Log("service: libcurl could not be initialised; the online services stay offline");
    return;
  }
  try {
    impl_->isci = std::thread([i = impl_.get()] { i->Dongu(); });
  } catch (const std::exception& ex) {
    Log(std::string("service: cannot start the request worker: ") + ex.what());
  }
}

CurlHttp::~CurlHttp() {
  // The flag goes first so that a transfer in progress aborts at its next progress call; otherwise
  // join could wait for the full timeout. `dur` is set under the mutex so that the worker cannot
  // miss the wake-up between its test and its wait.
  impl_->canli->store(false);
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->dur = true;
  }
  impl_->cv.notify_all();
  if (impl_->isci.joinable()) impl_->isci.join();
}

void CurlHttp::Gonder(HttpIstegi istek, std::function<void(const HttpYanit&)> bitti) {
  if (!GuvenliAdresMi(istek.url)) {
    HttpYanit y;
    y.hata = kGuvensizAdres;
    impl_->Teslim(std::move(bitti), std::move(y), istek.url);
    return;
  }
  if (!impl_->isci.joinable()) {
    HttpYanit y;
    y.hata = "requests are not available";
    impl_->Teslim(std::move(bitti), std::move(y), istek.url);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->bekleyen.emplace_back(std::move(istek), std::move(bitti));
  }
  impl_->cv.notify_one();
}

}  // namespace lr
