#include "core/SozlukOzeti.h"

#include <cstdint>
#include <cstring>

namespace lr::sozluk_ozeti {

namespace {

constexpr char kImza[8] = {'L', 'R', 'D', 'A', 'W', 'G', '1', '\0'};
constexpr size_t kBaslik = 16;

uint32_t Oku(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t Kenar(std::string_view b, uint32_t i) { return Oku(b, kBaslik + size_t{i} * 4); }

}  // namespace

bool OzetMi(std::string_view bytes) { return bytes.size() >= sizeof kImza && std::memcmp(bytes.data(), kImza, sizeof kImza) == 0; }

std::string Denetle(std::string_view bytes, size_t* kelimeSayisi) {
  if (!OzetMi(bytes)) return "not a compact dictionary";
  if (bytes.size() < kBaslik) return "the compact dictionary is cut short";
  const uint32_t kenarlar = Oku(bytes, 12);
  if (kenarlar < 1 || (bytes.size() - kBaslik) / 4 != kenarlar || (bytes.size() - kBaslik) % 4 != 0)
    return "the compact dictionary's size does not match its edge count";
  if (kenarlar > 1 && !(Kenar(bytes, kenarlar - 1) & (1u << 9))) return "the compact dictionary's last node runs past its end";
  for (uint32_t i = 1; i < kenarlar; ++i) {
    const uint32_t hedef = Kenar(bytes, i) >> 10;
    if (hedef >= kenarlar || hedef == 1) return "an edge of the compact dictionary leads outside it";
  }
  if (kelimeSayisi) *kelimeSayisi = Oku(bytes, 8);
  return "";
}

bool Icerir(std::string_view bytes, std::string_view kelime) {
  if (kelime.empty() || bytes.size() < kBaslik + 8) return false;
  const uint32_t kenarlar = Oku(bytes, 12);
  uint32_t dugum = 1;
  bool son = false;
  for (unsigned char c : kelime) {
    if (dugum == 0) return false;
    bool bulundu = false;
    for (uint32_t i = dugum; i < kenarlar; ++i) {
      const uint32_t k = Kenar(bytes, i);
      if ((k & 0xFF) == c) {
        son = (k >> 8) & 1;
        dugum = k >> 10;
        bulundu = true;
        break;
      }
      if ((k & 0xFF) > c || (k >> 9) & 1) break;  // edges are in byte order
    }
    if (!bulundu) return false;
  }
  return son;
}

}  // namespace lr::sozluk_ozeti
