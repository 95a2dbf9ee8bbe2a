#pragma once
// Letters of UTF-8 text. Words, paths and masks count letters (code points),
// not bytes: "KEDİ" has four letters.
#include <string>
#include <string_view>
#include <vector>

namespace lr::utf8 {

// Byte length of the code point that starts with `lead` (1 for stray bytes).
inline size_t Uzunluk(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

inline std::vector<std::string> Harfler(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = std::min(Uzunluk(static_cast<unsigned char>(s[i])), s.size() - i);
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

inline size_t HarfSay(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += std::min(Uzunluk(static_cast<unsigned char>(s[i])), s.size() - i)) ++n;
  return n;
}

// The first `n` letters.
inline std::string Bas(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n && i < s.size(); ++k) i += std::min(Uzunluk(static_cast<unsigned char>(s[i])), s.size() - i);
  return std::string(s.substr(0, i));
}

// Without its last letter.
inline std::string SonuSil(std::string_view s) {
  size_t n = HarfSay(s);
  return n == 0 ? std::string() : Bas(s, n - 1);
}

inline std::string Birlestir(const std::vector<std::string>& harfler, size_t from = 0, size_t to = std::string::npos) {
  std::string out;
  for (size_t i = from; i < harfler.size() && i < to; ++i) out += harfler[i];
  return out;
}

}  // namespace lr::utf8
