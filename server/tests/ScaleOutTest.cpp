// Three instances on one PostgreSQL database behind nginx: a bounded load
// through nginx, one instance killed with SIGKILL halfway, every
// acknowledged write stored, and the rate limits holding across instances;
// slow requests do not take the instances out of nginx's upstream.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "ScaleRig.h"

namespace lr::srv::test {
namespace {

std::string Credentials(const std::string& email) {
  return "{\"email\":\"" + email + "\",\"password\":\"482913\"}";
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ScaleOut, ThreeInstancesBehindNginxLoseNoAcknowledgedWrite) {
  TempDir dir;
  ScaleRig rig;
  std::string error;
  ASSERT_TRUE(rig.Start(3, dir, &error, {"--threads", "8", "--log-requests"})) << error;
  Client api(rig.Url());

  constexpr int kPlayers = 12;
  constexpr int kUpdatesEach = 400;
  std::vector<std::string> tokens;
  for (int i = 0; i < kPlayers; ++i) {
    std::string email = "scale" + std::to_string(i) + "@example.com";
    ASSERT_EQ(api.Post("/v1/titles/letterrain/register", Credentials(email)).status, 201);
    Reply login = api.Post("/v1/titles/letterrain/login", Credentials(email));
    ASSERT_EQ(login.status, 200) << login.body;
    tokens.push_back(login.Str("/token"));
  }

  // Each player counts "Jeton" up, one request at a time, through nginx;
  // it remembers the last value acknowledged (200) and the last one sent.
  std::vector<int64_t> acked(kPlayers, 0), sent(kPlayers, 0);
  std::atomic<int> done{0}, refused{0};
  std::vector<std::thread> clients;
  for (int p = 0; p < kPlayers; ++p) {
    clients.emplace_back([&, p] {
      Client c(rig.Url());
      for (int64_t v = 1; v <= kUpdatesEach; ++v) {
        sent[p] = v;
        Reply r = c.Post("/v1/me/statistics",
                         "{\"statistics\":[{\"name\":\"Jeton\",\"value\":" + std::to_string(v) + "}]}", tokens[p]);
        if (r.status == 200) acked[p] = v;
        else ++refused;  // the killed instance's requests: not acknowledged
        ++done;
      }
    });
  }
  while (done < kPlayers * kUpdatesEach / 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  rig.Instance(1).Kill();
  for (auto& t : clients) t.join();
  std::cout << kPlayers * kUpdatesEach << " updates, " << refused << " not acknowledged around the kill\n";
  EXPECT_LT(refused.load(), kPlayers * kUpdatesEach / 10);

  for (int p = 0; p < kPlayers; ++p) {
    Reply r = api.Get("/v1/me/statistics", tokens[p]);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.Str("/statistics/0/name"), "Jeton");
    int64_t stored = r.Int("/statistics/0/value");
    EXPECT_GE(stored, acked[p]) << "player " << p << " lost an acknowledged update";
    EXPECT_LE(stored, sent[p]) << "player " << p;
    EXPECT_EQ(acked[p], kUpdatesEach) << "the last updates went to the instances still running";
  }

  // The login limit holds across the two instances left: nginx spreads the
  // attempts, the count is the database's.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(api.Post("/v1/titles/letterrain/login", "{\"email\":\"scale0@example.com\",\"password\":\"11111" +
                                                          std::to_string(i) + "\"}")
                  .status,
              401);
  Reply locked = api.Post("/v1/titles/letterrain/login", Credentials("scale0@example.com"));
  EXPECT_EQ(locked.status, 429) << locked.body;
  EXPECT_GT(std::atoi(locked.header("Retry-After").c_str()), 0);
  size_t served0 = Count(rig.Instance(0).Log(), "POST /v1/titles/letterrain/login 401");
  size_t served2 = Count(rig.Instance(2).Log(), "POST /v1/titles/letterrain/login 401");
  EXPECT_EQ(served0 + served2, 5u);
  EXPECT_GT(served0, 0u) << "both instances took wrong passwords";
  EXPECT_GT(served2, 0u) << "both instances took wrong passwords";
  rig.Stop();
}

