// One selection-and-check cycle on the board (press, drag over 8 boxes,
// release, dictionary look-up) and opening a 7 x 8 level.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Oyun.h"
#include "core/KutuKod.h"
#include "core/OyunYK.h"

namespace {

// A 7 x 8 board of eight-letter words, one per column.
const char* kLine =
    "x*78WORDS*ABCDEFGH0706050403020100*BCDEFGHA1514131211100908*CDEFGHAB2322212019181716*"
    "DEFGHABC3130292827262524*EFGHABCD3938373635343332*FGHABCDE4746454443424140*GHABCDEF5554535251504948";

std::unique_ptr<lr::OyunOturumu> Game() {
  lr::OyunAyarlari a;
  a.memoryOnly = true;
  a.offline = true;
  a.realNetwork = false;
  auto s = std::make_unique<lr::OyunOturumu>(a);
  s->MenuyeKadar();
  // A dictionary of 60,000 words in its lists, none of them on the board.
  lr::OyunYK& o = s->Oyun();
  for (int len = 3; len <= 15; ++len)
    for (int i = 0; i < 4600; ++i) o.sozluk.Liste(len).push_back(std::string(static_cast<size_t>(len), 'Z') + std::to_string(i));
  o.KelimeGecerliMi("WARMUP");
  return s;
}

void Open(lr::OyunOturumu& s) {
  lr::OyunYK& o = s.Oyun();
  o.StopAllSequences();
  o.oyunModu = lr::OyunModu::Oyunda;
  o.bilgiEkraniMi = false;
  o.hareketliKutuSayisi = 0;
  o.kutuKaydi.clear();
  o.silinenKelimeler = "*";
  o.sTestBolum = kLine;
  o.BolumAc(30);
}

void BM_OpenLevel7x8(benchmark::State& state) {
  auto s = Game();
  for (auto _ : state) Open(*s);
}
BENCHMARK(BM_OpenLevel7x8)->Unit(benchmark::kMicrosecond);

void BM_SelectAndCheck8Boxes(benchmark::State& state) {
  auto s = Game();
  Open(*s);
  lr::OyunYK& o = s->Oyun();
  o.panelOyun->Show();
  for (int n = 0; n < 63; ++n) {
    o.Kutu(n).durum = lr::KutuDurumu::Duruyor;
    o.Kutu(n).konumY = o.Kutu(n).ilkY;
  }
  lr::Engine& e = s->Backend().Eng();
  // Row 0 across the columns then up column 6: a path that is no level word.
  const int path[] = {0, 8, 16, 24, 32, 40, 48, 49};
  for (auto _ : state) {
    o.hareketliKutuSayisi = 0;
    o.oyunModu = lr::OyunModu::Oyunda;
    e.PointerDown(o.kutu[path[0]]);
    for (int i = 1; i < 8; ++i) e.PointerEnter(o.kutu[static_cast<size_t>(path[i])]);
    const size_t selected = o.secilenler.size();
    e.PointerUp();
    if (selected != 8) state.SkipWithError("the finger did not select 8 boxes");
    for (int n : path) o.Kutu(n).fRenkSay = 0;
  }
}
BENCHMARK(BM_SelectAndCheck8Boxes)->Unit(benchmark::kMicrosecond);

void BM_DictionaryLookup(benchmark::State& state) {
  auto s = Game();
  lr::OyunYK& o = s->Oyun();
  for (auto _ : state) benchmark::DoNotOptimize(o.KelimeGecerliMi("ZZZZZZZ4599"));
}
BENCHMARK(BM_DictionaryLookup);

}  // namespace
