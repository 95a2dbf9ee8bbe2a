// Slow and idle clients: deadlines for a request's headers and body whatever
// trickles in, the idle keep-alive time, the per-address connection cap, and
// the service answering others while one address holds many connections.
// Also the metrics address.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Harness.h"
#include "SlowAttack.h"

namespace lr::srv::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

int Connect(int port, const char* source = "127.0.0.1", bool nonblocking = false) {
  return ConnectFrom(port, source, nonblocking);
}

// Seconds until the server closes `fd`, sending `drip` every `everyMs`
// meanwhile; -1 when it is still open after `limitS`.
double SecondsUntilClosed(int fd, const std::string& drip, int everyMs, double limitS) {
  auto t0 = SteadyClock::now();
  auto next = t0;
  while (std::chrono::duration<double>(SteadyClock::now() - t0).count() < limitS) {
    if (!drip.empty() && SteadyClock::now() >= next) {
      if (send(fd, drip.data(), drip.size(), MSG_NOSIGNAL) < 0)
        return std::chrono::duration<double>(SteadyClock::now() - t0).count();
      next += std::chrono::milliseconds(everyMs);
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return std::chrono::duration<double>(SteadyClock::now() - t0).count();
    }
  }
  return -1;
}

bool SendAll(int fd, const std::string& s) { return send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }

class Deadlines : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--db", "sqlite:" + (dir_ / "db.sqlite"), "--hash-cost", "minimal"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(server_.Start(args, dir_ / "server.log")) << server_.Log();
  }
  TempDir dir_;
  ServerProcess server_;
};

TEST_F(Deadlines, HeadersMustArriveWholeWithinTheirTime) {
  Start({"--header-timeout", "2"});
  // One header byte every 300 ms: each byte alone would keep a per-read
  // timeout happy.
  int fd = Connect(server_.Port());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /health HTTP/1.1\r\n"));
  double s = SecondsUntilClosed(fd, "X", 300, 8);
  close(fd);
  EXPECT_GT(s, 1.5);
  EXPECT_LT(s, 3.5) << "closed after " << s << " s (-1: never)";
  // A connection that sends nothing at all is closed by the same deadline.
  fd = Connect(server_.Port());
  s = SecondsUntilClosed(fd, "", 0, 8);
  close(fd);
  EXPECT_GT(s, 1.5);
  EXPECT_LT(s, 3.5) << s;
}

