// The fixed step while a 7 x 8 board falls into place: the boxes of a fresh
// level come into view in the top row and fall to their home rows.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Oyun.h"
#include "core/OyunYK.h"

namespace {

const char* kLine =
    "x*78WORDS*ABCDEFGH0706050403020100*BCDEFGHA1514131211100908*CDEFGHAB2322212019181716*"
    "DEFGHABC3130292827262524*EFGHABCD3938373635343332*FGHABCDE4746454443424140*GHABCDEF5554535251504948";

void BM_FixedStepWhileA7x8BoardFalls(benchmark::State& state) {
  lr::OyunAyarlari a;
  a.memoryOnly = true;
  a.offline = true;
  a.realNetwork = false;
  lr::OyunOturumu s(a);
  s.MenuyeKadar();
  lr::OyunYK& o = s.Oyun();
  lr::Engine& e = s.Backend().Eng();
  o.panelOyun->Show();
  uint64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    o.StopAllSequences();
    o.oyunModu = lr::OyunModu::Oyunda;
    o.hareketliKutuSayisi = 0;
    o.kutuKaydi.clear();
    o.silinenKelimeler = "*";
    o.sTestBolum = kLine;
    o.BolumAc(30);
    const uint64_t first = e.FixedStepCount();
    state.ResumeTiming();
    s.Backend().RunUntil([&] { return s.TahtaDurgunMu(); }, 4000);
    steps += e.FixedStepCount() - first;
  }
  state.counters["fixed_steps"] = benchmark::Counter(static_cast<double>(steps));
  state.counters["us_per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepWhileA7x8BoardFalls)->Unit(benchmark::kMillisecond);

}  // namespace
