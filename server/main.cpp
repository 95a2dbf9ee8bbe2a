// letterrain-server: accounts, statistics, leaderboards and the message
// pages of both editions, over HTTP/JSON (see server/API.md).
#include <signal.h>
#include <sys/resource.h>

#include <chrono>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "common/Main.h"
#include "server/Crypto.h"
#include "server/Http.h"
#include "server/HttpServer.h"
#include "server/Mailer.h"
#include "server/Metrics.h"
#include "server/Service.h"
#include "server/Store.h"

namespace {

const char* kUsage =
    "usage: letterrain-server --listen HOST:PORT --db sqlite:PATH | --db postgresql://...\n"
    "                         [--pages DIR] [--tls-cert FILE --tls-key FILE]\n"
    "\n"
    "  --listen HOST:PORT     address to serve on (port 0: any free port). Plain HTTP only\n"
    "                         on loopback; elsewhere give --tls-cert and --tls-key\n"
    "  --db sqlite:PATH       one SQLite file (created when missing)\n"
    "  --db postgresql://...  a PostgreSQL database (libpq connection string)\n"
    "  --pages DIR            folder holding lr-android.txt and hy-android.txt\n"
    "  --web DIR              serve the static site in DIR (the web edition) for GET paths\n"
    "                         the API does not use; index.html for /\n"
    "  --tls-cert F --tls-key F  serve HTTPS with this PEM certificate and key\n"
    "  --trust-forwarded      behind a reverse proxy on loopback: client address from\n"
    "                         X-Forwarded-For\n"
    "  --public-url URL       base of links in recovery mail (default: the listen address)\n"
    "  --mail-command \"PROG ARGS\"  deliver mail by running PROG (no shell), message on stdin\n"
    "  --mail-dir DIR         deliver mail as DIR/<id>.eml files instead\n"
    "  --mail-from ADDRESS    sender of recovery mail\n"
    "  --threads N            threads serving the connections and running the requests\n"
    "                         (default 16; at most half of them hash passwords at once)\n"
    "  --io-threads N         at least N threads serve the connections (default: 2)\n"
    "  --header-timeout S     a request's headers must arrive within S seconds (default 10)\n"
    "  --body-timeout S       its body within S seconds after them (default 30)\n"
    "  --idle-timeout S       close a keep-alive connection idle for S seconds (default 5)\n"
    "  --max-connections-per-address N  connections one client address may hold\n"
    "                         (default 16; 0: no cap, e.g. behind a reverse proxy on loopback)\n"
    "  --max-connections N    connections in all (default: from the open-file limit)\n"
    "  --metrics HOST:PORT    serve the Prometheus text format on GET /metrics there\n"
    "                         (loopback only)\n"
    "  --hash-cost interactive|moderate|minimal  Argon2id cost of new password hashes\n"
    "                         (default interactive; minimal only for tests and benchmarks)\n"
    "  --log-requests         one line per request on standard error (no query strings)\n"
    "  --help                 this text\n";

// The storage with its transactions timed for the metrics.
class TimedStore : public lr::srv::Store {
 public:
  TimedStore(lr::srv::Store& inner, lr::srv::Metrics& m) : inner_(inner), m_(m) {}
  lr::srv::Dialect Kind() const override { return inner_.Kind(); }
  void Read(const std::function<void(lr::srv::Db&)>& fn) override { Timed(false, fn); }
  void Write(const std::function<void(lr::srv::Db&)>& fn) override { Timed(true, fn); }

 private:
  void Timed(bool write, const std::function<void(lr::srv::Db&)>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    try {
      if (write) inner_.Write(fn);
      else inner_.Read(fn);
    } catch (const lr::srv::DbError&) {
      m_.StorageTime(write, seconds(), true);
      throw;
    } catch (...) {
      m_.StorageTime(write, seconds(), false);
      throw;
    }
    m_.StorageTime(write, seconds(), false);
  }
  lr::srv::Store& inner_;
  lr::srv::Metrics& m_;
};

// Whole seconds 1..86400 (or 0 where `zeroOk`) from an option's text.
bool ParseCount(const std::string& v, int lo, int hi, int& out) {
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(v);
  return out >= lo && out <= hi;
}

bool SplitHostPort(const std::string& s, std::string& host, int& port) {
  size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = s.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string p = s.substr(colon + 1);
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(p);
  return port <= 65535;
}

}  // namespace

