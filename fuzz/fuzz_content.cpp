// The content loader over arbitrary text: every record type, and level
// numbers mapped through whatever lists were read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Icerik.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  lr::Bolum b;
  lr::Sozluk d;
  lr::Soru q;
  lr::Bonus x;
  lr::IcerikOku(text, b);
  lr::IcerikOku(text, d);
  lr::IcerikOku(text, q);
  lr::IcerikOku(text, x);
  size_t n = 0;
  for (auto& l : d.veri) n += l.size();
  // Every word read came from the text, so there can never be more than it holds.
  if (n > size) __builtin_trap();
  return 0;
}
