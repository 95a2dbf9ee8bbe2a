// The remote message page reader: the page checks and cleaning, the message
// block and the corrections block, and the service's JSON answers, over
// arbitrary bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/MesajSayfasi.h"
#include "services/Sunucu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string metin(reinterpret_cast<const char*>(data), size);
  std::string icerik;
  if (lr::SayfaIceriginiAl(metin, icerik)) {
    std::vector<std::string> parcalar = lr::Bol(icerik, "=~=");
    lr::MesajBlogu m = lr::MesajBloguOku(parcalar[0], size % 2 == 0);
    if (m.durum == lr::MesajBlogu::Tamam && m.alanlar.size() < 10) __builtin_trap();
    if (parcalar.size() > 1) {
      std::array<int32_t, 6> d{};
      lr::DuzeltmeBul(lr::Bol(parcalar[1], "\n"), "QWE-123-456", d);
    }
  }
  // The same bytes as a block and as corrections on their own.
  lr::MesajBloguOku(metin, true);
  std::array<int32_t, 6> d{};
  lr::DuzeltmeBul(lr::Bol(metin, "\n"), "QWE-123-456", d);
  lr::Istatistikler s;
  lr::IstatistikOku(metin, s);
  std::vector<lr::SkorSatiri> k;
  lr::SkorlariOku(metin, k);
  lr::HataMesaji(metin);
  return 0;
}
