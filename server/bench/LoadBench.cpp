// Load on a running letterrain-server over loopback, from this second
// process: statistics updates (the game's seven-value upload, each for a
// random one of 10,000 players) and top-10 reads, on SQLite and on
// PostgreSQL. Each benchmark is one bounded run; it reports requests per
// second and latency percentiles as counters.
//
//   bench_server_load [--benchmark_filter=sqlite] [LRS_BENCH_REQUESTS=N env]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../tests/Harness.h"
#include "../tests/ScaleRig.h"

namespace lr::srv::test {
namespace {

// Drives a live server process from 32 client threads and turns the timings into benchmark
// counters. A benchmark first asks GetRig for the server of its storage kind, which is built and
// seeded on first use and then shared with the other benchmark of that kind. Load then runs the
// threads, which draw requests from one atomic counter and keep their latencies apart until all
// have joined. Report reads the merged, sorted result. A rig whose set-up failed carries an error
// text, and the benchmarks check it before sending any load.
constexpr int kPlayers = 10000;
constexpr int kConnections = 32;

// The floor of 1000 also covers text that is not a number, for which atoi gives 0. A setting of 50
// therefore still runs 1000 requests.
int Requests() {
  const char* env = std::getenv("LRS_BENCH_REQUESTS");
  return env ? std::max(1000, std::atoi(env)) : 100000;
}

// A server on a fresh storage with 10,000 registered, logged-in players.
struct Rig {
  // Declared before the server, so it is destroyed after it: the log and the SQLite file live in
  // this directory.
  TempDir dir;
  ServerProcess server;
  std::vector<std::string> tokens;
  // Empty means the rig is usable. The constructor records a failure here and returns early
  // instead of throwing.
  std::string error;