TEST_F(Deadlines, TheBodyMustArriveWithinItsTime) {
  Start({"--body-timeout", "2"});
  int fd = Connect(server_.Port());
  ASSERT_TRUE(SendAll(fd, "POST /v1/titles/letterrain/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                          "Content-Length: 200\r\n\r\n{"));
  double s = SecondsUntilClosed(fd, " ", 300, 8);
  close(fd);
  EXPECT_GT(s, 1.5);
  EXPECT_LT(s, 3.5) << s;
}

TEST_F(Deadlines, IdleKeepAliveConnectionsClose) {
  Start({"--idle-timeout", "1"});
  int fd = Connect(server_.Port());
  ASSERT_TRUE(SendAll(fd, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 5000), 0);
  ssize_t n = recv(fd, buf, sizeof buf, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, size_t(n)).rfind("HTTP/1.1 200", 0), 0u);
  double s = SecondsUntilClosed(fd, "", 0, 6);
  close(fd);
  EXPECT_GT(s, 0.7);
  EXPECT_LT(s, 2.5) << s;
}

TEST_F(Deadlines, OneAddressHoldsAtMostItsShareOfConnections) {
  RaiseFileLimit();
  Start({"--max-connections-per-address", "4", "--metrics", "127.0.0.1:0"});
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(Connect(server_.Port(), "127.0.0.2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The fifth is closed at once; the four stay open.
  int fifth = Connect(server_.Port(), "127.0.0.2");
  double s = SecondsUntilClosed(fifth, "", 0, 3);
  close(fifth);
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 1.0);
  for (int fd : held) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "a connection under the cap was closed";
  }
  // Other addresses are served.
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/health").status, 200);
  // A closed one makes room.
  close(held.back());
  held.pop_back();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int again = Connect(server_.Port(), "127.0.0.2");
  ASSERT_TRUE(SendAll(again, "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  char buf[256];
  pollfd p{again, POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 3000), 0);
  EXPECT_GT(recv(again, buf, sizeof buf, 0), 0);
  close(again);

  // The metrics count the refusal and the requests, in the text format.
  std::string log = server_.Log();
  size_t at = log.find("metrics on http://");
  ASSERT_NE(at, std::string::npos) << log;
  int mport = std::atoi(log.c_str() + log.find(':', at + 18) + 1);
  Reply m = RawExchange(mport, "GET", "/metrics");
  EXPECT_EQ(m.status, 200);
  EXPECT_EQ(m.header("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  EXPECT_NE(m.body.find("lrs_connections_refused_total{reason=\"per_address\"} 1\n"), std::string::npos) << m.body;
  EXPECT_NE(m.body.find("lrs_http_requests_total{method=\"GET\",route=\"/health\",status=\"200\"} "), std::string::npos);
  EXPECT_NE(m.body.find("lrs_http_request_duration_seconds_bucket{route=\"/health\",le=\"+Inf\"} "), std::string::npos);
  EXPECT_NE(m.body.find("lrs_storage_duration_seconds_count{op=\"read\"} "), std::string::npos);
  EXPECT_NE(m.body.find("\nlrs_open_connections "), std::string::npos);
  // The public address does not serve them.
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/metrics").status, 404);
  for (int fd : held) close(fd);
}

TEST(MetricsOption, OnlyOnLoopback) {
  TempDir dir;
  std::string out;
  for (const char* metrics : {"0.0.0.0:9100", "127.evil.example:0", "localhost.evil.example:0"}) {
    EXPECT_EQ(RunProgram({ServerBinary(), "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "db.sqlite"),
                          "--metrics", metrics},
                         &out),
              2)
        << metrics;
    EXPECT_NE(out.find("--metrics wants a loopback HOST:PORT"), std::string::npos) << metrics << ": " << out;
  }
  EXPECT_EQ(RunProgram({ServerBinary(), "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "db.sqlite"),
                        "--header-timeout", "0"},
                       &out),
            2);
}

}  // namespace

// 200 connections that send an unfinished request one header line every
// 3 s and 1,000 that send nothing, all from 127.0.0.2, reopened as soon as
// the server closes them; meanwhile 127.0.0.1 calls /health, logs in and
// uploads statistics. Every call is answered, p99 under 100 ms.
TEST(SlowClients, OthersAreServedWhileOneAddressHoldsAThousandConnections) {
  RaiseFileLimit();
  TempDir dir;
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", "sqlite:" + (dir / "db.sqlite"), "--hash-cost", "minimal"}, dir / "server.log"))
      << server.Log();
  Client api(server.Url());
  // Ten players take turns logging in: each stays within its logins an hour.
  auto credentials = [](size_t i) {
    return "{\"email\":\"p" + std::to_string(i % 10) + "@example.com\",\"password\":\"482913\"}";
  };
  for (size_t i = 0; i < 10; ++i)
    ASSERT_EQ(api.Post("/v1/titles/letterrain/register", credentials(i)).status, 201);

  SlowAttack attack(server.Port(), 200, 1000);
  std::this_thread::sleep_for(std::chrono::seconds(1));

  std::vector<double> ms;
  int failures = 0;
  auto deadline = SteadyClock::now() + std::chrono::seconds(4);
  std::string token;
  while (SteadyClock::now() < deadline) {
    for (int kind = 0; kind < 3; ++kind) {
      // Each call on a new connection, as a device whose connection closed
      // while it was idle: it must get in past the attack.
      auto t0 = SteadyClock::now();
      Client fresh(server.Url());
      Client& api = fresh;
      Reply r = kind == 0   ? api.Get("/health")
                : kind == 1 ? api.Post("/v1/titles/letterrain/login", credentials(ms.size()))
                            : api.Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Jeton\",\"value\":" +
                                                                std::to_string(ms.size()) + "}]}",
                                       token);
      ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
      if (kind == 1) token = r.Str("/token");
      if (r.status != 200) ++failures;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  attack.Stop();
  std::sort(ms.begin(), ms.end());
  double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  std::cout << "calls " << ms.size() << ", p50 " << ms[ms.size() / 2] << " ms, p99 " << p99 << " ms, max "
            << ms.back() << " ms; attacker connections reopened " << attack.Reopened() << "\n";
  EXPECT_EQ(failures, 0);
  EXPECT_GT(ms.size(), 60u);
  EXPECT_LT(p99, 100.0);
  EXPECT_GT(attack.Reopened(), 500) << "the server should close connections over the per-address cap";
}

}  // namespace lr::srv::test
