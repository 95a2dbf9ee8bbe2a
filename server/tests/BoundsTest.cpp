// Where the server's stated bounds hold, seen as clients, attackers and the
// operator see them: a client that reads nothing is closed when its answer's
// write time is up; the static site serves nothing from a sibling folder
// whose name begins with the site's and refuses an encoded NUL; the
// around-me radius is capped; a damaged SQLite file is not restored over
// the storage; each rate-limit window ends exactly on time.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Fixture.h"
#include "Harness.h"
#include "server/Crypto.h"
#include "server/Service.h"
#include "server/Static.h"
#include "server/Store.h"

namespace lr::srv::test {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A server with the static site in DIR/web, its metrics on a loopback port,
// and a folder DIR/web-private beside the site that must stay private.
class Site : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = dir_.Path() / "web";
    Write(site_ / "index.html", "<!DOCTYPE html><title>Letter Rain</title>");
    Write(site_ / "notes.txt", "notes");
    Write(site_ / "sub/index.html", "sub page");
    std::string blob(kBlobBytes, '\0');
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = char((i * 2654435761u) >> 13);
    Write(site_ / "blob.bin", blob);  // not compressed: sent as it is
    Write(dir_.Path() / "web-private/secret.txt", "SECRET");
    Write(dir_.Path() / "web-private/index.html", "SECRET index");
    Write(dir_.Path() / "webfiles/secret.txt", "SECRET");
    // Links inside the site into the siblings, by relative and by whole path.
    fs::create_symlink("../web-private/secret.txt", site_ / "private.txt");
    fs::create_symlink(dir_.Path() / "web-private", site_ / "private");
    fs::create_symlink("../webfiles", site_ / "files");
    ASSERT_TRUE(server_.Start({"--db", "sqlite:" + (dir_ / "db.sqlite"), "--hash-cost", "minimal", "--web",
                               site_.string(), "--metrics", "127.0.0.1:0"},
                              dir_ / "server.log"))
        << server_.Log();
    std::string log = server_.Log();
    size_t at = log.find("metrics on http://");
    ASSERT_NE(at, std::string::npos) << log;
    metricsPort_ = std::atoi(log.c_str() + log.find(':', at + 18) + 1);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log:\n" << server_.Log() << "---\n";
  }
  // The write time-outs the server has counted.
  int64_t WriteTimeouts() {
    Reply m = RawExchange(metricsPort_, "GET", "/metrics");
    const std::string key = "lrs_connection_timeouts_total{phase=\"write\"} ";
    size_t at = m.body.find(key);
    return at == std::string::npos ? -1 : std::atoll(m.body.c_str() + at + key.size());
  }

  static constexpr size_t kBlobBytes = 192 * 1024;
  TempDir dir_;
  fs::path site_;
  ServerProcess server_;
  int metricsPort_ = 0;
};

TEST_F(Site, ServesNothingFromASiblingFolderWhoseNameBeginsWithTheSites) {
  const char* paths[] = {"/private.txt", "/private/secret.txt", "/private/", "/private", "/files/secret.txt",
                         "/../web-private/secret.txt", "/%2e%2e/web-private/secret.txt"};
  for (const char* p : paths) {
    Reply r = RawExchange(server_.Port(), "GET", p);
    EXPECT_EQ(r.status, 404) << p;
    EXPECT_EQ(r.body.find("SECRET"), std::string::npos) << p;
  }
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/notes.txt").body, "notes");  // the site itself is served
}

// An encoded NUL would cut a name short where the file system sees it
// ("notes.txt%00.html" is notes.txt): the request is refused before any
// route sees it, and the site on its own refuses it as well, as a missing
// file.
TEST_F(Site, AnEncodedNulInAPathIsRefused) {
  const char* paths[] = {"/notes.txt%00",      "/notes.txt%00.html", "/%00notes.txt", "/sub%00/index.html",
                         "/sub/%00",           "/sub/index.html%00", "/index.html%00.txt",
                         "/health%00",         "/v1/titles/letterrain%00/boards/levels/top"};
  StaticSite site(site_);
  for (const char* p : paths) {
    Reply r = RawExchange(server_.Port(), "GET", p);
    EXPECT_EQ(r.status, 400) << p;
    EXPECT_EQ(r.body.find("notes"), std::string::npos) << p;
    EXPECT_EQ(r.body.find("page"), std::string::npos) << p;
    EXPECT_EQ(r.body.find("Letter Rain"), std::string::npos) << p;
    EXPECT_EQ(site.Serve("GET", p, "", "").status, 404) << p;
  }
}

