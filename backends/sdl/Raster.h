#pragma once
// A small CPU rasteriser for the game's own art: shapes given as signed
// distance functions (negative inside, in pixels), filled with anti-aliased
// edges and painted with a colour, a vertical gradient or a radial gradient,
// composited "over" into a straight-alpha ARGB pixel buffer. Pictures are
// drawn once per size and cached by the renderer.
#include <cstdint>
#include <functional>
#include <vector>

namespace lr::gfx {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

// 0xRRGGBB with an alpha of 0..1.
constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float amount);  // towards white
Rgba Darker(Rgba c, float amount);   // towards black
// Hue 0..360, saturation and value 0..1.
Rgba Hsv(float h, float s, float v, float a = 1.0f);

struct Pt {
  float x = 0, y = 0;
};

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Signed distances (pixels; negative inside).
float SdCircle(float x, float y, float cx, float cy, float r);
float SdRoundBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float SdSegment(float x, float y, Pt a, Pt b);  // distance to the segment (>= 0)
float SdPolygon(float x, float y, const std::vector<Pt>& poly);
// A star with `points` tips, outer and inner radius, first tip straight up.
std::vector<Pt> StarPoints(float cx, float cy, float outer, float inner, int points);

class Raster {
 public:
  Raster(int w, int h);
  int W() const { return w_; }
  int H() const { return h_; }
  // ARGB8888, straight alpha, rows top to bottom.
  const std::vector<uint32_t>& Pixels() const { return px_; }
  std::vector<uint32_t>& Pixels() { return px_; }
  uint32_t At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

  // Fills where sdf < 0 with an anti-aliased edge of about one pixel; the
  // bounding box (x0, y0, x1, y1) limits the work when known.
  void Fill(const Sdf& sdf, const Paint& paint, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f,
            float y1 = 1e9f);
  void Fill(const Sdf& sdf, Rgba colour);
  // A band of `width` pixels along the shape's outline.
  void Stroke(const Sdf& sdf, float width, Rgba colour);
  // Composites one pixel "over" what is there, with coverage 0..1.
  void Blend(int x, int y, Rgba c, float coverage);
  // Multiplies every pixel's colour by `tint` (alpha included).
  void Tint(Rgba tint);

  // Fills ask the shape for its distance once per block of pixels and skip
  // what lies wholly outside it; on, they ask at every pixel instead (the
  // check that both give the same pictures).
  static void CheckEveryPixel(bool on);

 private:
  template <typename PaintAt>
  void FillBlocks(const Sdf& sdf, const PaintAt& paint, float x0, float y0, float x1, float y1);

  int w_, h_;
  std::vector<uint32_t> px_;
};

// A picture of `w` x `h` pixels (ARGB8888, straight alpha, `pitch` pixels a
// row) scaled to `outW` x `outH` by bilinear filtering of premultiplied
// colours, for sizes no more than twice smaller or larger.
Raster Resample(const uint32_t* pixels, int w, int h, int pitch, int outW, int outH);

// Paints.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1);
Paint Radial(Rgba inner, Rgba outer, float cx, float cy, float r);

}  // namespace lr::gfx
