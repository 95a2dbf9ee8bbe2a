#pragma once
// The game's random numbers (never used for secrets). Seedable so a run can be
// replayed; the sequence is the same on every platform.
#include <cstdint>

namespace lr {

// A cheap, well-mixed 32-bit integer hash: stable picture details (sparkle
// directions, line shapes, noise) from a number, the same on every platform.
inline uint32_t Mix32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed1e77ULL) { Seed(seed); }
  void Seed(uint64_t seed);
  // Integer in [min, maxExclusive); returns min when the range is empty.
  int32_t Range(int32_t min, int32_t maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint32_t NextU32();

 private:
  uint64_t s_[2];
};

}  // namespace lr