// A client asks for a file of 192 KiB, more than the sockets between it and
// the server hold, and reads nothing: the server gives up on the answer
// after 10 s plus a second for every 32 KiB (16 s), not before 10 s and not
// much later, and the client gets the answer cut short.
TEST_F(Site, AClientThatReadsNothingIsClosedWhenItsAnswersTimeIsUp) {
  ASSERT_EQ(WriteTimeouts(), 0);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  // Small socket buffers and segments, so that the kernel cannot hold the
  // whole answer for the client.
  int small = 4096, segment = 536;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(server_.Port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const std::string req = "GET /blob.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(send(fd, req.data(), req.size(), MSG_NOSIGNAL), ssize_t(req.size()));
  const auto t0 = SteadyClock::now();
  const double deadline = 10 + double(kBlobBytes / 32768);
  double closedAfter = -1;
  while (std::chrono::duration<double>(SteadyClock::now() - t0).count() < deadline + 4) {
    if (WriteTimeouts() >= 1) {
      closedAfter = std::chrono::duration<double>(SteadyClock::now() - t0).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_GT(closedAfter, 0) << "the server still waits on the client after " << deadline + 4 << " s";
  EXPECT_GE(closedAfter, 9.5) << "a client on a slow link would not get the answer";
  EXPECT_LE(closedAfter, deadline + 3);
  // What the client can still read is the start of the answer, then the end.
  size_t got = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[65536];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  EXPECT_LT(got, kBlobBytes) << "the whole answer came through";
}

// Server over HTTP on a fresh SQLite storage.
using Bounds = ServerTest;

TEST_P(Bounds, TheAroundMeRadiusIsCappedAtFifty) {
  std::vector<std::string> tokens;
  for (int i = 0; i < 3; ++i) {
    std::string t = NewPlayer("p" + std::to_string(i) + "@example.com");
    ASSERT_EQ(api_->Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Bolum\",\"value\":90},{\"name\":\"Dakika\",\"value\":10}]}", t).status, 200);
    ASSERT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":" + std::to_string(10 * i + 10) + "}", t)
                  .status,
              200);
    tokens.push_back(t);
  }
  const std::string path = "/v1/titles/letterrain/boards/levels/around/me";
  struct Case {
    const char* query;
    int status;
  };
  const Case cases[] = {{"", 200},          {"?radius=0", 200},    {"?radius=50", 200},
                        {"?radius=51", 400}, {"?radius=1000", 400}, {"?radius=2147483648", 400},
                        {"?radius=-1", 400}};
  for (const Case& c : cases) {
    Reply r = api_->Get(path + c.query, tokens[1]);
    EXPECT_EQ(r.status, c.status) << c.query << ": " << r.body;
    if (c.status == 400) {
      EXPECT_EQ(r.Str("/error/message"), "Invalid input") << c.query;
    }
  }
  EXPECT_EQ(api_->Get(path + "?radius=50", tokens[1]).Count("/entries"), 3u);
  Reply byId = api_->Get("/v1/titles/letterrain/boards/levels/around/1?radius=51");
  EXPECT_EQ(byId.status, 400) << byId.body;
}

// The root page of `table` in the SQLite file, or 0.
int RootPage(const std::string& file, const std::string& table) {
  sqlite3* db = nullptr;
  int page = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) page = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return page;
}

// A backup whose players' table is damaged (its schema and version still
// read): letterrain-admin restore refuses it, and the storage keeps what it
// held, changes made after the backup included.
TEST_P(Bounds, RestoreRefusesADamagedSqliteFileAndKeepsTheStorage) {
  std::string token = NewPlayer("kept@example.com");
  ASSERT_EQ(api_->Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Bolum\",\"value\":50},{\"name\":\"Dakika\",\"value\":10}]}", token).status, 200);
  const std::string file = dir_ / "storage.backup";
  std::string out;
  ASSERT_EQ(Admin({"backup", file}, &out), 0) << out;
  ASSERT_EQ(api_->Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Bolum\",\"value\":55}]}", token).status, 200);
  NewPlayer("later@example.com");

  const int page = RootPage(file, "players");
  ASSERT_GT(page, 1);
  std::string bytes = ReadFile(file);
  const size_t stored = size_t(uint8_t(bytes[16])) << 8 | uint8_t(bytes[17]);  // the header's page size
  const size_t pageSize = stored == 1 ? 65536 : stored;
  ASSERT_GE(bytes.size(), size_t(page) * pageSize);
  for (size_t i = size_t(page - 1) * pageSize; i < size_t(page) * pageSize; ++i) bytes[i] = char(0x5A);
  const std::string damaged = dir_ / "damaged.backup";
  std::ofstream(damaged, std::ios::binary) << bytes;

  api_.reset();
  server_.Stop();
  EXPECT_NE(Admin({"restore", damaged}, &out), 0) << out;
  EXPECT_NE(out.find("not a sound SQLite database"), std::string::npos) << out;
  StartServer();
  Reply stats = api_->Get("/v1/me/statistics", Login("kept@example.com"));
  EXPECT_EQ(stats.Int("/statistics/0/value"), 55) << stats.body;
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", "{\"email\":\"later@example.com\",\"password\":\"482913\"}").status,
            200);
}

INSTANTIATE_TEST_SUITE_P(Storage, Bounds, ::testing::Values("sqlite"), StorageName);