int ServerMain(int argc, char** argv) {
  using namespace lr::srv;
  std::string listen, db, pages, web, cert, key, publicUrl, mailCommand, mailDir, mailFrom;
  bool trustForwarded = false, logRequests = false;
  // More threads on one event loop contend for it: 16 serve tens of
  // thousands of requests a second, and a request waiting on the storage
  // holds one of them.
  int threads = 16;
  HashCost cost = HashCost::Interactive;
  HttpServerConfig hs;
  std::string metricsAddr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "letterrain-server: " << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      out = argv[++i];
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--listen") value(listen);
    else if (a == "--db") value(db);
    else if (a == "--pages") value(pages);
    else if (a == "--web") value(web);
    else if (a == "--tls-cert") value(cert);
    else if (a == "--tls-key") value(key);
    else if (a == "--public-url") value(publicUrl);
    else if (a == "--mail-command") value(mailCommand);
    else if (a == "--mail-dir") value(mailDir);
    else if (a == "--mail-from") value(mailFrom);
    else if (a == "--trust-forwarded") trustForwarded = true;
    else if (a == "--log-requests") logRequests = true;
    else if (a == "--threads") {
      value(v);
      threads = std::atoi(v.c_str());
      if (threads < 1 || threads > 4096) {
        std::cerr << "letterrain-server: --threads wants 1 to 4096\n";
        return 2;
      }
    } else if (a == "--io-threads" || a == "--header-timeout" || a == "--body-timeout" ||
               a == "--idle-timeout" || a == "--max-connections-per-address" || a == "--max-connections") {
      value(v);
      int n = 0;
      bool perAddr = a == "--max-connections-per-address";
      bool ok = a == "--io-threads"        ? ParseCount(v, 1, 64, n)
                : a == "--max-connections" ? ParseCount(v, 1, 1000000, n)
                : perAddr                  ? ParseCount(v, 0, 1000000, n)
                                           : ParseCount(v, 1, 86400, n);
      if (!ok) {
        std::cerr << "letterrain-server: " << a << " wants a whole number"
                  << (perAddr ? " (0 or more)" : " above 0") << ", got " << v << "\n";
        return 2;
      }
      if (a == "--io-threads") hs.ioThreads = n;
      else if (a == "--header-timeout") hs.headerTimeout = std::chrono::seconds(n);
      else if (a == "--body-timeout") hs.bodyTimeout = std::chrono::seconds(n);
      else if (a == "--idle-timeout") hs.idleTimeout = std::chrono::seconds(n);
      else if (perAddr) hs.maxPerAddress = n;
      else hs.maxConnections = n;
    } else if (a == "--metrics") {
      value(metricsAddr);
    } else if (a == "--hash-cost") {
      value(v);
      if (!ParseHashCost(v, cost)) {
        std::cerr << "letterrain-server: --hash-cost wants interactive, moderate or minimal\n";
        return 2;
      }
    } else {
      std::cerr << "letterrain-server: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  std::string host;
  int port = 0;
  if (listen.empty() || db.empty()) {
    std::cerr << "letterrain-server: --listen and --db are required\n" << kUsage;
    return 2;
  }
  if (!SplitHostPort(listen, host, port)) {
    std::cerr << "letterrain-server: --listen wants HOST:PORT, got " << listen << "\n";
    return 2;
  }
  bool tls = !cert.empty() || !key.empty();
  if (tls && (cert.empty() || key.empty())) {
    std::cerr << "letterrain-server: --tls-cert and --tls-key go together\n";
    return 2;
  }
  if (!tls && !IsLoopback(host)) {
    std::cerr << "letterrain-server: plain HTTP is only served on loopback; give --tls-cert and "
                 "--tls-key, or listen on 127.0.0.1 behind a TLS reverse proxy\n";
    return 2;
  }
  if (!CryptoInit()) {
    std::cerr << "letterrain-server: libsodium cannot start\n";
    return 1;
  }

  // SIGTERM and SIGINT are taken by a thread of their own (below); every
  // other thread inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Every connection is a file descriptor: take the whole allowance.
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
  std::string metricsHost;
  int metricsPort = 0;
  if (!metricsAddr.empty() && (!SplitHostPort(metricsAddr, metricsHost, metricsPort) || !IsLoopback(metricsHost))) {
    std::cerr << "letterrain-server: --metrics wants a loopback HOST:PORT, got " << metricsAddr << "\n";
    return 2;
  }

  Metrics metrics;
  std::unique_ptr<Store> rawStore;
  try {
    rawStore = OpenStore(db, threads);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  TimedStore store(*rawStore, metrics);

  hs.workers = threads;
  hs.certFile = cert;
  hs.keyFile = key;
  Router router;
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(hs, router, &metrics);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  try {
    port = server->Bind(host, port);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: cannot listen on " << listen << ": " << e.what() << "\n";
    return 1;
  }
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::string base = std::string(tls ? "https://" : "http://") + shown + ":" + std::to_string(port);

  // The metrics on an address of their own, never beside the public API.
  Router metricsRouter;
  std::unique_ptr<HttpServer> metricsServer;
  std::string metricsBase;
  if (!metricsAddr.empty()) {
    metricsRouter.Get("/metrics", [&metrics](const Request&, Response& res) {
      res.set_header("Cache-Control", "no-store");
      res.set_content(metrics.Text(), "text/plain; version=0.0.4; charset=utf-8");
    });
    metricsRouter.SetErrorHandler([](const Request&, Response& res) { res.set_content("not found\n", "text/plain"); });
    HttpServerConfig mc;
    mc.ioThreads = 1;
    mc.workers = 1;
    mc.maxPerAddress = 8;
    try {
      metricsServer = std::make_unique<HttpServer>(mc, metricsRouter, nullptr);
      metricsPort = metricsServer->Bind(metricsHost, metricsPort);
    } catch (const std::exception& e) {
      std::cerr << "letterrain-server: cannot serve the metrics on " << metricsAddr << ": " << e.what() << "\n";
      return 1;
    }
    metricsBase = "http://" + (metricsHost.find(':') != std::string::npos ? "[" + metricsHost + "]" : metricsHost) +
                  ":" + std::to_string(metricsPort);
  }

  ServiceConfig scfg;
  scfg.hashCost = cost;
  // Password hashing takes tens of milliseconds: it never holds more than
  // half of the threads, so a burst of logins leaves room for the rest.
  scfg.maxParallelHashes = std::max(1, std::min<int>(int(std::thread::hardware_concurrency()), threads / 2));
  scfg.publicUrl = publicUrl.empty() ? base : publicUrl;
  while (!scfg.publicUrl.empty() && scfg.publicUrl.back() == '/') scfg.publicUrl.pop_back();
  std::unique_ptr<Service> service;
  try {
    service = std::make_unique<Service>(store, scfg);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  MailConfig mcfg;
  mcfg.command = SplitCommand(mailCommand);
  mcfg.dir = mailDir;
  if (!mailFrom.empty()) mcfg.from = mailFrom;
  Mailer mailer(*rawStore, mcfg, [&] { service->Housekeeping(); });

  HttpConfig hcfg;
  hcfg.pagesDir = pages;
  hcfg.webDir = web;
  if (!web.empty() && !std::filesystem::is_directory(web)) {
    std::cerr << "letterrain-server: --web wants a folder, got " << web << "\n";
    return 2;
  }
  hcfg.trustForwarded = trustForwarded;
  hcfg.logRequests = logRequests;
  Mount(router, *service, &mailer, hcfg);

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (metricsServer) metricsServer->Stop();
    server->Stop();
  });
  std::thread metricsThread;
  if (metricsServer) metricsThread = std::thread([&] { metricsServer->Run(); });
  std::cout << "listening on " << base << std::endl;
  if (metricsServer) std::cerr << "letterrain-server: metrics on " << metricsBase << "/metrics\n";
  bool ok = server->Run();
  // Run also returns when serving fails; wake the stopper.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  if (metricsThread.joinable()) metricsThread.join();
  server.reset();
  metricsServer.reset();
  std::cerr << "letterrain-server: stopped\n";
  return ok ? 0 : 1;
}

// What escapes (a storage that fails while it opens, ...) is one line on
// standard error and status 70.
int main(int argc, char** argv) {
  return lr::GuardedMain("letterrain-server", [&] { return ServerMain(argc, argv); });
}