  explicit Rig(const std::string& kind) {
    std::string db;
    if (kind == "sqlite") {
      db = "sqlite:" + (dir / "bench.sqlite");
    } else {
      PgCluster& pg = PgCluster::Get();
      db = pg.Ok() ? pg.NewDatabase() : "";
      if (db.empty()) {
        error = "PostgreSQL could not start: " + pg.Error();
        return;
      }
    }
    // Players come from many addresses; the per-address limits on
    // registration and login see them through the forwarded header.
    if (!server.Start({"--db", db, "--hash-cost", "minimal", "--trust-forwarded",
                       "--max-connections-per-address", "0"}, dir / "server.log")) {
      error = "server did not start: " + server.Log();
      return;
    }
    tokens.resize(kPlayers);
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> seeders;
    auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < kConnections; ++t) {
      seeders.emplace_back([&] {
        Client c(server.Url());
        for (int i; (i = next++) < kPlayers;) {
          std::string cred = "{\"email\":\"player" + std::to_string(i) + "@bench.example.com\",\"password\":\"" +
                             std::to_string(100000 + i) + "\"}";
          httplib::Headers from = {{"X-Forwarded-For", "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)}};
          // A 503 (the hashing queue full) is tried again, as the game would.
          auto post = [&](const char* path) { return c.PostUntilNotBusy(path, cred, from); };
          Reply reg = post("/v1/titles/letterrain/register");
          Reply login = post("/v1/titles/letterrain/login");
          if (reg.status != 201 || login.status != 200) {
            ++failed;
            continue;
          }
          tokens[i] = login.Str("/token");
          c.Put("/v1/me/display-name", "{\"display_name\":\"PLY" + std::to_string(100000 + i) + "\"}", tokens[i]);
          // A levels score is taken up to the player's own level statistic.
          c.Post("/v1/me/statistics",
                 "{\"statistics\":[{\"name\":\"Bolum\",\"value\":5000},{\"name\":\"Dakika\",\"value\":1000}]}",
                 tokens[i]);
          c.Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":" + std::to_string(i * 7 % 5000) + "}",
                 tokens[i]);
        }
      });
    }
    for (auto& t : seeders) t.join();
    if (failed) error = std::to_string(failed.load()) + " players could not be set up";
    std::cerr << kind << ": " << kPlayers << " players set up in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << " s\n";
  }
};

Rig& GetRig(const std::string& kind) {
  // Rigs last until the process exits. One that failed is kept too, so the second benchmark of
  // that kind skips at once instead of repeating the set-up.
  static std::map<std::string, std::unique_ptr<Rig>> rigs;
  auto& r = rigs[kind];
  if (!r) r = std::make_unique<Rig>(kind);
  return *r;
}

// The game's seven-value upload: level and play minutes where the player
// stands (as the game sends them, level up to the stored one), the rest
// changing.
std::string UpdateBody(std::mt19937& rng) {
  return "{\"statistics\":[{\"name\":\"Bolum\",\"value\":" + std::to_string(4990 + rng() % 10) +
         "},{\"name\":\"Jeton\",\"value\":" + std::to_string(rng() % 100000) +
         "},{\"name\":\"RastgeleBolum\",\"value\":" + std::to_string(rng() % 500) +
         "},{\"name\":\"BonusBolum\",\"value\":" + std::to_string(rng() % 50) +
         "},{\"name\":\"VersiyonNo\",\"value\":58},{\"name\":\"CicekToplam\",\"value\":" +
         std::to_string(rng() % 5000) + "},{\"name\":\"Dakika\",\"value\":1000}]}";
}

struct Outcome {
  double seconds = 0;
  // Ascending once Load returns; Report's percentiles and maximum depend on that order.
  std::vector<double> latenciesMs;
  int errors = 0;
};

// `send(client, rng)` makes one request and returns its status.
template <class Send>
Outcome Load(const std::string& url, int total, Send send) {
  Outcome out;
  std::vector<std::vector<double>> lat(kConnections);
  std::atomic<int> next{0}, errors{0};
  std::vector<std::thread> threads;
  auto t0 = std::chrono::steady_clock::now();
  for (int t = 0; t < kConnections; ++t) {
    threads.emplace_back([&, t] {
      Client c(url);
      std::mt19937 rng(unsigned(t) * 7919u + 1u);
      lat[t].reserve(size_t(total / kConnections + 1));
      while (next++ < total) {
        auto a = std::chrono::steady_clock::now();
        int status = send(c, rng);
        auto b = std::chrono::steady_clock::now();
        if (status != 200) ++errors;
        lat[t].push_back(std::chrono::duration<double, std::milli>(b - a).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (auto& v : lat) out.latenciesMs.insert(out.latenciesMs.end(), v.begin(), v.end());
  std::sort(out.latenciesMs.begin(), out.latenciesMs.end());
  out.errors = errors;
  return out;
}

void Report(benchmark::State& state, const Outcome& o) {
  auto pct = [&](double p) {
    // With 1000 samples, p = 0.50 picks index 500; the clamp keeps p = 1 on the last element.
    return o.latenciesMs.empty() ? 0.0 : o.latenciesMs[std::min(o.latenciesMs.size() - 1, size_t(p * o.latenciesMs.size()))];
  };
  state.SetIterationTime(o.seconds);
  state.counters["req_per_s"] = double(o.latenciesMs.size()) / o.seconds;
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = o.latenciesMs.empty() ? 0 : o.latenciesMs.back();
  state.counters["errors"] = o.errors;
  state.counters["requests"] = double(o.latenciesMs.size());
}

void StatsUpdates(benchmark::State& state, const std::string& kind) {
  Rig& rig = GetRig(kind);
  if (!rig.error.empty()) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  for (auto _ : state) {
    Outcome o = Load(rig.server.Url(), Requests(), [&](Client& c, std::mt19937& rng) {
      int p = int(rng() % kPlayers);
      return c.Post("/v1/me/statistics", UpdateBody(rng), rig.tokens[p]).status;
    });
    Report(state, o);
  }
}

void TopTen(benchmark::State& state, const std::string& kind) {
  Rig& rig = GetRig(kind);
  if (!rig.error.empty()) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  for (auto _ : state) {
    Outcome o = Load(rig.server.Url(), Requests(), [&](Client& c, std::mt19937&) {
      return c.Get("/v1/titles/letterrain/boards/levels/top?count=10").status;
    });
    Report(state, o);
  }
}

// nginx serving a small static file on this machine with the same client:
// the upper bound of one HTTP hop, to read the figures below against.
void NginxStaticFile(benchmark::State& state) {
  TempDir dir;
  std::filesystem::create_directories(dir / "root");
  std::ofstream(dir / "root/index.html") << "<!DOCTYPE html>";
  std::ofstream(dir / "root/small.json") << "{\"updated\":7}";
  NginxProcess nginx;
  std::string error;
  if (!nginx.StartStatic(dir / "nginx", dir / "root", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state)
    Report(state, Load(nginx.Url(), Requests(), [](Client& c, std::mt19937&) { return c.Get("/small.json").status; }));
}

void Health(benchmark::State& state, const std::string& kind) {
  Rig& rig = GetRig(kind);
  if (!rig.error.empty()) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  for (auto _ : state)
    Report(state, Load(rig.server.Url(), Requests(), [](Client& c, std::mt19937&) { return c.Get("/health").status; }));
}

// 64 connections log in with the right password (the real, interactive
// Argon2id cost) as fast as they can, 64 players from 64 addresses, for
// 5 s; meanwhile one connection each asks /health, reads the top 10 and
// uploads statistics in turn. Goal: those p99 under 50 ms.
void UnderLoginFlood(benchmark::State& state) {
  TempDir dir;
  ServerProcess server;
  if (!server.Start({"--db", "sqlite:" + (dir / "flood.sqlite"), "--hash-cost", "interactive", "--trust-forwarded",
                     "--max-connections-per-address", "0"},
                    dir / "server.log")) {
    state.SkipWithError("server did not start");
    return;
  }
  constexpr int kLogins = 64;
  auto cred = [](int i) {
    return "{\"email\":\"flood" + std::to_string(i) + "@bench.example.com\",\"password\":\"482913\"}";
  };
  auto from = [](int i) { return httplib::Headers{{"X-Forwarded-For", "10.9.0." + std::to_string(i + 1)}}; };
  std::string token;
  {
    std::vector<std::thread> reg;
    for (int i = 0; i < kLogins; ++i)
      reg.emplace_back([&, i] {
        Client c(server.Url());
        for (int tries = 0; tries < 50; ++tries) {
          if (c.Raw("POST", "/v1/titles/letterrain/register", cred(i), from(i), "application/json").status == 201) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      });
    for (auto& t : reg) t.join();
    Client c(server.Url());
    token = c.Raw("POST", "/v1/titles/letterrain/login", cred(0), from(0), "application/json").Str("/token");
    c.Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Bolum\",\"value\":5000},{\"name\":\"Dakika\",\"value\":1000}]}",
           token);
  }
  for (auto _ : state) {
    std::atomic<bool> running{true};
    std::atomic<int> ok{0}, busy{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i)
      threads.emplace_back([&, i] {
        Client c(server.Url());
        while (running) {
          int st = c.Raw("POST", "/v1/titles/letterrain/login", cred(i), from(i), "application/json").status;
          ++(st == 200 ? ok : st == 503 ? busy : other);
          if (st != 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      });
    std::vector<double> lat[3];
    std::vector<std::thread> probes;
    for (int k = 0; k < 3; ++k)
      probes.emplace_back([&, k] {
        Client c(server.Url());
        std::mt19937 rng{unsigned(k)};
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
          auto a = std::chrono::steady_clock::now();
          if (k == 0) c.Get("/health");
          else if (k == 1) c.Get("/v1/titles/letterrain/boards/levels/top?count=10");
          else c.Post("/v1/me/statistics", UpdateBody(rng), token);
          lat[k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      });
    for (auto& t : probes) t.join();
    running = false;
    for (auto& t : threads) t.join();
    const char* names[] = {"health", "top10", "update"};
    for (int k = 0; k < 3; ++k) {
      std::sort(lat[k].begin(), lat[k].end());
      state.counters[std::string(names[k]) + "_p50_ms"] = lat[k][lat[k].size() / 2];
      state.counters[std::string(names[k]) + "_p99_ms"] = lat[k][std::min(lat[k].size() - 1, lat[k].size() * 99 / 100)];
    }
    state.counters["logins_ok"] = ok.load();
    state.counters["logins_503"] = busy.load();
    state.counters["logins_other"] = other.load();
    state.SetIterationTime(5);
  }
}

// 1,000 connections ask the web site for a 20 MB file and never read:
// what they add to the server's resident memory. Goal: under 100 MiB.
void WebNonReaders(benchmark::State& state) {
  rlimit rl{};
  getrlimit(RLIMIT_NOFILE, &rl);
  rl.rlim_cur = rl.rlim_max;
  setrlimit(RLIMIT_NOFILE, &rl);
  TempDir dir;
  std::filesystem::create_directories(dir / "site");
  std::ofstream(dir / "site/index.html") << "<!DOCTYPE html>";
  {
    std::ofstream big(dir / "site/game.data", std::ios::binary);
    std::mt19937 rng(3);
    std::string block(1 << 20, '\0');
    for (int m = 0; m < 20; ++m) {
      for (char& ch : block) ch = char(rng());
      big << block;
    }
  }
  ServerProcess server;
  if (!server.Start({"--db", "sqlite:" + (dir / "web.sqlite"), "--web", dir / "site", "--max-connections-per-address",
                     "0"},
                    dir / "server.log")) {
    state.SkipWithError("server did not start");
    return;
  }
  for (auto _ : state) {
    int64_t before = ResidentBytes(server.Pid());
    std::vector<int> fds;
    for (int i = 0; i < 1000; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(uint16_t(server.Port()));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) break;
      std::string req = "GET /game.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      send(fd, req.data(), req.size(), MSG_NOSIGNAL);
      fds.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int64_t during = ResidentBytes(server.Pid());
    for (int fd : fds) close(fd);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["clients"] = double(fds.size());
    state.counters["rss_before_MiB"] = double(before) / (1 << 20);
    state.counters["rss_added_MiB"] = double(during - before) / (1 << 20);
    state.counters["rss_after_close_MiB"] = double(ResidentBytes(server.Pid())) / (1 << 20);
    state.SetIterationTime(3);
  }
}

BENCHMARK(NginxStaticFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Health, sqlite, std::string("sqlite"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StatsUpdates, sqlite, std::string("sqlite"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TopTen, sqlite, std::string("sqlite"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StatsUpdates, postgresql, std::string("postgresql"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TopTen, postgresql, std::string("postgresql"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(UnderLoginFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(WebNonReaders)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lr::srv::test

BENCHMARK_MAIN();
