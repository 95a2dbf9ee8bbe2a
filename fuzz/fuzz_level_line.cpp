// Level opening over arbitrary level lines: every line either opens a level
// or takes a failure path back to the menu; never a crash.
//
// The session is made once and reused, and each run leaves it as it found
// it, so that a run's memory is all given back by its end: libFuzzer then
// skips its leak check (a scan of the whole heap, the whole content loaded,
// and a second run of the input), which it makes after every run that
// allocates more than it frees. So the run stops the sequences it started,
// puts the level back, and empties the developer log it wrote to (a log of
// the latest 200 lines, which otherwise keeps a line or two of every run).
// A broken line makes the game either reload its content files (the first
// time at a level) or skip the level (the second time): the reload reads the
// same files whatever the line was, so after the first input every broken
// line takes the skip.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/Log.h"

namespace {

lr::OyunOturumu& Session() {
  static std::unique_ptr<lr::OyunOturumu> s = [] {
    lr::OyunAyarlari a;
    a.memoryOnly = true;
    a.offline = true;
    a.realNetwork = false;
    a.seed = 1;
    auto o = std::make_unique<lr::OyunOturumu>(a);
    o->MenuyeKadar();
    return o;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lr::OyunOturumu& s = Session();
  lr::OyunYK& o = s.Oyun();
  static bool first = true;
  if (!first) o.engine->Pref().SetInt("hataliblm", o.veri.Level());
  first = false;
  const auto level = o.veri.bolum;
  std::string line(reinterpret_cast<const char*>(data), size);
  // Long enough to be taken as the test line.
  if (line.size() < 26) line.append(26 - line.size(), '*');
  o.StopAllSequences();
  o.oyunModu = lr::OyunModu::Oyunda;
  o.bilgiEkraniMi = false;
  o.hareketliKutuSayisi = 0;
  o.iOyunCesit = 0;
  o.kutuKaydi.clear();
  o.silinenKelimeler = "*";
  o.sTestBolum = line;
  o.BolumAc(1);
  s.Backend().RunFrames(3);
  o.StopAllSequences();
  o.veri.bolum = level;
  lr::ClearRecentLog();
  return 0;
}
