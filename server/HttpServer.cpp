#include "server/HttpServer.h"

#include <poll.h>
#include <sys/resource.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/Db.h"
#include "server/Metrics.h"
#include "server/Text.h"

namespace lr::srv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// Orders names without regard to ASCII case, so "Content-Type" and "content-type" are one key.
// When one name is a prefix of the other, the shorter sorts first. The cast to unsigned char is
// needed because tolower is undefined for negative values.
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// An absent header and an empty one both give ""; has_header tells them apart.
std::string Request::get_header_value(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

std::string Request::get_param_value(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

// Replaces whatever stood under the name in any case, so a response holds one value per name set
// here. A name or value with a forbidden character is dropped silently and the earlier value
// stays.
void Response::set_header(const std::string& name, const std::string& value) {
  // Header values never carry line breaks.
  if (value.find_first_of("\r\n") != std::string::npos || name.find_first_of("\r\n:") != std::string::npos) return;
  headers.erase(name);
  headers.emplace(name, value);
}

void Response::set_content(std::string b, const std::string& type) {
  body = std::move(b);
  set_header("Content-Type", type);
}

// Decodes in one pass: "%2F" gives 2 * 16 + 15 = 47, which is '/'. On false, out holds the part
// decoded so far, so callers must not use it. The two strings must be different objects, since out
// is cleared before in is read.
bool UrlDecode(const std::string& in, std::string& out, bool plusIsSpace) {
  out.clear();
  out.reserve(in.size());
  auto hex = [](char h) -> int {
    if (h >= '0' && h <= '9') return h - '0';
    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both digits must lie inside the string: in "%4" the size is 2 and i + 2 is 2, so the
      // escape is cut short.
      if (i + 2 >= in.size()) return false;
      int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += char(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return true;
}

namespace {

// Appends to out and never clears it, so Dispatch can add form fields to the query's. "a=1&&b"
// gives a with "1" and b with an empty value; the empty item between the ampersands is skipped. An
// item with a bad escape is left out without failing the rest.
void ParseParams(const std::string& text, std::multimap<std::string, std::string>& out) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t amp = text.find('&', pos);
    std::string item = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    pos = amp == std::string::npos ? text.size() : amp + 1;
    if (item.empty()) continue;
    size_t eq = item.find('=');
    std::string k, v;
    if (!UrlDecode(item.substr(0, eq), k, true)) continue;
    if (eq != std::string::npos && !UrlDecode(item.substr(eq + 1), v, true)) continue;
    out.emplace(std::move(k), std::move(v));
  }
}

// "/v1/titles/([a-z0-9_-]{1,32})/register" -> "/v1/titles/{}/register".
std::string RouteLabel(const std::string& pattern) {
  if (pattern == ".*") return "static";
  std::string out;
  // Nesting depth, so that a group with groups inside still yields a single "{}".
  int depth = 0;
  for (char c : pattern) {
    if (c == '(') {
      if (depth++ == 0) out += "{}";
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && c != '\\') {
      // Backslashes are dropped so that an escaped dot shows as a plain dot in the label.
      out += c;
    }
  }
  return out;
}

}  // namespace

void Router::Add(const std::string& method, const std::string& pattern, Handler h, bool slow) {
  routes_.push_back(Route{method, RouteLabel(pattern), std::regex(pattern), std::move(h), slow});
}

bool Router::IsSlow(const Request& req) const {
  const std::string& m = req.method == "HEAD" ? std::string("GET") : req.method;
  for (const Route& r : routes_) {
    if (r.method != m || !std::regex_match(req.path, r.re)) continue;
    return r.slow;
  }
  return false;
}

// Leaves an answer alone when the handler already wrote a body, so a route can give its own error
// text.
void Router::Error(const Request& req, Response& res) const {
  if (res.status >= 400 && res.body.empty() && error_) error_(req, res);
}

std::string Router::Handle(Request& req, Response& res) const {
  // A HEAD request runs the GET handler in full; Send later leaves out the body.
  const std::string& m = req.method == "HEAD" ? std::string("GET") : req.method;
  std::string label = "unmatched";
  bool handled = false;
  for (const Route& r : routes_) {
    if (r.method != m) continue;
    // The whole path has to match. The matches hold iterators into req.path, so the path must not
    // change while a handler may still read them.
    if (!std::regex_match(req.path, req.matches, r.re)) continue;
    label = r.label;
    // An exception from the handler passes through here, skipping the error step and the logger
    // below; Dispatch turns it into a 500.
    r.handler(req, res);
    handled = true;
    break;
  }
  if (!handled) {
    // A familiar method without a matching route gets 404, even if the path exists under another
    // method; any other method word gets 400.
    bool known = req.method == "GET" || req.method == "HEAD" || req.method == "POST" || req.method == "PUT" ||
                 req.method == "DELETE" || req.method == "OPTIONS" || req.method == "PATCH";
    res.status = known ? 404 : 400;
  }
  Error(req, res);
  if (logger_) logger_(req, res);
  return label;
}

struct HttpServer::Impl {
  Impl(HttpServerConfig c, Router& r, Metrics* m)
      : cfg(std::move(c)), router(r), metrics(m), ioc(Threads()), acceptor(ioc), retryTimer(ioc) {
    maxConnections = cfg.maxConnections;
    // With no set maximum, the limit follows the soft open-file limit: 1024 files and 16 workers
    // give 1024 - 64 - 32 = 928. The result stays between 32 and 100000, so a tiny limit still
    // allows 32 connections.
    if (maxConnections <= 0) {
      rlimit rl{};
      getrlimit(RLIMIT_NOFILE, &rl);
      // Room for the storage's connections, files and the mail step.
      int64_t room = rl.rlim_cur == RLIM_INFINITY ? 100000 : int64_t(rl.rlim_cur) - 64 - 2 * cfg.workers;
      maxConnections = int(std::clamp<int64_t>(room, 32, 100000));
    }
    // A null ssl pointer afterwards means plain HTTP; Launch picks the stream type by it.
    if (!cfg.certFile.empty()) {
      ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
      ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                       asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                       asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
      boost::system::error_code ec;
      ssl->use_certificate_chain_file(cfg.certFile, ec);
      if (!ec) ssl->use_private_key_file(cfg.keyFile, asio::ssl::context::pem, ec);
      if (ec) throw std::runtime_error("cannot load the TLS certificate " + cfg.certFile + " or key " + cfg.keyFile);
    }
  }

  // Checks and raises both counts under one lock, so parallel accepts can't overshoot a cap. With
  // a cap of 16, the seventeenth connection of a key is refused. Each true result must be matched
  // by one Release, which the session's destructor makes.
  bool Admit(const std::string& key) {
    std::lock_guard lock(addrMutex);
    if (open >= maxConnections) {
      if (metrics) ++metrics->refusedTotal;
      return false;
    }
    int& n = perAddress[key];
    if (cfg.maxPerAddress > 0 && n >= cfg.maxPerAddress) {
      if (metrics) ++metrics->refusedPerAddress;
      if (n == 0) perAddress.erase(key);
      return false;
    }
    ++n;
    ++open;
    if (metrics) {
      ++metrics->openConnections;
      ++metrics->acceptedConnections;
    }
    return true;
  }

  void Release(const std::string& key) {
    std::lock_guard lock(addrMutex);
    auto it = perAddress.find(key);
    // Entries that reach zero are removed, otherwise the map would keep one for every client ever
    // seen.
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    --open;
    if (metrics) --metrics->openConnections;
  }

  void Accept();
  void Launch(tcp::socket sock);

  // Requests being handled, by the socket of their connection: a client
  // that closes its connection meanwhile has its request's work stopped.
  uint64_t Watch(int fd, Interrupt* stop) {
    std::lock_guard lock(watchMutex);
    uint64_t id = ++watchSerial;
    watched.emplace(id, Watched{fd, stop, false});
    return id;
  }
  void Unwatch(uint64_t id) {
    std::lock_guard lock(watchMutex);
    watched.erase(id);
  }
  void WatchLoop() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    while (!stopping) {
      fds.clear();
      ids.clear();
      {
        std::lock_guard lock(watchMutex);
        for (auto& [id, w] : watched)
          if (!w.cancelled) fds.push_back(pollfd{w.fd, POLLRDHUP, 0}), ids.push_back(id);
      }
      if (fds.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      if (poll(fds.data(), fds.size(), 20) <= 0) continue;
      std::lock_guard lock(watchMutex);
      for (size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLRDHUP | POLLHUP | POLLERR))) continue;
        auto it = watched.find(ids[i]);
        if (it == watched.end()) continue;
        it->second.cancelled = true;
        it->second.stop->Cancel();
      }
    }
  }
  // Threads of their own for the slow routes, with a bounded queue.
  class SlowPool {
   public:
    void Start(int threads, int queue) {
      max_ = size_t(std::max(0, queue));
      for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Loop(); });
    }
    // False when every thread is busy and the queue is full.
    bool TryPost(std::function<void()> job) {
      std::lock_guard lock(mu_);
      if (stop_ || jobs_.size() >= max_ + size_t(idle_)) return false;
      jobs_.push_back(std::move(job));
      cv_.notify_one();
      return true;
    }
    void Stop() {
      {
        std::lock_guard lock(mu_);
        stop_ = true;
      }
      cv_.notify_all();
      for (auto& t : threads_) t.join();
      threads_.clear();
      jobs_.clear();
    }
    ~SlowPool() { Stop(); }

   private:
    void Loop() {
      std::unique_lock lock(mu_);
      for (;;) {
        ++idle_;
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        --idle_;
        if (stop_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
      }
    }
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t max_ = 0;
    int idle_ = 0;
    bool stop_ = false;
  };
  SlowPool slowPool;

  struct Watched {
    int fd;
    Interrupt* stop;
    bool cancelled;
  };
  std::mutex watchMutex;
  std::map<uint64_t, Watched> watched;
  uint64_t watchSerial = 0;
  std::thread watcher;
  int Threads() const { return std::max({1, cfg.ioThreads, cfg.workers}); }

  HttpServerConfig cfg;
  Router& router;
  Metrics* metrics;
  int maxConnections = 0;
  std::mutex addrMutex;
  std::unordered_map<std::string, int> perAddress;
  int open = 0;
  // Requests between the start of their handler and the end of their answer's write. Stop waits
  // for it to reach zero.
  std::atomic<int> busy{0};
  std::atomic<bool> stopping{false};
  std::unique_ptr<asio::ssl::context> ssl;
  // Destroyed in reverse: the acceptor, then the I/O context (its queued
  // handlers hold the sessions, which need the counts above).
  asio::io_context ioc;
  tcp::acceptor acceptor;
  asio::steady_timer retryTimer;
};

