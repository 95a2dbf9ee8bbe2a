#include "core/SapkaTablosu.h"

namespace lr {

const std::vector<std::pair<const char*, const char*>>& SapkaTablosu() {
  static const std::vector<std::pair<const char*, const char*>> kTablo = {
      {"KAĞIT", "KÂĞIT"},   {"MEKAN", "MEKÂN"},   {"KATİP", "KÂTİP"}, {"DÜKKAN", "DÜKKÂN"},
      {"HİKAYE", "HİKÂYE"}, {"KAİNAT", "KÂİNAT"}, {"İMKAN", "İMKÂN"}, {"RÜZGAR", "RÜZGÂR"},
      {"MİLLİ", "MİLLÎ"},
  };
  return kTablo;
}

}  // namespace lr
