// Encoding and decoding of the save file for a record in mid game: three
// 189-letter board snapshots and long Turkish word lists, as saved at every
// level change and read at every start.
#include <benchmark/benchmark.h>

#include <string>

#include "progress/VeriDosya.h"

namespace {

// Letters are strings because six of the thirteen take two bytes in UTF-8, which makes the board
// longer than 189 bytes. Since 7 and 13 share no factor, 13 steps in a row visit each letter once;
// seed 1 starts Ğ, B, Ü.
std::string Board(int seed) {
  const char* letters[] = {"A", "Ğ", "Ü", "Ş", "Ö", "Ç", "İ", "I", "B", "C", "E", "K", "L"};
  std::string board;
  for (int i = 0; i < 189; ++i) board += letters[(i * 7 + seed) % 13];
  return board;
}

std::string Words(int count) {
  const char* words[] = {"ağaç", "böcek", "çiçek", "dağ", "eşek", "ılık", "iğne", "öykü", "şeker",
                         "üzüm", "kelime", "yağmur"};
  std::string list = "*";
  // The running number keeps entries distinct once the twelve words repeat: ağaç0 comes back as
  // ağaç12. Words(2) gives "*,ağaç0,böcek1".
  for (int i = 0; i < count; ++i) list += std::string(",") + words[i % 12] + std::to_string(i);
  return list;
}

lr::Veri Played() {
  lr::Veri v;
  for (int i = 0; i < lr::Veri::kCicekSayisi; ++i) v.cicek[i] = i * 113;
  v.ibreW = 150;
  v.ibreWgeri = 140;
  // The level and the coins go in through Gizle, as the game stores them; the other counts are
  // plain.
  v.bolum = lr::Gizle(850);
  v.rastBolum = 312;
  v.jeton = lr::Gizle(12345);
  v.bonusBolum = 40;
  v.birikenDamla = 77;
  v.dakika = 5400;
  v.oyuncuNo = "TUR-482-913";
  v.kutuK = Board(1);
  v.kutuKrast = Board(2);
  v.kutuBonusBlm = Board(3);
  v.silKelime = Words(40);
  v.silKelimeRast = Words(25);
  v.extKelime = Words(120);
  v.extKelimeRast = Words(80);
  v.silKelimeBonusBlm = Words(30);
  v.extKelimeBonusBlm = Words(90);
  return v;
}

void BM_VeriKodla(benchmark::State& state) {
  const lr::Veri veri = Played();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string file = lr::VeriKodla(veri);
    bytes = file.size();
    benchmark::DoNotOptimize(file);
  }
  // Each pass encodes the same record, so the last size times the iterations is the total.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_VeriKodla);

void BM_VeriCoz(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const std::string file = lr::VeriKodla(Played());
  for (auto _ : state) {
    lr::VeriCozumu cozum = lr::VeriCoz(file);
    // A file that does not decode stops the run with the decoder's own message.
    if (cozum.durum != lr::VeriDurumu::Tamam) state.SkipWithError(cozum.hata.c_str());
    benchmark::DoNotOptimize(cozum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_VeriCoz);

}  // namespace
