// Cost of replacing a small file whole (temporary file, flush, rename,
// folder flush), as every save of the record does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"

namespace {

void BM_WriteAll(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lr-bench-XXXXXX").string();
  const std::string dir = ::mkdtemp(pattern.data());
  const std::string bytes(static_cast<size_t>(state.range(0)), 'r');
  for (auto _ : state)
    if (!lr::files::WriteAll(dir + "/save.dat", bytes)) state.SkipWithError("write failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteAll)->Arg(3 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
