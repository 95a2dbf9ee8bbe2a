// letterrain-server: accounts, statistics, leaderboards and the message
// pages of both editions, over HTTP/JSON (see server/API.md).
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "server/Crypto.h"
#include "server/Http.h"
#include "server/Mailer.h"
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
    "  --threads N            request threads (default: 4 per core, at least 16)\n"
    "  --hash-cost interactive|moderate|minimal  Argon2id cost of new password hashes\n"
    "                         (default interactive; minimal only for tests and benchmarks)\n"
    "  --log-requests         one line per request on standard error (no query strings)\n"
    "  --help                 this text\n";

// cpp-httplib listens with a backlog of 5; a burst of new connections
// would then wait for SYN retries. Listening again on the bound socket
// deepens the queue.
template <class Base>
class DeepServer : public Base {
 public:
  using Base::Base;
  void DeepenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }
};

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

int main(int argc, char** argv) {
  using namespace lr::srv;
  std::string listen, db, pages, web, cert, key, publicUrl, mailCommand, mailDir, mailFrom;
  bool trustForwarded = false, logRequests = false;
  int threads = std::max(16u, 4 * std::thread::hardware_concurrency());
  HashCost cost = HashCost::Interactive;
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

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(db, threads);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }

  std::unique_ptr<httplib::Server> server;
  std::function<void()> deepen;
  if (tls) {
    auto s = std::make_unique<DeepServer<httplib::SSLServer>>(cert.c_str(), key.c_str());
    deepen = [p = s.get()] { p->DeepenBacklog(); };
    if (!s->is_valid()) {
      std::cerr << "letterrain-server: cannot load the TLS certificate " << cert << " or key " << key << "\n";
      return 1;
    }
    server = std::move(s);
  } else {
    auto s = std::make_unique<DeepServer<httplib::Server>>();
    deepen = [p = s.get()] { p->DeepenBacklog(); };
    server = std::move(s);
  }
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_keep_alive_max_count(100000);
  server->set_keep_alive_timeout(2);
  server->set_read_timeout(10);
  server->set_write_timeout(10);
  server->set_tcp_nodelay(true);

  if (port == 0) {
    port = server->bind_to_any_port(host);
    if (port <= 0) {
      std::cerr << "letterrain-server: cannot listen on " << host << "\n";
      return 1;
    }
  } else if (!server->bind_to_port(host, port)) {
    std::cerr << "letterrain-server: cannot listen on " << listen << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  deepen();
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::string base = std::string(tls ? "https://" : "http://") + shown + ":" + std::to_string(port);

  ServiceConfig scfg;
  scfg.hashCost = cost;
  scfg.publicUrl = publicUrl.empty() ? base : publicUrl;
  while (!scfg.publicUrl.empty() && scfg.publicUrl.back() == '/') scfg.publicUrl.pop_back();
  std::unique_ptr<Service> service;
  try {
    service = std::make_unique<Service>(*store, scfg);
  } catch (const std::exception& e) {
    std::cerr << "letterrain-server: " << e.what() << "\n";
    return 1;
  }
  MailConfig mcfg;
  mcfg.command = SplitCommand(mailCommand);
  mcfg.dir = mailDir;
  if (!mailFrom.empty()) mcfg.from = mailFrom;
  Mailer mailer(*store, mcfg, [&] { service->Housekeeping(); });

  HttpConfig hcfg;
  hcfg.pagesDir = pages;
  hcfg.webDir = web;
  if (!web.empty() && !std::filesystem::is_directory(web)) {
    std::cerr << "letterrain-server: --web wants a folder, got " << web << "\n";
    return 2;
  }
  hcfg.trustForwarded = trustForwarded;
  hcfg.logRequests = logRequests;
  Mount(*server, *service, &mailer, hcfg);

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server->stop();
  });
  std::cout << "listening on " << base << std::endl;
  bool ok = server->listen_after_bind();
  // listen_after_bind also returns when the socket fails; wake the stopper.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  std::cerr << "letterrain-server: stopped\n";
  return ok ? 0 : 1;
}