namespace {

using Body = http::string_body;

// Compares categories, so it covers Beast's HTTP errors in general, except the two that mean the
// peer closed the connection. The size limits belong to the same category, so callers test for
// those before calling this.
bool IsHttpParseError(const boost::system::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_version).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(HttpServer::Impl& srv, Stream&& stream, std::string addr, std::string key)
      : srv_(srv), stream_(std::move(stream)), addr_(std::move(addr)), key_(std::move(key)),
        started_(SteadyClock::now()) {}
  ~Session() {
    // Reached with the flag set when a write's callback is discarded without running, as when the
    // I/O context is destroyed.
    if (inFlight_) --srv_.busy;
    srv_.Release(key_);
  }

  // The session must already be owned by a shared_ptr. The TLS handshake spends from the first
  // request's header time: with 10 s allowed, a handshake of 4 s leaves 6 s for the headers.
  void Start() {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      ReadFirst(true);
    } else {
      Tcp().expires_at(started_ + srv_.cfg.headerTimeout);
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this()](boost::system::error_code ec) {
                                if (ec) {
                                  if (ec == beast::error::timeout && self->srv_.metrics)
                                    ++self->srv_.metrics->headerTimeouts;
                                  return self->Close();
                                }
                                self->ReadFirst(true);
                              });
    }
  }

 private:
  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream_); }

  // Waits for the first byte of a request: for the first one within the
  // header deadline counted from the connection's start, later ones within
  // the idle time.
  void ReadFirst(bool first) {
    if (srv_.stopping) return Close();
    // The previous read may have brought in the start of the next request. Waiting for the socket
    // here could stall on bytes that are already in the buffer.
    if (buf_.size() > 0) {
      headerDeadline_ = SteadyClock::now() + srv_.cfg.headerTimeout;
      return ReadHeader();
    }
    if (first) Tcp().expires_at(started_ + srv_.cfg.headerTimeout);
    else Tcp().expires_after(srv_.cfg.idleTimeout);
    stream_.async_read_some(buf_.prepare(4096), [self = this->shared_from_this(), first](
                                                    boost::system::error_code ec, size_t n) {
      if (ec) {
        if (ec == beast::error::timeout && self->srv_.metrics)
          ++(first ? self->srv_.metrics->headerTimeouts : self->srv_.metrics->idleTimeouts);
        return self->Close();
      }
      self->buf_.commit(n);
      // A first request's deadline stays tied to the connection's start; a later one gets a fresh
      // period from its first byte, so idle time isn't charged to it.
      self->headerDeadline_ = first ? self->started_ + self->srv_.cfg.headerTimeout
                                    : SteadyClock::now() + self->srv_.cfg.headerTimeout;
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    // A Beast parser handles a single message, so each request gets a new one, and the limits have
    // to be set again.
    parser_.emplace();
    parser_->header_limit(uint32_t(srv_.cfg.maxHeader));
    parser_->body_limit(srv_.cfg.maxBody);
    // An absolute time: bytes that trickle in one by one don't extend it.
    Tcp().expires_at(headerDeadline_);
    http::async_read_header(stream_, buf_, *parser_,
                            [self = this->shared_from_this()](boost::system::error_code ec, size_t) {
                              self->OnHeader(ec);
                            });
  }

  void OnHeader(boost::system::error_code ec) {
    // The two limits are tested before the general parse error, which would otherwise answer both
    // with 400.
    if (ec == http::error::header_limit) return Refuse(431);
    if (ec == http::error::body_limit) return Refuse(413);
    if (IsHttpParseError(ec)) return Refuse(400);
    if (ec) {
      if (ec == beast::error::timeout && srv_.metrics) ++srv_.metrics->headerTimeouts;
      return Close();
    }
    auto& h = parser_->get();
    // A declared length over the limit is refused before any 100 Continue invites the client to
    // send the body.
    if (auto len = parser_->content_length(); len && *len > srv_.cfg.maxBody) return Refuse(413);
    // A request without a body is complete once its headers are.
    if (parser_->is_done()) return Dispatch();
    auto expect = h[http::field::expect];
    if (beast::iequals(expect, "100-continue")) {
      // The text is shared with the callback because its memory must outlive the asynchronous
      // write.
      auto cont = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
      Tcp().expires_after(srv_.cfg.writeTimeout);
      asio::async_write(stream_, asio::buffer(*cont),
                        [self = this->shared_from_this(), cont](boost::system::error_code ec2, size_t) {
                          if (ec2) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    // Set once for the whole body, not renewed for each piece that arrives.
    Tcp().expires_after(srv_.cfg.bodyTimeout);
    http::async_read(stream_, buf_, *parser_, [self = this->shared_from_this()](boost::system::error_code ec, size_t) {
      // Catches a chunked body, which declares no length and so passes the check in OnHeader.
      if (ec == http::error::body_limit) return self->Refuse(413);
      if (IsHttpParseError(ec)) return self->Refuse(400);
      if (ec) {
        if (ec == beast::error::timeout && self->srv_.metrics) ++self->srv_.metrics->bodyTimeouts;
        return self->Close();
      }
      self->Dispatch();
    });
  }

  // An answer without reading the request further; the connection closes.
  void Refuse(int status) {
    if (srv_.metrics) ++srv_.metrics->badRequests;
    // The error handler sees a request holding only the client address; method, path and headers
    // are empty.
    Request req;
    req.remote_addr = addr_;
    Response res;
    res.status = status;
    srv_.router.Error(req, res);
    // The connection has to close, since unread bytes of this request would be parsed as the next
    // one.
    Send(res, false, true);
  }

  void Dispatch() {
    Tcp().expires_never();
    http::request<Body> in = parser_->release();
    parser_.reset();
    auto req = std::make_shared<Request>();
    req->method = std::string(in.method_string());
    req->target = std::string(in.target());
    size_t q = req->target.find('?');
    if (!UrlDecode(req->target.substr(0, q), req->path, false) || req->path.find('\0') != std::string::npos ||
        req->path.empty() || req->path[0] != '/')
      return Refuse(400);
    if (q != std::string::npos) ParseParams(req->target.substr(q + 1), req->params);
    for (auto& f : in) req->headers.emplace(std::string(f.name_string()), std::string(f.value()));
    req->body = std::move(in.body());
    if (req->method == "POST" &&
        req->get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
      ParseParams(req->body, req->params);
    req->remote_addr = addr_;
    bool keepAlive = in.keep_alive();
    bool head = req->method == "HEAD";
    ++srv_.busy;
    // Routes that hash passwords run on the slow threads, in a bounded
    // queue; every other handler runs here, on this connection's strand (the
    // threads serving connections are also the ones waiting on the storage,
    // and a request crosses no thread on its way).
    if (srv_.router.IsSlow(*req)) {
      auto self = this->shared_from_this();
      bool queued = srv_.slowPool.TryPost([self, req, head, keepAlive] {
        auto res = std::make_shared<Response>(self->Handle(*req));
        asio::post(self->stream_.get_executor(), [self, res, head, keepAlive] {
          self->inFlight_ = true;
          self->Send(*res, head, !keepAlive);
        });
      });
      if (queued) return;
      // The queue is full: answered at once, to be tried again shortly.
      Response res;
      res.status = 503;
      res.set_header("Retry-After", "1");
      srv_.router.Error(*req, res);
      if (srv_.metrics) srv_.metrics->Request(req->method, "busy", res.status, 0);
      inFlight_ = true;
      return Send(res, head, !keepAlive);
    }
    Response res = Handle(*req);
    inFlight_ = true;
    Send(res, head, !keepAlive);
  }

  // Runs the request's route, timed; the work stops when the client leaves.
  Response Handle(Request& req) {
    auto start = SteadyClock::now();
    Response res;
    std::string label;
    Interrupt stop;
    struct Scope {
      HttpServer::Impl& srv;
      uint64_t id;
      ~Scope() {
        srv.Unwatch(id);
        Interrupt::Current() = nullptr;
      }
    } scope{srv_, srv_.Watch(Tcp().socket().native_handle(), &stop)};
    Interrupt::Current() = &stop;
    try {
      label = srv_.router.Handle(req, res);
    } catch (const std::exception& e) {
      std::cerr << "error: " << req.method << " " << req.path << ": " << e.what() << "\n";
      res = Response();
      res.status = 500;
      srv_.router.Error(req, res);
    }
    if (srv_.metrics)
      srv_.metrics->Request(req.method, label.empty() ? "unmatched" : label, res.status,
                            std::chrono::duration<double>(SteadyClock::now() - start).count());
    return res;
  }

  void Send(const Response& r, bool head, bool close) {
    if (srv_.stopping) close = true;
    auto out = std::make_shared<http::response<Body>>();
    out->version(11);
    out->result(unsigned(r.status));
    for (auto& [k, v] : r.headers) out->insert(k, v);
    out->keep_alive(!close);
    bool noBody = r.status == 204 || r.status == 304 || (r.status >= 100 && r.status < 200);
    if (r.stream && !noBody) return SendStream(r, head, close);
    if (noBody) {
      // No body and no length.
    } else if (head) {
      out->content_length(r.body.size());
    } else {
      out->body() = r.body;
      out->prepare_payload();
    }
    // A large answer gets a second more for every 32 KiB: a slow link may
    // take it, a client that reads nothing may not.
    Tcp().expires_after(srv_.cfg.writeTimeout + std::chrono::seconds(noBody || head ? 0 : r.body.size() / 32768));
    http::async_write(stream_, *out, [self = this->shared_from_this(), out, close](boost::system::error_code ec, size_t) {
      self->Written();
      if (ec) {
        if (ec == beast::error::timeout && self->srv_.metrics) ++self->srv_.metrics->writeTimeouts;
        return self->Close();
      }
      if (close) return self->Close();
      self->ReadFirst(false);
    });
  }

  // The answer counted in srv_.busy is out (or failed).
  void Written() {
    if (inFlight_) {
      inFlight_ = false;
      --srv_.busy;
    }
  }

  // A large body (a file of the static site): the header, then the body
  // piece by piece through the connection's buffer of kChunk bytes. Each
  // piece must make progress within the write deadline; a client that reads
  // nothing for that long is closed. The connection never holds more of
  // the body than its buffer.
  static constexpr size_t kChunk = 32 * 1024;
  void SendStream(const Response& r, bool head, bool close) {
    auto hdr = std::make_shared<http::response<http::empty_body>>();
    hdr->version(11);
    hdr->result(unsigned(r.status));
    for (auto& [k, v] : r.headers) hdr->insert(k, v);
    hdr->keep_alive(!close);
    hdr->content_length(r.stream->Size());
    auto sr = std::make_shared<http::response_serializer<http::empty_body>>(*hdr);
    Tcp().expires_after(srv_.cfg.writeTimeout);
    std::shared_ptr<const StreamBody> body = head ? nullptr : r.stream;
    http::async_write_header(stream_, *sr, [self = this->shared_from_this(), hdr, sr, body, close](
                                               boost::system::error_code ec, size_t) {
      self->Written();
      if (ec) {
        if (ec == beast::error::timeout && self->srv_.metrics) ++self->srv_.metrics->writeTimeouts;
        return self->Close();
      }
      if (!body) return self->AfterAnswer(close);
      self->chunk_.resize(kChunk);
      self->Pump(body, 0, 0, 0, close);
    });
  }

  // Sends body bytes from `offset`; chunk_[at, end) holds bytes read but not sent yet.
  void Pump(std::shared_ptr<const StreamBody> body, uint64_t offset, size_t at, size_t end, bool close) {
    if (at == end) {
      if (offset >= body->Size()) {
        std::vector<char>().swap(chunk_);
        return AfterAnswer(close);
      }
      size_t n = body->Read(offset, chunk_.data(), size_t(std::min<uint64_t>(kChunk, body->Size() - offset)));
      if (n == 0) return Close();  // the file shrank or cannot be read: the answer cannot be finished
      offset += n;
      at = 0;
      end = n;
    }
    Tcp().expires_after(srv_.cfg.writeTimeout);
    stream_.async_write_some(asio::buffer(chunk_.data() + at, end - at),
                             [self = this->shared_from_this(), body, offset, at, end, close](
                                 boost::system::error_code ec, size_t n) {
                               if (ec) {
                                 if (ec == beast::error::timeout && self->srv_.metrics)
                                   ++self->srv_.metrics->writeTimeouts;
                                 std::vector<char>().swap(self->chunk_);
                                 return self->Close();
                               }
                               self->Pump(body, offset, at + n, end, close);
                             });
  }

  void AfterAnswer(bool close) {
    if (close) return Close();
    ReadFirst(false);
  }

  // Starts no further operation, so the session is destroyed once the calling callback lets go of
  // it. Errors are ignored because the peer may already be gone.
  void Close() {
    boost::system::error_code ec;
    Tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
    Tcp().close();
  }

  HttpServer::Impl& srv_;
  Stream stream_;
  std::string addr_, key_;
  SteadyClock::time_point started_, headerDeadline_;
  beast::flat_buffer buf_;
  std::optional<http::request_parser<Body>> parser_;
  bool inFlight_ = false;  // an answer counted in srv_.busy is being written
  std::vector<char> chunk_;  // a streamed body's piece on its way out
};

}  // namespace

void HttpServer::Impl::Accept() {
  // Each connection gets its own strand, so its callbacks never overlap although many threads run
  // the context; that is why Session has no locks.
  acceptor.async_accept(asio::make_strand(ioc), [this](boost::system::error_code ec, tcp::socket sock) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of file descriptors: try again shortly instead of spinning.
      retryTimer.expires_after(std::chrono::milliseconds(50));
      retryTimer.async_wait([this](boost::system::error_code) {
        if (!stopping) Accept();
      });
      return;
    }
    Launch(std::move(sock));
    // Each call keeps one accept pending by calling itself again, so the number of first calls in
    // Run sets how many wait at once.
    Accept();
  });
}

void HttpServer::Impl::Launch(tcp::socket sock) {
  boost::system::error_code ec;
  tcp::endpoint peer = sock.remote_endpoint(ec);
  // The peer can vanish between accept and this call; nothing is counted yet, and the socket
  // closes as it goes out of scope.
  if (ec) return;
  asio::ip::address a = peer.address();
  // An IPv4 client on an IPv6 listener arrives as a mapped address. Unwrapping it gives handlers
  // and the per-address count the plain IPv4 form.
  if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
  std::string addr = a.to_string();
  std::string key = AddressKey(addr);
  if (!Admit(key)) {
    sock.close(ec);
    return;
  }
  // Sends small answers at once instead of letting TCP hold them back to merge; a failure here is
  // harmless and ignored.
  sock.set_option(tcp::no_delay(true), ec);
  if (ssl) {
    std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
        *this, beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(sock)), *ssl), addr, key)
        ->Start();
  } else {
    std::make_shared<Session<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(sock)), addr, key)->Start();
  }
}

