// bench_server_scale: statistics updates through nginx to one and to three
// letterrain-server instances on one PostgreSQL database (all on this
// machine, loopback): updates/s and latency percentiles. 2,000 players,
// 64 keep-alive connections to nginx from four loopback addresses (nginx
// lets one address hold 16); LRS_BENCH_REQUESTS sets the count (default
// 40,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "../tests/ScaleRig.h"

namespace lr::srv::test {
namespace {

constexpr int kPlayers = 2000;
// Enough connections that three instances have work for all their threads:
// 16 from each of four addresses (what nginx lets one address hold,
// limit_conn 16), as players behind several addresses would.
constexpr int kConnections = 64;
constexpr int kAddresses = 4;

int Requests() {
  const char* v = getenv("LRS_BENCH_REQUESTS");
  return v ? std::max(1000, atoi(v)) : 40000;
}

void Updates(benchmark::State& state, int instances) {
  TempDir dir;
  ScaleRig rig;
  std::string error;
  if (!rig.Start(instances, dir, &error, {"--threads", "16"})) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Players are made on the first instance directly, each from an address
  // of its own (the instances trust X-Forwarded-For from loopback), so that
  // the registration limit per address does not stop the set-up.
  std::vector<std::string> tokens(kPlayers);
  std::atomic<int> next{0}, failed{0};
  std::vector<std::thread> seeders;
  for (int t = 0; t < 16; ++t) {
    seeders.emplace_back([&] {
      Client c(rig.Instance(0).Url());
      for (int i; (i = next++) < kPlayers;) {
        std::string cred = "{\"email\":\"p" + std::to_string(i) + "@bench.example.com\",\"password\":\"482913\"}";
        httplib::Headers from = {{"X-Forwarded-For", "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250)}};
        auto post = [&](const char* path) { return c.PostUntilNotBusy(path, cred, from); };
        Reply reg = post("/v1/titles/letterrain/register");
        Reply login = post("/v1/titles/letterrain/login");
        if (reg.status != 201 || login.status != 200) ++failed;
        tokens[size_t(i)] = login.Str("/token");
      }
    });
  }
  for (auto& t : seeders) t.join();
  if (failed) {
    state.SkipWithError("players could not be set up");
    return;
  }
  const int total = Requests();
  for (auto _ : state) {
    std::vector<std::vector<double>> lat(kConnections);
    std::atomic<int> n{0}, errors{0};
    std::vector<std::thread> threads;
    auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < kConnections; ++t) {
      threads.emplace_back([&, t] {
        Client c(rig.Url());
        c.From("127.0.0." + std::to_string(1 + t % kAddresses));
        std::mt19937 rng(unsigned(t) * 7919u + 1u);
        while (n++ < total) {
          int p = int(rng() % kPlayers);
          // Level and play minutes where the player stands, the rest changing.
          std::string body = "{\"statistics\":[{\"name\":\"Bolum\",\"value\":" + std::to_string(2 + rng() % 10) +
                             "},{\"name\":\"Jeton\",\"value\":" + std::to_string(rng() % 100000) +
                             "},{\"name\":\"RastgeleBolum\",\"value\":" + std::to_string(rng() % 500) +
                             "},{\"name\":\"BonusBolum\",\"value\":" + std::to_string(rng() % 50) +
                             "},{\"name\":\"VersiyonNo\",\"value\":58},{\"name\":\"CicekToplam\",\"value\":" +
                             std::to_string(rng() % 5000) + "},{\"name\":\"Dakika\",\"value\":0}]}";
          auto a = std::chrono::steady_clock::now();
          Reply r = c.Post("/v1/me/statistics", body, tokens[size_t(p)]);
          int status = r.status;
          if (status != 200 && errors < 5) std::cerr << "update answered " << status << " " << r.body << "\n";
          lat[size_t(t)].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
          if (status != 200) ++errors;
        }
      });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> all;
    for (auto& v : lat) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double q) { return all[std::min(all.size() - 1, size_t(q * double(all.size())))]; };
    state.SetIterationTime(seconds);
    state.counters["updates_per_s"] = double(all.size()) / seconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = all.back();
    state.counters["errors"] = errors.load();
  }
  rig.Stop();
}

BENCHMARK_CAPTURE(Updates, one_instance, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Updates, three_instances, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lr::srv::test

BENCHMARK_MAIN();
