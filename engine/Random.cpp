#include "engine/Random.h"

#include <algorithm>
#include <cmath>

namespace lr {

// xoroshiro128+ (Blackman and Vigna, 2018 constants 24/16/37), seeded through
// splitmix64 so that nearby seeds give unrelated streams. Only integer
// arithmetic of fixed width is used, so every platform yields the same
// sequence for the same seed.

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t sm = seed;
  s_[0] = SplitMix64(sm);
  s_[1] = SplitMix64(sm);
  // The all-zero state would only ever produce zeros.
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

uint32_t Random::NextU32() {
  const uint64_t s0 = s_[0];
  uint64_t s1 = s_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  s_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  s_[1] = Rotl(s1, 37);
  // The low bits of the "+" output are the weakest; keep the high half.
  return static_cast<uint32_t>(result >> 32);
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint32_t span =
      static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  // Lemire's multiply-and-reject: the high word of x * span is uniform in
  // [0, span) once the few low words that would favour some results are
  // thrown away.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return min;
  // u covers [0, 1] with both ends reachable (0 and 2^32 - 1 map to them).
  const double u = static_cast<double>(NextU32()) / 4294967295.0;
  const double lo = min, hi = max;
  float v = static_cast<float>(lo + (hi - lo) * u);
  // Rounding to float must not step outside the requested range.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

}  // namespace lr