HttpServer::HttpServer(HttpServerConfig config, Router& router, Metrics* metrics)
    : impl_(std::make_unique<Impl>(std::move(config), router, metrics)) {}

// Stop doesn't wait for Run to return, so the owner must see Run finish before destroying the
// server.
HttpServer::~HttpServer() { Stop(); }

// Takes a literal address or a name, of which the first resolved address is used. Port 0 lets the
// system choose, which is why the port is read back from the socket. Must succeed before Run,
// which needs a listening acceptor.
int HttpServer::Bind(const std::string& host, int port) {
  boost::system::error_code ec;
  asio::ip::address addr = asio::ip::make_address(host, ec);
  if (ec) {
    tcp::resolver res(impl_->ioc);
    auto found = res.resolve(host, std::to_string(port), ec);
    if (ec || found.empty()) throw std::runtime_error("cannot resolve " + host);
    addr = found.begin()->endpoint().address();
  }
  tcp::endpoint ep(addr, uint16_t(port));
  auto& acc = impl_->acceptor;
  acc.open(ep.protocol(), ec);
  // Must precede bind; it lets a restarted server take the port while old connections linger in
  // TIME_WAIT.
  if (!ec) acc.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acc.bind(ep, ec);
  if (!ec) acc.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error(ec.message());
  return acc.local_endpoint().port();
}

