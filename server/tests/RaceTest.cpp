// Requests of one player racing each other, over real HTTP on 127.0.0.1
// against both storages: parallel statistics saves, one reset link used
// many times at once, a client that leaves while its request waits on a
// lock, several servers migrating one fresh database together.
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "Fixture.h"

namespace lr::srv::test {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Race = ServerTest;

// The game's seven-value upload, in an order of the caller's choosing.
std::string SevenStats(std::vector<std::pair<std::string, int>> stats) {
  std::string s = "{\"statistics\":[";
  for (size_t i = 0; i < stats.size(); ++i)
    s += (i ? "," : "") + std::string("{\"name\":\"") + stats[i].first + "\",\"value\":" +
         std::to_string(stats[i].second) + "}";
  return s + "]}";
}

// 16 connections save one account's seven statistics, each in its own
// shuffled order, while /health is asked all along: every save is
// answered 200 (no deadlock, no stall) and /health keeps answering.
TEST_P(Race, ParallelSavesOfOnePlayerAllSucceed) {
  extraArgs_ = {"--max-connections-per-address", "0"};
  RestartServer();
  std::string token = NewPlayer("racer@example.com");
  constexpr int kClients = 16, kRounds = 12;
  std::atomic<int> ok{0}, failed{0};
  std::atomic<bool> running{true};
  std::string lastFailure;
  std::mutex failureMutex;
  double worstHealthMs = 0;
  std::thread health([&] {
    Client c(server_.Url());
    while (running) {
      auto t0 = SteadyClock::now();
      Reply r = c.Get("/health");
      double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
      worstHealthMs = std::max(worstHealthMs, r.status == 200 ? ms : 1e9);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::barrier start(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      Client c(server_.Url());
      std::mt19937 rng{uint32_t(i)};
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<std::string, int>> stats = {
            {"Bolum", 40}, {"Jeton", 1000 + i}, {"RastgeleBolum", round}, {"BonusBolum", 3},
            {"VersiyonNo", 58}, {"CicekToplam", 95}, {"Dakika", 100}};
        std::shuffle(stats.begin(), stats.end(), rng);
        Reply r = c.Post("/v1/me/statistics", SevenStats(stats), token);
        if (r.status == 200) {
          ++ok;
        } else {
          ++failed;
          std::lock_guard lock(failureMutex);
          lastFailure = std::to_string(r.status) + " " + r.body;
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  running = false;
  health.join();
  EXPECT_EQ(ok, kClients * kRounds) << failed << " failed, the last: " << lastFailure;
  EXPECT_LT(worstHealthMs, 5000) << "/health stalled while one player's saves raced";
  Reply got = api_->Get("/v1/me/statistics", token);
  EXPECT_EQ(got.Count("/statistics"), 7u) << got.body;
}

// 15 requests with one reset link at once: exactly one changes the
// password, the others answer 410, and only that one's password works.
TEST_P(Race, OneResetLinkChangesThePasswordOnce) {
  // Room for every try's password hash at once: all of them reach the link.
  extraArgs_ = {"--max-connections-per-address", "0", "--hash-queue", "16"};
  RestartServer();
  NewPlayer("twice@example.com");
  ASSERT_EQ(api_->Post("/v1/titles/letterrain/recover", "{\"email\":\"twice@example.com\"}").status, 202);
  std::string mail = WaitForMail(mailDir_);
  size_t at = mail.find("token=");
  ASSERT_NE(at, std::string::npos) << mail;
  const std::string token = mail.substr(at + 6, 43);
  constexpr int kTries = 15;
  std::vector<int> status(kTries, 0);
  std::barrier start(kTries);
  std::vector<std::thread> tries;
  for (int i = 0; i < kTries; ++i) {
    tries.emplace_back([&, i] {
      Client c(server_.Url());
      c.Get("/health");  // connected before the start
      start.arrive_and_wait();
      status[i] = c.Post("/v1/titles/letterrain/reset",
                         "{\"token\":\"" + token + "\",\"password\":\"newpass" + std::to_string(10 + i) + "\"}")
                      .status;
    });
  }
  for (auto& t : tries) t.join();
  int changed = int(std::count(status.begin(), status.end(), 200));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(std::count(status.begin(), status.end(), 410), kTries - 1);
  int winner = int(std::find(status.begin(), status.end(), 200) - status.begin());
  if (winner < kTries) {
    Login("twice@example.com", "newpass" + std::to_string(10 + winner));
    int loser = (winner + 1) % kTries;
    EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", "{\"email\":\"twice@example.com\",\"password\":\"newpass" +
                                                            std::to_string(10 + loser) + "\"}")
                  .status,
              401);
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, Race, ::testing::Values("sqlite", "postgresql"), StorageName);

PGconn* Connect(const std::string& url) {
  PGconn* c = PQconnectdb(url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    ADD_FAILURE() << PQerrorMessage(c);
    PQfinish(c);
    return nullptr;
  }
  return c;
}

bool Exec(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  if (!ok) ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
  PQclear(r);
  return ok;
}

// Server sessions of this database waiting for a lock.
int LockWaiters(PGconn* c) {
  PGresult* r = PQexec(c,
                       "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'");
  int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
  PQclear(r);
  return n;
}

bool WaitFor(const std::function<bool()>& cond, int ms) {
  for (auto until = SteadyClock::now() + std::chrono::milliseconds(ms); SteadyClock::now() < until;) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return cond();
}

// A save waits on the player's row, held by another transaction; its
// client closes the connection: the server stops that work at once instead
// of waiting on for the lock.
TEST(ClientGone, ItsRequestStopsWaitingOnTheStorage) {
  PgCluster& pg = PgCluster::Get();
  ASSERT_TRUE(pg.Ok()) << pg.Error();
  TempDir dir;
  std::string db = pg.NewDatabase();
  ASSERT_FALSE(db.empty()) << pg.Error();
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", db, "--hash-cost", "minimal"}, dir / "server.log")) << server.Log();
  Client api(server.Url());
  const std::string cred = "{\"email\":\"leaver@example.com\",\"password\":\"482913\"}";
  int64_t id = api.Post("/v1/titles/letterrain/register", cred).Int("/player_id");
  std::string token = api.Post("/v1/titles/letterrain/login", cred).Str("/token");
  ASSERT_FALSE(token.empty());

  PGconn* holder = Connect(db);
  PGconn* watcher = Connect(db);
  ASSERT_TRUE(holder && watcher);
  ASSERT_TRUE(Exec(holder, "BEGIN"));
  ASSERT_TRUE(Exec(holder, "SELECT id FROM players WHERE id = " + std::to_string(id) + " FOR UPDATE"));

  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(server.Port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  std::string body = "{\"statistics\":[{\"name\":\"Jeton\",\"value\":5}]}";
  std::string req = "POST /v1/me/statistics HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n" + body;
  ASSERT_EQ(send(fd, req.data(), req.size(), MSG_NOSIGNAL), ssize_t(req.size()));
  EXPECT_TRUE(WaitFor([&] { return LockWaiters(watcher) == 1; }, 5000)) << "the save never waited on the lock";
  close(fd);
  EXPECT_TRUE(WaitFor([&] { return LockWaiters(watcher) == 0; }, 3000))
      << "the server kept waiting for a client that left";
  Exec(holder, "ROLLBACK");
  EXPECT_EQ(api.Get("/health").status, 200);
  EXPECT_EQ(api.Post("/v1/me/statistics", body, token).status, 200);
  PQfinish(holder);
  PQfinish(watcher);
  server.Stop();
  EXPECT_EQ(server.ExitStatus(), 0) << server.Log();
}

// Three servers started at the same moment on one fresh database: one
// applies the schema, the others wait for it, and all three come up.
TEST(Migrations, ThreeServersStartTogetherOnAFreshDatabase) {
  PgCluster& pg = PgCluster::Get();
  ASSERT_TRUE(pg.Ok()) << pg.Error();
  TempDir dir;
  for (int round = 0; round < 3; ++round) {
    std::string db = pg.NewDatabase();
    ASSERT_FALSE(db.empty()) << pg.Error();
    ServerProcess servers[3];
    bool up[3] = {false, false, false};
    std::vector<std::thread> starts;
    for (int i = 0; i < 3; ++i)
      starts.emplace_back([&, i] {
        up[i] = servers[i].Start({"--db", db, "--hash-cost", "minimal"},
                                 dir / ("server" + std::to_string(round) + "-" + std::to_string(i) + ".log"));
      });
    for (auto& t : starts) t.join();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(up[i]) << "round " << round << ", server " << i << ":\n" << servers[i].Log();
  }
}

}  // namespace
}  // namespace lr::srv::test
