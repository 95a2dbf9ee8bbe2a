// letterrain-server: accounts, statistics, leaderboards and the message
// pages of both editions, over HTTP/JSON (see server/API.md).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "common/Main.h"
#include "common/Version.h"
#include "server/Crypto.h"
#include "server/Http.h"
#include "server/HttpServer.h"
#include "server/Mailer.h"
#include "server/Metrics.h"
#include "server/Service.h"
#include "server/Store.h"

namespace {

const char* kUsage =
    "Usage: letterrain-server --listen HOST:PORT --db sqlite:PATH | --db postgresql://...\n"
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
    "  --hash-threads N       threads hashing passwords (default: a quarter of --threads,\n"
    "                         at most one per core)\n"
    "  --hash-queue N         logins, registrations and resets waiting for a hashing thread\n"
    "                         at most (default 64); beyond that 503 with Retry-After\n"
    "  --hash-cost interactive|moderate|minimal  Argon2id cost of new password hashes\n"
    "                         (default interactive; minimal only for tests and benchmarks)\n"
    "  --log-requests         one line per request on standard error (no query strings)\n"
    "  --version              the program's version\n"
    "  --help                 this text\n";

// The storage with its transactions timed for the metrics.
class TimedStore : public lr::srv::Store {
 public:
  TimedStore(lr::srv::Store& inner, lr::srv::Metrics& m) : inner_(inner), m_(m) {}
  lr::srv::Dialect Kind() const override { return inner_.Kind(); }
  bool CanWrite() override { return inner_.CanWrite(); }
  void Read(const std::function<void(lr::srv::Db&)>& fn) override { Timed(false, fn); }
  lr::srv::Rows QueryOne(std::string_view sql, const std::vector<lr::srv::Value>& params) override {
    lr::srv::Rows rows;
    Timed(false, nullptr, [&] { rows = inner_.QueryOne(sql, params); });
    return rows;
  }
  void Write(const std::function<void(lr::srv::Db&)>& fn) override { Timed(true, fn); }

