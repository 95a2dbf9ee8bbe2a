// Level opening over arbitrary level lines: every line either opens a level
// or takes a failure path back to the menu; never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Oyun.h"
#include "core/OyunYK.h"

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
  return 0;
}
