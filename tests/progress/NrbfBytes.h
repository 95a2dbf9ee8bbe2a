#pragma once
// Builds MS-NRBF streams byte by byte for the save file tests, independently
// of the writer under test: each call appends one field or record as the
// format lays it out.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lr::test {

class NrbfBytes {
 public:
  NrbfBytes& U8(uint8_t b) {
    bytes_.push_back(static_cast<char>(b));
    return *this;
  }
  NrbfBytes& I32(int32_t v) {
    for (int k = 0; k < 4; ++k) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  // A length-prefixed string: 7 bits of the byte count at a time.
  NrbfBytes& Lps(std::string_view s) {
    size_t n = s.size();
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    return Raw(s);
  }
  NrbfBytes& Raw(std::string_view s) {
    bytes_.append(s);
    return *this;
  }

  NrbfBytes& Header(int32_t rootId = 1, int32_t headerId = -1, int32_t major = 1, int32_t minor = 0) {
    return U8(0x00).I32(rootId).I32(headerId).I32(major).I32(minor);
  }
  NrbfBytes& Library(int32_t id, std::string_view name) { return U8(0x0C).I32(id).Lps(name); }

  // A ClassWithMembersAndTypes up to (not including) its member values.
  // Types: 'i' Int32, 's' String, 'a' Int32 array.
  NrbfBytes& Class(int32_t id, std::string_view name,
                   const std::vector<std::pair<std::string, char>>& members, int32_t libraryId) {
    U8(0x05).I32(id).Lps(name).I32(static_cast<int32_t>(members.size()));
    for (const auto& m : members) Lps(m.first);
    for (const auto& m : members) U8(m.second == 'i' ? 0x00 : m.second == 's' ? 0x01 : 0x07);
    for (const auto& m : members) {
      if (m.second != 's') U8(0x08);
    }
    return I32(libraryId);
  }

  NrbfBytes& String(int32_t id, std::string_view value) { return U8(0x06).I32(id).Lps(value); }
  NrbfBytes& Ref(int32_t id) { return U8(0x09).I32(id); }
  NrbfBytes& Null() { return U8(0x0A); }
  NrbfBytes& Array(int32_t id, const std::vector<int32_t>& values) {
    U8(0x0F).I32(id).I32(static_cast<int32_t>(values.size())).U8(0x08);
    for (int32_t v : values) I32(v);
    return *this;
  }
  NrbfBytes& End() { return U8(0x0B); }

  const std::string& str() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// The save record's members in stored order, with their types.
inline std::vector<std::pair<std::string, char>> VeriMembers() {
  return {{"cicek", 'a'},          {"ibreW", 'i'},         {"ibreWgeri", 'i'},
          {"bolum", 'i'},          {"rastBolum", 'i'},     {"jeton", 'i'},
          {"bonusBolum", 'i'},     {"birikenDamla", 'i'},  {"dakika", 'i'},
          {"oyuncuNo", 's'},       {"kutuK", 's'},         {"kutuKrast", 's'},
          {"silKelime", 's'},      {"silKelimeRast", 's'}, {"extKelime", 's'},
          {"extKelimeRast", 's'},  {"kutuBonusBlm", 's'},  {"silKelimeBonusBlm", 's'},
          {"extKelimeBonusBlm", 's'}};
}

}  // namespace lr::test