 private:
  void Timed(bool write, const std::function<void(lr::srv::Db&)>& fn, const std::function<void()>& one = {}) {
    auto t0 = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    try {
      if (one) one();
      else if (write) inner_.Write(fn);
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
  // Nine digits at most keep the number below 1,000,000,000, so stoi cannot overflow an int.
  // Signs, spaces and empty text are refused here too.
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  // The number is stored even when the range check below then refuses it, so callers must look at
  // the result before using it.
  out = std::stoi(v);
  return out >= lo && out <= hi;
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. An empty host is refused, port 0 is accepted.
bool SplitHostPort(const std::string& s, std::string& host, int& port) {
  size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = s.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string p = s.substr(colon + 1);
  // Five digits bound the value by 99999, which stoi can hold; the return below then cuts it to
  // 65535.
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(p);
  return port <= 65535;
}

// What the command line asks for.
struct ServerOptions {
  std::string listen, db, pages, web, cert, key, publicUrl, mailCommand, mailDir, mailFrom, metricsAddr;
  bool trustForwarded = false, logRequests = false;
  // More threads on one event loop contend for it: 16 serve tens of
  // thousands of requests a second, and a request waiting on the storage
  // holds one of them.
  int threads = 16;
  int hashThreads = 0, hashQueue = -1;
  lr::srv::HashCost cost = lr::srv::HashCost::Interactive;
  lr::srv::HttpServerConfig http;
  // Checked and resolved from the above.
  std::string host, metricsHost;
  // First the ports asked for, later the ports Bind returned; the two differ when port 0 was asked
  // for.
  int port = 0, metricsPort = 0;
  bool tls = false;
};

// Negative, so it cannot be mistaken for the 0 or 2 that the option readers return to end the
// process.
constexpr int kGoOn = -1;

// The connection limits and deadlines that take a whole number.
int ReadCountOption(const std::string& a, const std::string& v, lr::srv::HttpServerConfig& hs) {
  int n = 0;
  bool perAddr = a == "--max-connections-per-address";
  // The last branch serves the three timeouts, from one second to 86400, which is a day. Only the
  // cap per address accepts 0, which the usage text defines as no cap.
  bool ok = a == "--io-threads"        ? ParseCount(v, 1, 64, n)
            : a == "--max-connections" ? ParseCount(v, 1, 1000000, n)
            : perAddr                  ? ParseCount(v, 0, 1000000, n)
                                       : ParseCount(v, 1, 86400, n);
  if (!ok) {
    std::cerr << "letterrain-server: " << a << " wants a whole number" << (perAddr ? " (0 or more)" : " above 0")
              << ", got " << v << "\n";
    return 2;
  }
  // The final else takes whatever name is left, here --max-connections. An option added to the
  // list in ReadOptions needs its own branch, or its number lands in maxConnections.
  if (a == "--io-threads") hs.ioThreads = n;
  else if (a == "--header-timeout") hs.headerTimeout = std::chrono::seconds(n);
  else if (a == "--body-timeout") hs.bodyTimeout = std::chrono::seconds(n);
  else if (a == "--idle-timeout") hs.idleTimeout = std::chrono::seconds(n);
  else if (perAddr) hs.maxPerAddress = n;
  else hs.maxConnections = n;
  return kGoOn;
}

// Reads the arguments into `o`; kGoOn, or the status to end with.
int ReadOptions(int argc, char** argv, ServerOptions& o) {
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
    } else if (a == "--version") {
      std::cout << std::flush;
      lr::PrintVersion("letterrain-server");
      return 0;
    } else if (a == "--listen") value(o.listen);
    else if (a == "--db") value(o.db);
    else if (a == "--pages") value(o.pages);
    else if (a == "--web") value(o.web);
    else if (a == "--tls-cert") value(o.cert);
    else if (a == "--tls-key") value(o.key);
    else if (a == "--public-url") value(o.publicUrl);
    else if (a == "--mail-command") value(o.mailCommand);
    else if (a == "--mail-dir") value(o.mailDir);
    else if (a == "--mail-from") value(o.mailFrom);
    else if (a == "--trust-forwarded") o.trustForwarded = true;
    else if (a == "--log-requests") o.logRequests = true;
    else if (a == "--threads") {
      value(v);
      o.threads = std::atoi(v.c_str());
      if (o.threads < 1 || o.threads > 4096) {
        std::cerr << "letterrain-server: --threads wants 1 to 4096\n";
        return 2;
      }
    } else if (a == "--io-threads" || a == "--header-timeout" || a == "--body-timeout" ||
               a == "--idle-timeout" || a == "--max-connections-per-address" || a == "--max-connections") {
      value(v);
      if (int end = ReadCountOption(a, v, o.http); end != kGoOn) return end;
    } else if (a == "--hash-threads" || a == "--hash-queue") {
      value(v);
      int n = 0;
      if (!ParseCount(v, a == "--hash-queue" ? 0 : 1, 1024, n)) {
        std::cerr << "letterrain-server: " << a << " wants a whole number up to 1024, got " << v << "\n";
        return 2;
      }
      (a == "--hash-queue" ? o.hashQueue : o.hashThreads) = n;
    } else if (a == "--metrics") {
      value(o.metricsAddr);
    } else if (a == "--hash-cost") {
      value(v);
      if (!lr::srv::ParseHashCost(v, o.cost)) {
        std::cerr << "letterrain-server: --hash-cost wants interactive, moderate or minimal\n";
        return 2;
      }
    } else {
      std::cerr << "letterrain-server: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  return kGoOn;
}

// The addresses and the TLS pair: plain HTTP only on loopback, metrics only
// on loopback. kGoOn, or the status to end with.
int CheckOptions(ServerOptions& o) {
  using lr::srv::IsLoopback;
  if (o.listen.empty() || o.db.empty()) {
    std::cerr << "letterrain-server: --listen and --db are required\n" << kUsage;
    return 2;
  }
  if (!SplitHostPort(o.listen, o.host, o.port)) {
    std::cerr << "letterrain-server: --listen wants HOST:PORT, got " << o.listen << "\n";
    return 2;
  }
  o.tls = !o.cert.empty() || !o.key.empty();
  if (o.tls && (o.cert.empty() || o.key.empty())) {
    std::cerr << "letterrain-server: --tls-cert and --tls-key go together\n";
    return 2;
  }
  // Loopback is a numeric address (127.0.0.0/8, ::1) or "localhost", which
  // is taken as 127.0.0.1 without asking any resolver.
  if (!o.tls && !IsLoopback(o.host)) {
    std::cerr << "letterrain-server: plain HTTP is only served on loopback, a numeric address (127.0.0.1, "
                 "::1) or localhost, never a name to look up; give --tls-cert and --tls-key, or listen on "
                 "127.0.0.1 behind a TLS reverse proxy\n";
    return 2;
  }
  if (o.host == "localhost") o.host = "127.0.0.1";
  if (!o.metricsAddr.empty() &&
      (!SplitHostPort(o.metricsAddr, o.metricsHost, o.metricsPort) || !IsLoopback(o.metricsHost))) {
    std::cerr << "letterrain-server: --metrics wants a loopback HOST:PORT (numeric: 127.0.0.1, ::1), got "
              << o.metricsAddr << "\n";
    return 2;
  }
  if (o.metricsHost == "localhost") o.metricsHost = "127.0.0.1";
  if (!o.web.empty() && !std::filesystem::is_directory(o.web)) {
    std::cerr << "letterrain-server: --web wants a folder, got " << o.web << "\n";
    return 2;
  }
  return kGoOn;
}

// SIGTERM and SIGINT are taken by a thread of their own; every other thread
// inherits the blocked mask. Every connection is a file descriptor: take the
// whole allowance.
sigset_t PrepareProcess() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // What the server writes (its storage, mail files) is for its own user.
  umask(077);
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
  return stopSignals;
}

std::string BaseUrl(bool tls, const std::string& host, int port) {
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(tls ? "https://" : "http://") + shown + ":" + std::to_string(port);
}

// The metrics on an address of their own, never beside the public API.
std::unique_ptr<lr::srv::HttpServer> StartMetrics(ServerOptions& o, lr::srv::Router& router,
                                                  lr::srv::Metrics& metrics) {
  using namespace lr::srv;
  router.Get("/metrics", [&metrics](const Request&, Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(metrics.Text(), "text/plain; version=0.0.4; charset=utf-8");
  });
  router.SetErrorHandler([](const Request&, Response& res) { res.set_content("not found\n", "text/plain"); });
  HttpServerConfig mc;
  mc.ioThreads = 1;
  mc.workers = 1;
  mc.maxPerAddress = 8;
  mc.slowThreads = 1;  // no slow routes here
  mc.slowQueue = 0;
  auto server = std::make_unique<HttpServer>(mc, router, nullptr);
  o.metricsPort = server->Bind(o.metricsHost, o.metricsPort);
  return server;
}

// Threads hashing passwords: a quarter of the serving threads, at most one per core.
int HashThreads(const ServerOptions& o) {
  int cores = std::max(1, int(std::thread::hardware_concurrency()));
  return o.hashThreads > 0 ? o.hashThreads : std::clamp(o.threads / 4, 1, cores);
}

std::unique_ptr<lr::srv::Service> MakeService(const ServerOptions& o, lr::srv::Store& store, const std::string& base,
                                              lr::srv::Metrics& metrics) {
  lr::srv::ServiceConfig scfg;
  scfg.hashCost = o.cost;
  // Password hashing takes tens of milliseconds: the routes that hash run
  // on threads of their own (the HTTP server's slow threads, with their
  // bounded queue), so a burst of logins leaves every serving thread to
  // everything else.
  scfg.maxParallelHashes = HashThreads(o);
  // The slow routes run on as many threads as hash: none waits for a hash.
  scfg.hashQueue = scfg.maxParallelHashes;
  scfg.refused = [&metrics](const char* what) {
    ++(std::string(what) == "score" ? metrics.refusedScores : metrics.refusedStatistics);
  };
  scfg.publicUrl = o.publicUrl.empty() ? base : o.publicUrl;
  while (!scfg.publicUrl.empty() && scfg.publicUrl.back() == '/') scfg.publicUrl.pop_back();
  return std::make_unique<lr::srv::Service>(store, scfg);
}

}  // namespace

int ServerMain(int argc, char** argv) {
  using namespace lr::srv;
  ServerOptions o;
  if (int end = ReadOptions(argc, argv, o); end != kGoOn) return end;
  if (int end = CheckOptions(o); end != kGoOn) return end;
  if (!CryptoInit()) {
    std::cerr << "letterrain-server: libsodium cannot start\n";
    return 1;
  }
  sigset_t stopSignals = PrepareProcess();

  Metrics metrics;
  std::unique_ptr<Store> rawStore;
  try {
    rawStore = OpenStore(o.db, o.threads);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  TimedStore store(*rawStore, metrics);

  HttpServerConfig hs = o.http;
  hs.workers = o.threads;
  hs.slowThreads = HashThreads(o);
  hs.slowQueue = o.hashQueue >= 0 ? o.hashQueue : 64;
  hs.certFile = o.cert;
  hs.keyFile = o.key;
  Router router;
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(hs, router, &metrics);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  try {
    o.port = server->Bind(o.host, o.port);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: cannot listen on " << o.listen << ": " << e.what() << "\n";
    return 1;
  }
  const std::string base = BaseUrl(o.tls, o.host, o.port);

  Router metricsRouter;
  std::unique_ptr<HttpServer> metricsServer;
  if (!o.metricsAddr.empty()) {
    try {
      metricsServer = StartMetrics(o, metricsRouter, metrics);
    } catch (const std::exception& e) {
      std::cerr << "letterrain-server: cannot serve the metrics on " << o.metricsAddr << ": " << e.what() << "\n";
      return 1;
    }
  }

  std::unique_ptr<Service> service;
  try {
    service = MakeService(o, store, base, metrics);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  MailConfig mcfg;
  mcfg.command = SplitCommand(o.mailCommand);
  mcfg.dir = o.mailDir;
  if (!o.mailFrom.empty()) mcfg.from = o.mailFrom;
  Mailer mailer(*rawStore, mcfg, [&] { service->Housekeeping(); });

  HttpConfig hcfg;
  hcfg.pagesDir = o.pages;
  hcfg.webDir = o.web;
  hcfg.trustForwarded = o.trustForwarded;
  hcfg.logRequests = o.logRequests;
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
  if (metricsServer) std::cerr << "letterrain-server: metrics on " << BaseUrl(false, o.metricsHost, o.metricsPort) << "/metrics\n";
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
