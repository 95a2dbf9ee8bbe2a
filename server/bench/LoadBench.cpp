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

#include "../tests/Harness.h"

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
      // An empty name stands for both failures, a cluster that is not up and a database that could
      // not be made.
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
    // Sized before the threads start, so each can write its own players' elements without a lock
    // or a reallocation.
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
          Reply reg = c.Raw("POST", "/v1/titles/letterrain/register", cred, from, "application/json");
          Reply login = c.Raw("POST", "/v1/titles/letterrain/login", cred, from, "application/json");
          if (reg.status != 201 || login.status != 200) {
            ++failed;
            continue;
          }
          tokens[i] = login.Str("/token");
          c.Put("/v1/me/display-name", "{\"display_name\":\"PLY" + std::to_string(100000 + i) + "\"}", tokens[i]);
          // A levels score is taken up to the player's own level statistic.
          c.Post("/v1/me/statistics", "{\"statistics\":[{\"name\":\"Bolum\",\"value\":5000}]}", tokens[i]);
          // Scores stay below the 5000 posted just above. Player 1000 gets 7000 % 5000 = 2000, and
          // across 10,000 players each value from 0 to 4999 comes up twice.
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

struct Outcome {
  double seconds = 0;
  // Ascending once Load returns; Report's percentiles and maximum depend on that order.
  std::vector<double> latenciesMs;
  int errors = 0;
};

// `send(client, rng)` makes one request and returns its status.
template <class Send>
Outcome Load(const Rig& rig, int total, Send send) {
  Outcome out;
  std::vector<std::vector<double>> lat(kConnections);
  std::atomic<int> next{0}, errors{0};
  std::vector<std::thread> threads;
  auto t0 = std::chrono::steady_clock::now();
  for (int t = 0; t < kConnections; ++t) {
    // The thread number is copied because the loop goes on changing it. The other captures outlive
    // the threads, which are joined below.
    threads.emplace_back([&, t] {
      Client c(rig.server.Url());
      // Fixed seeds, different per thread (1, 7920, ...), repeat the same random sequences in
      // every run.
      std::mt19937 rng(unsigned(t) * 7919u + 1u);
      // An even share, 3126 for 100,000 requests. It is no limit, as a faster thread may claim
      // more.
      lat[t].reserve(size_t(total / kConnections + 1));
      while (next++ < total) {
        auto a = std::chrono::steady_clock::now();
        // The timed span covers all of `send`, including any request body it builds.
        int status = send(c, rng);
        auto b = std::chrono::steady_clock::now();
        // A failed request still adds its latency, so it counts in the rate and percentiles as
        // well.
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
    Outcome o = Load(rig, Requests(), [&](Client& c, std::mt19937& rng) {
      int p = int(rng() % kPlayers), level = int(rng() % 2000);
      std::string body = "{\"statistics\":[{\"name\":\"Bolum\",\"value\":" + std::to_string(level) +
                         "},{\"name\":\"Jeton\",\"value\":" + std::to_string(rng() % 100000) +
                         "},{\"name\":\"RastgeleBolum\",\"value\":" + std::to_string(rng() % 500) +
                         "},{\"name\":\"BonusBolum\",\"value\":" + std::to_string(rng() % 50) +
                         "},{\"name\":\"VersiyonNo\",\"value\":58},{\"name\":\"CicekToplam\",\"value\":" +
                         std::to_string(rng() % 5000) + "},{\"name\":\"Dakika\",\"value\":" +
                         std::to_string(rng() % 100000) + "}]}";
      // Tokens are no longer written after set-up, so the threads read them without a lock.
      return c.Post("/v1/me/statistics", body, rig.tokens[p]).status;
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
    Outcome o = Load(rig, Requests(), [&](Client& c, std::mt19937&) {
      return c.Get("/v1/titles/letterrain/boards/levels/top?count=10").status;
    });
    Report(state, o);
  }
}

// Manual time makes the library use the seconds Report sets, and the single iteration stops it
// from repeating the load to reach a minimum time.
BENCHMARK_CAPTURE(StatsUpdates, sqlite, std::string("sqlite"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TopTen, sqlite, std::string("sqlite"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StatsUpdates, postgresql, std::string("postgresql"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TopTen, postgresql, std::string("postgresql"))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lr::srv::test

BENCHMARK_MAIN();
