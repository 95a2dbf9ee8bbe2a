#pragma once
#include <cmath>

namespace lr {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Moves `from` toward `to` by at most `step`, landing on `to` when nearer.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= step || len == 0.0f) return to;
  return from + d * (step / len);
}

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// ping-pong(t, L) = L - |(t mod 2L) - L|: a triangle wave between 0 and L.
inline float PingPong(float t, float length) {
  if (length <= 0) return 0;
  float m = std::fmod(t, 2 * length);
  if (m < 0) m += 2 * length;
  return length - std::fabs(m - length);
}

}  // namespace lr
