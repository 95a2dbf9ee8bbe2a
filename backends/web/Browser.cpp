#include "backends/web/Browser.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"

namespace lr {

namespace {

constexpr size_t kMaxReply = 4u << 20;
// How often the page checks that its server answers.
constexpr int kProbeEveryMs = 30000, kProbeWhileDownMs = 5000;

struct Pending {
  MainQueue* queue;
  std::function<void(const FetchReply&)> done;
};

std::map<int, Pending>& Requests() {
  static std::map<int, Pending> m;
  return m;
}

bool HttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::string ForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// The headers as "name\nvalue\n" pairs for the script.
std::string HeaderText(const std::map<std::string, std::string>& h) {
  std::string s;
  for (const auto& [k, v] : h) s += k + "\n" + v + "\n";
  return s;
}

}  // namespace

// Called by the page's script when a fetch finished (or failed).
extern "C" EMSCRIPTEN_KEEPALIVE void lr_fetch_done(int id, int status, const char* body, int length, const char* error) {
  auto it = Requests().find(id);
  if (it == Requests().end()) return;
  Pending p = std::move(it->second);
  Requests().erase(it);
  FetchReply r;
  r.status = status;
  if (body && length > 0) r.body.assign(body, static_cast<size_t>(length));
  if (error) r.error = error;
  p.queue->Post([done = std::move(p.done), r = std::move(r)] { done(r); });
}

EM_JS(void, lr_js_fetch, (int id, const char* method, const char* url, const char* body, const char* headers,
                          int timeoutMs, int maxBytes), {
  const m = UTF8ToString(method), u = UTF8ToString(url), b = UTF8ToString(body);
  const hs = UTF8ToString(headers).split("\n");
  const h = {};
  for (let i = 0; i + 1 < hs.length; i += 2) h[hs[i]] = hs[i + 1];
  const ctl = typeof AbortController !== "undefined" ? new AbortController() : null;
  let finished = false;
  const finish = (status, bytes, error) => {
    if (finished) return;
    finished = true;
    const n = bytes ? bytes.length : 0;
    const p = n ? _malloc(n) : 0;
    if (n) HEAPU8.set(bytes, p);
    const e = error ? allocateUTF8(error) : 0;
    _lr_fetch_done(id, status, p, n, e);
    if (p) _free(p);
    if (e) _free(e);
  };
  const timer = setTimeout(() => { if (ctl) ctl.abort(); finish(0, null, "timed out"); }, timeoutMs);
  const init = {method: m, headers: h, redirect: "manual", cache: "no-store", signal: ctl ? ctl.signal : undefined};
  if (b.length && m !== "GET") init.body = b;
  fetch(u, init).then(r => {
    Module.lrNetworkDownAt = 0;
    if (r.type === "opaqueredirect") { clearTimeout(timer); finish(0, null, "redirected"); return; }
    return r.arrayBuffer().then(buf => {
      clearTimeout(timer);
      if (buf.byteLength > maxBytes) finish(0, null, "reply too large");
      else finish(r.status, new Uint8Array(buf), null);
    });
  }).catch(err => {
    clearTimeout(timer);
    // fetch refuses with a TypeError when no network carried the request
    // (the device is offline, or on a network that reaches nowhere).
    if (!finished && err && err.name === "TypeError") Module.lrNetworkDownAt = Date.now();
    finish(0, null, String(err && err.message || err));
  });
});

int BrowserFetch(MainQueue& queue, const std::string& method, const std::string& url, const std::string& body,
                 const std::map<std::string, std::string>& headers, long timeoutSeconds,
                 std::function<void(const FetchReply&)> done) {
  static int next = 0;
  int id = ++next;
  Requests()[id] = Pending{&queue, std::move(done)};
  std::map<std::string, std::string> h = headers;
  if (!body.empty() && !h.count("Content-Type")) h["Content-Type"] = "application/json";
  lr_js_fetch(id, method.c_str(), url.c_str(), body.c_str(), HeaderText(h).c_str(),
              static_cast<int>(timeoutSeconds > 0 ? timeoutSeconds * 1000 : 10000), static_cast<int>(kMaxReply));
  return id;
}

void ForgetFetch(int id) { Requests().erase(id); }

FetchWeb::~FetchWeb() {
  for (const auto& [id, _] : *pending_) ForgetFetch(id);
}

void FetchWeb::Get(const std::string& url, std::function<void(const WebReply&)> done) {
  if (!HttpAddress(url)) {
    queue_.Post([done = std::move(done)] {
      WebReply r;
      r.error = "only http and https addresses are fetched";
      done(r);
    });
    return;
  }
  auto pending = pending_;
  auto id = std::make_shared<int>(0);
  *id = BrowserFetch(queue_, "GET", url, "", {}, timeout_, [pending, id, url, done = std::move(done)](const FetchReply& f) {
    pending->erase(*id);
    WebReply r;
    r.status = f.status;
    r.body = f.body;
    r.ok = f.status >= 200 && f.status <= 299;
    r.error = f.error.empty() && !r.ok ? "HTTP " + std::to_string(f.status) : f.error;
    if (!r.ok) Log("web: " + ForLog(url) + ": " + r.error);
    done(r);
  });
  (*pending)[*id] = true;
}

// Offline when the browser says so, or when the last request found no
// network: browsers report themselves online whenever a network interface
// is up, even one that reaches nowhere. The page checks that its server
// answers as it opens (web/app.js, lrProbe) and, while the game asks, again
// every 30 s (every 5 s while nothing gets through); any reply to the
// game's own requests counts too.
Reachability BrowserNetwork::Reach() const {
  int on = EM_ASM_INT({
    if (typeof navigator !== "undefined" && navigator.onLine === false) return 0;
    const now = Date.now();
    const down = Module.lrNetworkDownAt || 0;
    const every = down ? $1 : $0;
    if (Module.lrProbe && now - (Module.lrProbeAt || 0) > every) Module.lrProbe();
    return down ? 0 : 1;
  }, kProbeEveryMs, kProbeWhileDownMs);
  return on ? Reachability::LocalArea : Reachability::None;
}

void BrowserLinks::Open(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
    Log("links: not opened (not http, https or mailto): " + ForLog(url));
    return;
  }
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void KeepDataFolderInBrowser() {
  files::SetWriteObserver([](const std::string&) {
    EM_ASM({ if (Module.lrFilesChanged) Module.lrFilesChanged(); });
  });
}

}  // namespace lr