bool HttpServer::Run() {
  Impl& s = *impl_;
  // Several accepts at once: a flood of connections (most of them closed at
  // once over the per-address cap) drains from the queue on several threads
  // and others get in after less waiting.
  for (int i = 0; i < std::min(4, s.Threads()); ++i) s.Accept();
  std::vector<std::thread> threads;
  s.watcher = std::thread([&s] { s.WatchLoop(); });
  s.slowPool.Start(s.cfg.slowThreads, s.cfg.slowQueue);
  for (int i = 1; i < s.Threads(); ++i) threads.emplace_back([&s] { s.ioc.run(); });
  s.ioc.run();
  for (auto& t : threads) t.join();
  s.stopping = true;
  s.watcher.join();
  s.slowPool.Stop();
  return true;
}

void HttpServer::Stop() {
  Impl& s = *impl_;
  // Only the first call does the work; later ones, such as the destructor's, return at once. Don't
  // call it from a handler: that request counts as busy, so the wait below would last its full 10
  // s.
  if (s.stopping.exchange(true)) return;
  // Posted so that the acceptor is closed by a thread running the context, not by the caller.
  asio::post(s.ioc, [&s] {
    boost::system::error_code ec;
    s.acceptor.close(ec);
    s.retryTimer.cancel();
  });
  // Requests being handled get their answers; then everything closes.
  auto until = SteadyClock::now() + std::chrono::seconds(10);
  while (s.busy > 0 && SteadyClock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Makes every run() return. Idle connections are dropped without an answer, and their sessions
  // go when the context is destroyed.
  s.ioc.stop();
}

}  // namespace lr::srv
