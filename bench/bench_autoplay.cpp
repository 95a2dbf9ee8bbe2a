// Autoplay over 50 levels: game time played against wall time.
#include <benchmark/benchmark.h>

#include "app/Otomatik.h"
#include "app/Oyun.h"

namespace {

void BM_Autoplay50Levels(benchmark::State& state) {
  double gameSeconds = 0, wallMs = 0;
  for (auto _ : state) {
    lr::OyunAyarlari a;
    a.memoryOnly = true;
    a.offline = true;
    a.realNetwork = false;
    // The session is built inside the timed loop, so the benchmark's own time includes its setup,
    // while the ratio below uses only r.ms.
    lr::OyunOturumu s(a);
    lr::OtomatikSonuc r = lr::OtomatikOyna(s, 50);
    if (!r.ok || r.levelsPlayed != 50) state.SkipWithError("autoplay did not finish 50 levels");
    // Counts 40 frames as one game second: 4000 frames add 100.
    gameSeconds += static_cast<double>(r.frames) / 40.0;
    wallMs += r.ms;
  }
  state.counters["realtime_ratio"] = gameSeconds / (wallMs / 1000.0);
}
BENCHMARK(BM_Autoplay50Levels)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
