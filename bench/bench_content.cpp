// The shipped content files of both editions (content/ENG, content/TUR):
// reading and loading an edition's four files into the records, against
// reading and parsing the same files with simdjson alone; building the
// dictionary's look-up tables (made on the first search of each length,
// not while loading); one dictionary look-up (words that are in the
// list and words that are not); and the resident memory of a headless game
// of the edition once its dictionary is searchable.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Oyun.h"
#include "core/Icerik.h"
#include "core/OyunYK.h"
#include "engine/Random.h"

namespace {

const char* const kEditions[] = {"ENG", "TUR"};
const char* const kFiles[] = {"levels.json", "dictionary.json", "questions.json", "bonus.json"};

std::string Path(int edition, const char* file) {
  return std::string(LR_SOURCE_DIR) + "/content/" + kEditions[edition] + "/" + file;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ReadAndParseWithSimdjson(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  simdjson::dom::parser parser;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const char* f : kFiles) {
      const std::string text = ReadFile(Path(e, f));
      bytes += text.size();
      simdjson::dom::element doc;
      auto err = parser.parse(text).get(doc);
      benchmark::DoNotOptimize(err);
      benchmark::DoNotOptimize(doc);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_ReadAndParseWithSimdjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadAndLoadIntoRecords(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  size_t words = 0;
  for (auto _ : state) {
    lr::Bolum b;
    lr::Sozluk d;
    lr::Soru q;
    lr::Bonus x;
    const bool ok = lr::IcerikOku(ReadFile(Path(e, "levels.json")), b) &&
                    lr::IcerikOku(ReadFile(Path(e, "dictionary.json")), d) &&
                    lr::IcerikOku(ReadFile(Path(e, "questions.json")), q) &&
                    lr::IcerikOku(ReadFile(Path(e, "bonus.json")), x);
    if (!ok) state.SkipWithError("the content does not load");
    words = d.KelimeSayisi();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["words"] = static_cast<double>(words);
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_ReadAndLoadIntoRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game session of the edition at the menu, its dictionary searchable.
std::unique_ptr<lr::OyunOturumu> Session(int e) {
  lr::OyunAyarlari a;
  a.edition = kEditions[e];
  a.memoryOnly = true;
  a.offline = true;
  a.realNetwork = false;
  a.contentDir = std::string(LR_SOURCE_DIR) + "/content";
  auto s = std::make_unique<lr::OyunOturumu>(a);
  s->MenuyeKadar();
  s->Oyun().KelimeGecerliMi("WARMUP");
  return s;
}

// All thirteen lengths' tables (each is made on the first search of its
// length after the dictionary was read).
void BM_BuildLookupTables(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  auto s = Session(e);
  lr::OyunYK& o = s->Oyun();
  std::vector<std::string> probes;
  for (int len = 3; len <= 15; ++len) probes.push_back(std::string(static_cast<size_t>(len), 'Q'));
  for (auto _ : state) {
    o.SozlukYenilendi();
    for (const auto& p : probes) benchmark::DoNotOptimize(o.KelimeGecerliMi(p));
  }
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_BuildLookupTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Half the look-ups find a word of the list, half look for a word that is
// not there (a real word with one letter changed), in a fixed random order.
void BM_DictionaryLookup(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  auto s = Session(e);
  lr::OyunYK& o = s->Oyun();
  lr::Random r(7);
  std::vector<std::string> words;
  for (int i = 0; i < 4096; ++i) {
    const int len = r.Range(3, 9);
    const auto& l = o.sozluk.Liste(len);
    if (l.empty()) continue;
    std::string w = l[static_cast<size_t>(r.Range(0, static_cast<int>(l.size())))];
    if (i % 2) w.back() = w.back() == 'Q' ? 'X' : 'Q';
    words.push_back(w);
  }
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += o.KelimeGecerliMi(words[i]);
    i = (i + 1) % words.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_DictionaryLookup)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true);

// The same look-ups in the dictionary's compact form, which the web edition
// searches in place (made here by the web build's web/make_dawg.py).
void BM_CompactDictionaryLookup(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  auto s = Session(e);
  lr::OyunYK& o = s->Oyun();
  lr::Random r(7);
  std::vector<std::string> words;
  for (int i = 0; i < 4096; ++i) {
    const int len = r.Range(3, 9);
    const auto& l = o.sozluk.Liste(len);
    if (l.empty()) continue;
    std::string w = l[static_cast<size_t>(r.Range(0, static_cast<int>(l.size())))];
    if (i % 2) w.back() = w.back() == 'Q' ? 'X' : 'Q';
    words.push_back(w);
  }
  const std::string out = "/tmp/lr-bench-" + std::to_string(::getpid()) + ".dawg";
  const std::string cmd = "python3 '" + std::string(LR_SOURCE_DIR) + "/web/make_dawg.py' '" + std::string(LR_SOURCE_DIR) +
                          "/content/" + kEditions[e] + "/dictionary.json' '" + out + "'";
  if (std::system(cmd.c_str()) != 0) {
    state.SkipWithError("make_dawg.py did not run");
    return;
  }
  std::ifstream in(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(out.c_str());
  o.sozluk = lr::Sozluk();
  o.sozluk.ozet = bytes;
  o.SozlukYenilendi();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += o.KelimeGecerliMi(words[i]);
    i = (i + 1) % words.size();
  }
  benchmark::DoNotOptimize(found);
  state.counters["form_KB"] = static_cast<double>(bytes.size()) / 1024.0;
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_CompactDictionaryLookup)->Arg(0)->Arg(1)->Repetitions(3)->ReportAggregatesOnly(true);

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// The peak resident memory of this process after a headless game of the
// edition has loaded its content and searched its dictionary (the
// benchmark program's own memory included).
void BM_HeadlessPeakResidentMemory(benchmark::State& state) {
  const int e = static_cast<int>(state.range(0));
  std::unique_ptr<lr::OyunOturumu> s;
  for (auto _ : state) s = Session(e);
  state.counters["peak_rss_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
  state.SetLabel(kEditions[e]);
}
BENCHMARK(BM_HeadlessPeakResidentMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