// One player's seven-value saves from 16 connections at once, in shuffled
// name orders, through nginx to three instances: every save answers 200,
// no instance is taken out, and every player keeps being served.
TEST(ScaleOut, OnePlayersParallelSavesThroughNginxKeepEveryInstanceServing) {
  TempDir dir;
  ScaleRig rig;
  std::string error;
  ASSERT_TRUE(rig.Start(3, dir, &error, {"--threads", "8"})) << error;
  Client api(rig.Url());
  ASSERT_EQ(api.Post("/v1/titles/letterrain/register", Credentials("busy@example.com")).status, 201);
  std::string token = api.Post("/v1/titles/letterrain/login", Credentials("busy@example.com")).Str("/token");
  ASSERT_FALSE(token.empty());
  constexpr int kClients = 16, kRounds = 20;
  std::atomic<int> ok{0};
  std::atomic<int> other{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      Client c(rig.Url());
      std::mt19937 rng{uint32_t(i)};
      for (int round = 0; round < kRounds; ++round) {
        std::vector<std::string> items = {"{\"name\":\"Bolum\",\"value\":40}",
                                          "{\"name\":\"Jeton\",\"value\":" + std::to_string(i) + "}",
                                          "{\"name\":\"RastgeleBolum\",\"value\":" + std::to_string(round) + "}",
                                          "{\"name\":\"BonusBolum\",\"value\":3}",
                                          "{\"name\":\"VersiyonNo\",\"value\":58}",
                                          "{\"name\":\"CicekToplam\",\"value\":95}",
                                          "{\"name\":\"Dakika\",\"value\":100}"};
        std::shuffle(items.begin(), items.end(), rng);
        std::string body = "{\"statistics\":[";
        for (size_t k = 0; k < items.size(); ++k) body += (k ? "," : "") + items[k];
        Reply r = c.Post("/v1/me/statistics", body + "]}", token);
        ++(r.status == 200 ? ok : other);
      }
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(ok, kClients * kRounds) << other << " saves failed";
  EXPECT_EQ(api.Get("/health").status, 200);
  std::string nginxLog = ReadWholeFile(dir / "nginx/logs/error.log");
  EXPECT_EQ(nginxLog.find("no live upstreams"), std::string::npos) << nginxLog;
  EXPECT_EQ(nginxLog.find("upstream timed out"), std::string::npos) << nginxLog;
  rig.Stop();
}

// One slow request on each of two instances (a save waiting on a lock the
// test holds, past nginx's read time-out, shortened here to 1 s from the
// shipped 35 s) is one failure for each: with the shipped max_fails both
// stay in the upstream and the next requests are served, where taking an
// instance out on one failure would answer every player 502 for 10 s.
TEST(ScaleOut, OneSlowRequestPerInstanceTakesNoInstanceOut) {
  TempDir dir;
  ScaleRig rig;
  std::string error;
  ASSERT_TRUE(rig.Start(2, dir, &error, {"--threads", "4"}, {"proxy_read_timeout 1s"})) << error;
  Client api(rig.Url());
  Reply reg = api.Post("/v1/titles/letterrain/register", Credentials("slowsave@example.com"));
  ASSERT_EQ(reg.status, 201) << reg.body;
  std::string token = api.Post("/v1/titles/letterrain/login", Credentials("slowsave@example.com")).Str("/token");
  ASSERT_FALSE(token.empty());

  // The player's row locked from outside: the player's saves wait.
  PGconn* lock = PQconnectdb(rig.Database().c_str());
  ASSERT_EQ(PQstatus(lock), CONNECTION_OK) << PQerrorMessage(lock);
  auto sql = [&](const std::string& q) {
    PGresult* r = PQexec(lock, q.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
  };
  ASSERT_TRUE(sql("BEGIN"));
  ASSERT_TRUE(sql("SELECT id FROM players WHERE id = " + std::to_string(reg.Int("/player_id")) + " FOR UPDATE"));

  // Two saves at once: least_conn sends the second to the other instance.
  std::vector<int> slow(2, 0);
  std::vector<std::thread> savers;
  for (int i = 0; i < 2; ++i) {
    savers.emplace_back([&, i] {
      Client c(rig.Url());
      slow[size_t(i)] = c.Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Jeton\",\"value\":5}]}", token).status;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (auto& t : savers) t.join();
  EXPECT_EQ(slow, (std::vector<int>{504, 504})) << "each save timed out at nginx";
  ASSERT_TRUE(sql("ROLLBACK"));
  PQfinish(lock);

  int served = 0;
  for (int i = 0; i < 10; ++i) served += api.Get("/health").status == 200;
  EXPECT_EQ(served, 10) << "an instance was taken out after one slow request";
  EXPECT_EQ(api.Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Jeton\",\"value\":6}]}", token).status, 200);
  rig.Stop();
}

}  // namespace
}  // namespace lr::srv::test
