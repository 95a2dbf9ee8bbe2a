#pragma once
// The hidden number form in which the save record keeps the current level and
// the coins: a shown value n is stored as F * n - O and shown again as
// (hidden + O) / F. O exceeds F times every reachable level, so hidden level
// numbers are negative; F * 1 999 999 - O fits in 32 bits. Reading and writing
// saves must use the same pair, so these are fixed for every build.
#include <cstdint>

namespace lr {

struct GizliSayiAyar {
  static constexpr int32_t kCarpan = 7;           // F
  static constexpr int32_t kFark = 1000000000;    // O
};

// Hides (sifreleMi true) or shows (false) a number. Computed in 64 bits so a
// corrupt stored value cannot overflow; the result is truncated toward zero as
// the integer division of the format requires.
constexpr int32_t SayiDonustur(int32_t iSayi, bool sifreleMi) {
  if (sifreleMi) {
    return static_cast<int32_t>(static_cast<int64_t>(iSayi) * GizliSayiAyar::kCarpan -
                                GizliSayiAyar::kFark);
  }
  return static_cast<int32_t>((static_cast<int64_t>(iSayi) + GizliSayiAyar::kFark) /
                              GizliSayiAyar::kCarpan);
}

constexpr int32_t Gizle(int32_t shown) { return SayiDonustur(shown, true); }
constexpr int32_t Goster(int32_t hidden) { return SayiDonustur(hidden, false); }

static_assert(Goster(Gizle(1)) == 1 && Goster(Gizle(1999999)) == 1999999);
static_assert(Gizle(9999999) < 0, "hidden level numbers must stay negative");

}  // namespace lr
