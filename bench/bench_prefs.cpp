// Cost of one save of the preference store after the game changed a
// record's worth of keys (about 60), and of an open that loads them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Prefs.h"

namespace {

// Declare it before the store that lives in it: locals are destroyed in reverse order, so the
// store closes before the folder is removed.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lr-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in place, so the pattern must be a mutable
    // string.
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

void FillRecord(lr::Prefs& p, int round) {
  for (int i = 0; i < 20; ++i) {
    // The round shifts each value, so no key keeps the one it had a round earlier: int.3 is 4 in
    // round 1 and 5 in round 2.
    p.SetInt("int." + std::to_string(i), round + i);
    p.SetFloat("float." + std::to_string(i), static_cast<float>(round) * 0.5f + i);
    p.SetString("string." + std::to_string(i), "value " + std::to_string(round + i));
  }
}

void BM_SaveSixtyChangedKeys(benchmark::State& state) {
  Folder dir;
  lr::SqlitePrefs prefs(dir.path + "/prefs.db");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillRecord(prefs, ++round);
    state.ResumeTiming();
    if (!prefs.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveSixtyChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_SaveNothingPending(benchmark::State& state) {
  Folder dir;
  lr::SqlitePrefs prefs(dir.path + "/prefs.db");
  FillRecord(prefs, 1);
  // Writes the sixty keys before timing starts, so the loop measures saves with no change since
  // the last one.
  prefs.Save();
  for (auto _ : state) benchmark::DoNotOptimize(prefs.Save());
}
BENCHMARK(BM_SaveNothingPending);

void BM_OpenAndLoad(benchmark::State& state) {
  Folder dir;
  const std::string path = dir.path + "/prefs.db";
  {
    // The inner scope destroys this store before the timed opens begin.
    lr::SqlitePrefs prefs(path);
    for (int i = 0; i < state.range(0); ++i) prefs.SetInt("key." + std::to_string(i), i);
    prefs.Save();
  }
  for (auto _ : state) {
    lr::SqlitePrefs prefs(path);
    // Opening and closing the store both fall within the timed loop, beside this one read.
    benchmark::DoNotOptimize(prefs.GetInt("key.0"));
  }
}
BENCHMARK(BM_OpenAndLoad)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
