#include "backends/sdl/Raster.h"

#include <algorithm>
#include <cmath>

namespace lr::gfx {

namespace {
constexpr float kPi = 3.14159265358979f;
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Lighter(Rgba c, float k) { return Mix(c, {1, 1, 1, c.a}, k); }
Rgba Darker(Rgba c, float k) { return Mix(c, {0, 0, 0, c.a}, k); }

Rgba Hsv(float h, float s, float v, float a) {
  h = std::fmod(h, 360.0f);
  if (h < 0) h += 360.0f;
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  return {r + m, g + m, b + m, a};
}

float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float SdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  radius = std::min({radius, hw, hh});
  float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(float x, float y, Pt a, Pt b) {
  float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
  float len2 = bx * bx + by * by;
  float h = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.0f;
  return std::hypot(px - bx * h, py - by * h);
}

// Exact distance to a simple polygon, with the sign from the crossing count.
float SdPolygon(float x, float y, const std::vector<Pt>& v) {
  if (v.size() < 3) return 1e9f;
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, SdSegment(x, y, v[j], v[i]));
    if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<Pt> StarPoints(float cx, float cy, float outer, float inner, int points) {
  std::vector<Pt> out;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

Raster::Raster(int w, int h) : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(static_cast<size_t>(w_) * h_, 0) {}

namespace {
// 0..1 to 0..255, rounded to the nearest.
inline uint32_t Quantise(float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void Raster::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = Clamp01(c.a) * Clamp01(coverage);
  if (sa <= 0) return;
  uint32_t& d = px_[static_cast<size_t>(y) * w_ + x];
  if (sa >= 1.0f) {  // opaque: what was there does not show
    d = 0xff000000u | (Quantise(c.r) << 16) | (Quantise(c.g) << 8) | Quantise(c.b);
    return;
  }
  float da = ((d >> 24) & 0xff) / 255.0f;
  float dr = ((d >> 16) & 0xff) / 255.0f, dg = ((d >> 8) & 0xff) / 255.0f, db = (d & 0xff) / 255.0f;
  float oa = sa + da * (1 - sa);
  float keep = da * (1 - sa) / oa, take = sa / oa;
  float r = Clamp01(c.r) * take + dr * keep;
  float g = Clamp01(c.g) * take + dg * keep;
  float b = Clamp01(c.b) * take + db * keep;
  d = (Quantise(oa) << 24) | (Quantise(r) << 16) | (Quantise(g) << 8) | Quantise(b);
}

namespace {
bool gEveryPixel = false;

// Shapes' distances change by at most this much per pixel moved: a true
// distance changes by one, and the look's stretched and combined shapes stay
// well within twice that.
constexpr float kSlope = 2.0f;
constexpr int kBlock = 8;
}  // namespace

void Raster::CheckEveryPixel(bool on) { gEveryPixel = on; }

// Works through the area in blocks of 8 x 8 pixels: one distance at a
// block's centre tells whether the shape's edge can pass through it. Blocks
// wholly outside are skipped and blocks wholly inside are painted without
// asking the shape per pixel, which gives exactly the pixels of asking it
// everywhere (coverage is 0 beyond half a pixel outside and 1 beyond half a
// pixel inside) at a fraction of the cost on large pictures.
template <typename PaintAt>
void Raster::FillBlocks(const Sdf& sdf, const PaintAt& paint, float x0, float y0, float x1, float y1) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
  int step = gEveryPixel ? std::max(ix1 - ix0, iy1 - iy0) + 1 : kBlock;
  for (int by = iy0; by < iy1; by += step)
    for (int bx = ix0; bx < ix1; bx += step) {
      int ex = std::min(bx + step, ix1), ey = std::min(by + step, iy1);
      bool inside = false;
      if (!gEveryPixel) {
        // The block's pixel centres lie within `reach` of its middle.
        float reach = std::sqrt(static_cast<float>((ex - bx - 1) * (ex - bx - 1) + (ey - by - 1) * (ey - by - 1))) * 0.5f;
        float d = sdf((bx + ex) * 0.5f, (by + ey) * 0.5f);
        if (d - kSlope * reach >= 0.5f) continue;
        inside = d + kSlope * reach <= -0.5f;
      }
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) {
          float fx = x + 0.5f, fy = y + 0.5f;
          float cov = inside ? 1.0f : Clamp01(0.5f - sdf(fx, fy));
          if (cov > 0) Blend(x, y, paint(fx, fy), cov);
        }
    }
}

void Raster::Fill(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1) {
  FillBlocks(sdf, paint, x0, y0, x1, y1);
}

void Raster::Fill(const Sdf& sdf, Rgba colour) {
  FillBlocks(sdf, [colour](float, float) { return colour; }, -1e9f, -1e9f, 1e9f, 1e9f);
}

Raster Resample(const uint32_t* pixels, int w, int h, int pitch, int outW, int outH) {
  Raster out(outW, outH);
  if (w < 1 || h < 1) return out;
  float kx = static_cast<float>(w) / static_cast<float>(out.W()), ky = static_cast<float>(h) / static_cast<float>(out.H());
  std::vector<uint32_t>& o = out.Pixels();
  for (int y = 0; y < out.H(); ++y) {
    float sy = std::clamp((y + 0.5f) * ky - 0.5f, 0.0f, static_cast<float>(h - 1));
    int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, h - 1);
    float fy = sy - static_cast<float>(y0);
    const uint32_t* r0 = pixels + static_cast<size_t>(y0) * pitch;
    const uint32_t* r1 = pixels + static_cast<size_t>(y1) * pitch;
    for (int x = 0; x < out.W(); ++x) {
      float sx = std::clamp((x + 0.5f) * kx - 0.5f, 0.0f, static_cast<float>(w - 1));
      int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, w - 1);
      float fx = sx - static_cast<float>(x0);
      uint32_t taps[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
      float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      float a = 0, r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        float ta = static_cast<float>(taps[i] >> 24) * weights[i];
        a += ta;
        r += static_cast<float>((taps[i] >> 16) & 0xff) * ta;
        g += static_cast<float>((taps[i] >> 8) & 0xff) * ta;
        b += static_cast<float>(taps[i] & 0xff) * ta;
      }
      if (a < 0.5f) continue;
      auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
      o[static_cast<size_t>(y) * out.W() + x] = (q(a) << 24) | (q(r / a) << 16) | (q(g / a) << 8) | q(b / a);
    }
  }
  return out;
}

void Raster::Stroke(const Sdf& sdf, float width, Rgba colour) {
  float half = width / 2;
  Fill([&](float x, float y) { return std::fabs(sdf(x, y) + half) - half; }, colour);
}

void Raster::Tint(Rgba t) {
  if (t.r == 1 && t.g == 1 && t.b == 1 && t.a == 1) return;
  for (uint32_t& p : px_) {
    auto ch = [&](int shift, float k) {
      return static_cast<uint32_t>(std::lround(((p >> shift) & 0xff) * Clamp01(k))) << shift;
    };
    p = ch(24, t.a) | ch(16, t.r) | ch(8, t.g) | ch(0, t.b);
  }
}

Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, y1 > y0 ? Clamp01((y - y0) / (y1 - y0)) : 0.0f); };
}

Paint Radial(Rgba inner, Rgba outer, float cx, float cy, float r) {
  return [=](float x, float y) { return Mix(inner, outer, r > 0 ? Clamp01(std::hypot(x - cx, y - cy) / r) : 1.0f); };
}

}  // namespace lr::gfx