// The service on a clock the test moves (an hour cannot pass here).
class ServiceOnAClock : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(CryptoInit());
    store_ = OpenStore("sqlite:" + (dir_ / "windows.sqlite"), 4);
    ServiceConfig cfg;
    cfg.hashCost = HashCost::Minimal;
    service_ = std::make_unique<Service>(*store_, cfg, [this] { return now_; });
  }
  static int Status(const std::function<void()>& call) {
    try {
      call();
      return 200;
    } catch (const ApiError& e) {
      return e.Status();
    }
  }

  TempDir dir_;
  int64_t now_ = 1'700'000'000'000;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
};

// Each rate limit counts from its window's first attempt: one millisecond
// before the window ends the next attempt is refused, at its end it is
// counted afresh.
TEST_F(ServiceOnAClock, EachRateLimitWindowEndsExactlyOnTime) {
  constexpr int64_t kMinute = 60 * 1000;
  struct Case {
    const char* name;
    int allowed;
    int64_t window;
    // Makes what round `r` needs and gives the key the limit counts under.
    std::function<std::string(ServiceOnAClock&, const std::string& r)> prepare;
    // Attempt number `i` under that key.
    std::function<int(ServiceOnAClock&, const std::string& key, int i)> attempt;
  };
  const Case cases[] = {
      {"registrations per address", 20, 60 * kMinute,
       [](ServiceOnAClock&, const std::string& r) { return "203.0.113." + r; },
       [](ServiceOnAClock& w, const std::string& address, int i) {
         return Status([&] {
           w.service_->Register("letterrain", "r" + std::to_string(i) + "." + address + "@example.com", "482913",
                                address);
         });
       }},
      {"recovery requests per account", 3, 60 * kMinute,
       [](ServiceOnAClock& w, const std::string& r) {
         w.service_->Register("letterrain", "acct" + r + "@example.com", "482913", "10.1.0." + r);
         return "acct" + r + "@example.com";
       },
       [](ServiceOnAClock& w, const std::string& email, int i) {
         return Status([&] { w.service_->Recover("letterrain", email, "10.2." + std::to_string(i) + ".1"); });
       }},
      {"recovery requests per address", 10, 60 * kMinute,
       [](ServiceOnAClock& w, const std::string& r) {
         for (int i = 0; i <= 10; ++i)
           w.service_->Register("letterrain", "a" + r + "." + std::to_string(i) + "@example.com", "482913", "10.3.0." + r);
         return r;
       },
       [](ServiceOnAClock& w, const std::string& r, int i) {
         return Status([&] {
           w.service_->Recover("letterrain", "a" + r + "." + std::to_string(i) + "@example.com", "198.51.100." + r);
         });
       }},
      {"failed logins per account and address", 5, 15 * kMinute,
       [](ServiceOnAClock& w, const std::string& r) {
         if (r == "7") w.service_->Register("letterrain", "owner@example.com", "482913", "10.4.0.1");
         return "192.0.2." + r;
       },
       [](ServiceOnAClock& w, const std::string& address, int) {
         return Status([&] { w.service_->Login("letterrain", "owner@example.com", "000000", address); });
       }},
  };
  int round = 0;
  for (const Case& c : cases) {
    for (int64_t after : {c.window - 1, c.window}) {
      SCOPED_TRACE(std::string(c.name) + (after == c.window ? ", at the window's end" : ", 1 ms before its end"));
      const std::string key = c.prepare(*this, std::to_string(++round));
      const int64_t start = now_;
      for (int i = 0; i < c.allowed; ++i) {
        now_ = start + i;  // all within the window's first milliseconds
        ASSERT_NE(c.attempt(*this, key, i), 429) << "attempt " << i + 1 << " of " << c.allowed;
      }
      now_ = start + after;
      const int status = c.attempt(*this, key, c.allowed);
      if (after < c.window) {
        EXPECT_EQ(status, 429);
      } else {
        EXPECT_NE(status, 429);
      }
      service_->Housekeeping();
      now_ = start + 3 * 60 * kMinute;  // every window and lock of this round is over
    }
  }
}

// The radius cap holds in the service itself, whatever route asks.
TEST_F(ServiceOnAClock, TheAroundRadiusIsCappedInTheServiceToo) {
  service_->Register("letterrain", "p@example.com", "482913", "10.5.0.1");
  LoginResult l = service_->Login("letterrain", "p@example.com", "482913", "10.5.0.1");
  Session s = service_->Authenticate(l.token);
  service_->UpdateStatistics(s, {{"Bolum", 90}, {"Dakika", 10}});
  service_->ReportScore(s, "letterrain", "levels", 40);
  EXPECT_EQ(service_->Around("letterrain", "levels", l.playerId, 50).entries.size(), 1u);
  for (int radius : {51, 1000, -1}) EXPECT_EQ(Status([&] { service_->Around("letterrain", "levels", l.playerId, radius); }), 400) << radius;
}

}  // namespace
}  // namespace lr::srv::test
