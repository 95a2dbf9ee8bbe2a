// bench_server_slow: latency of /health, a login and a statistics update
// from 127.0.0.1 while 200 slow connections (one header line every 3 s) and
// 1,000 idle ones come from 127.0.0.2, against the same calls with no
// attack. The goal: p99 under 100 ms under attack.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../tests/Harness.h"
#include "../tests/SlowAttack.h"

namespace lr::srv::test {
namespace {

// Measures three calls in a fixed order, round after round for ten seconds, against a server
// process on a temporary SQLite file. The order matters: the login of a round yields the token
// that its statistics call sends. Times are kept per kind, sorted, and reported as percentiles per
// kind and over all calls together. Both benchmarks at the end share this body; the flag alone
// decides whether a SlowAttack is opened before the timed loop and held until the function
// returns.
void Calls(benchmark::State& state, bool attack) {
  TempDir dir;
  ServerProcess server;
  if (!server.Start({"--db", "sqlite:" + (dir / "db.sqlite"), "--hash-cost", "minimal"}, dir / "server.log")) {
    state.SkipWithError("server did not start");
    return;
  }
  Client api(server.Url());
  const std::string cred = "{\"email\":\"bench@example.com\",\"password\":\"482913\"}";
  api.Post("/v1/titles/letterrain/register", cred);
  std::unique_ptr<SlowAttack> a;
  if (attack) {
    // The pause gives the attack time to open its connections before the first timed call.
    a = std::make_unique<SlowAttack>(server.Port(), 200, 1000);
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  for (auto _ : state) {
    std::vector<double> ms[3];
    int errors = 0;
    std::string token;
    auto t0 = std::chrono::steady_clock::now();
    auto end = t0 + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      for (int kind = 0; kind < 3; ++kind) {
        // Each call on a new connection (a device whose connection was
        // closed while idle).
        auto s = std::chrono::steady_clock::now();
        Client fresh(server.Url());
        Reply r = kind == 0   ? fresh.Get("/health")
                  : kind == 1 ? fresh.Post("/v1/titles/letterrain/login", cred)
                              : fresh.Post("/v1/me/statistics",
                                         "{\"statistics\":[{\"name\":\"Dakika\",\"value\":" +
                                             std::to_string(ms[2].size()) + "}]}",
                                         token);
        // The span covers building the client as well as the call; reading the token comes after
        // it.
        ms[kind].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count());
        if (kind == 1) token = r.Str("/token");
        if (r.status != 200) ++errors;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    const char* names[] = {"health", "login", "stats"};
    std::vector<double> all;
    for (int k = 0; k < 3; ++k) {
      std::sort(ms[k].begin(), ms[k].end());
      // With 200 samples the index is 200 * 99 / 100 = 198, the second largest; with one sample it
      // is 0.
      state.counters[std::string(names[k]) + "_p99_ms"] = ms[k][std::min(ms[k].size() - 1, ms[k].size() * 99 / 100)];
      all.insert(all.end(), ms[k].begin(), ms[k].end());
    }
    std::sort(all.begin(), all.end());
    state.counters["p50_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    state.counters["max_ms"] = all.back();
    state.counters["calls"] = double(all.size());
    state.counters["errors"] = errors;
    if (a) state.counters["attack_reopened"] = a->Reopened();
  }
}

// One iteration is enough because the body loops for ten seconds itself, and the reported time is
// what it passes to SetIterationTime.
BENCHMARK_CAPTURE(Calls, quiet, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Calls, slow_and_idle_attack, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lr::srv::test

BENCHMARK_MAIN();
