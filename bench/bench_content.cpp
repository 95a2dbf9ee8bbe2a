// Loading an edition's four content files into the records, against reading
// and parsing the same files with simdjson alone. The files are made here to
// the sizes of a full edition: 60,000 dictionary words, 4,363 level lines,
// 5,000 question entries and 181 bonus levels.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

#include "core/Icerik.h"
#include "engine/Random.h"

namespace {

struct Files {
  std::string levels, dictionary, questions, bonus;
};

std::string Word(lr::Random& r, int len) {
  static const char* kLetters[] = {"A", "B", "C", "Ç", "D", "E", "F", "G", "Ğ", "H", "I", "İ", "J", "K", "L", "M",
                                   "N", "O", "Ö", "P", "R", "S", "Ş", "T", "U", "Ü", "V", "Y", "Z"};
  std::string w;
  for (int i = 0; i < len; ++i) w += kLetters[r.Range(0, 29)];
  return w;
}

std::string List(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ',';
    s += '"' + items[i] + '"';
  }
  return s + "]";
}

const Files& Edition() {
  static const Files f = [] {
    lr::Random r(42);
    Files out;
    std::string dic = "{";
    for (int len = 3; len <= 15; ++len) {
      std::vector<std::string> words;
      int n = len <= 9 ? 7000 - (len - 3) * 300 : 2900;
      for (int i = 0; i < n; ++i) words.push_back(Word(r, len));
      if (len > 3) dic += ',';
      dic += "\"veri" + std::string(len < 10 ? "0" : "") + std::to_string(len) + "\":" + List(words);
    }
    out.dictionary = dic + "}";
    auto line = [&](int i) {
      std::string l = std::to_string(i) + "*56KONU BAŞLIĞI   İKİNCİ SATIR";
      for (int w = 0; w < 6; ++w) {
        std::string word = Word(r, 5);
        l += "*" + word;
        for (int k = 0; k < 5; ++k) l += std::to_string(10 + (w * 5 + k) % 46);
      }
      return l;
    };
    std::vector<std::string> ilk, ekN, ekHLP, bonus, q;
    for (int i = 0; i < 2000; ++i) ilk.push_back(line(i));
    for (int i = 0; i < 1182; ++i) ekN.push_back(line(i));
    for (int i = 0; i < 1181; ++i) ekHLP.push_back(line(i));
    for (int i = 0; i < 181; ++i) bonus.push_back(line(i));
    for (int i = 0; i < 2500; ++i) {
      q.push_back(Word(r, 6));
      q.push_back("Bir soru metni, yaklaşık altmış karakter uzunluğunda bir ipucu " + std::to_string(i));
    }
    out.levels = "{\"ilk\":" + List(ilk) + ",\"ekN\":" + List(ekN) + ",\"ekHLP\":" + List(ekHLP) + "}";
    out.bonus = "{\"bolum\":" + List(bonus) + "}";
    out.questions = "{\"liste\":" + List(q) + "}";
    return out;
  }();
  return f;
}

void BM_SimdjsonParseOnly(benchmark::State& state) {
  const Files& f = Edition();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    for (const std::string* s : {&f.levels, &f.dictionary, &f.questions, &f.bonus}) {
      simdjson::dom::element doc;
      auto err = parser.parse(s->data(), s->size(), true).get(doc);
      benchmark::DoNotOptimize(err);
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.levels.size() + f.dictionary.size() + f.questions.size() +
                                               f.bonus.size()));
}
BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMillisecond);

void BM_LoadEditionIntoRecords(benchmark::State& state) {
  const Files& f = Edition();
  lr::Bolum b;
  lr::Sozluk d;
  lr::Soru q;
  lr::Bonus x;
  for (auto _ : state) {
    bool ok = lr::IcerikOku(f.levels, b) && lr::IcerikOku(f.dictionary, d) && lr::IcerikOku(f.questions, q) &&
              lr::IcerikOku(f.bonus, x);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["words"] = static_cast<double>(d.KelimeSayisi());
  state.counters["levels"] = static_cast<double>(b.Toplam());
}
BENCHMARK(BM_LoadEditionIntoRecords)->Unit(benchmark::kMillisecond);

}  // namespace
