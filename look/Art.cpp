// The game's pictures beyond the backend's basic set: icons of the round
// buttons, the markers and widgets of the play screen, the envelope's 320
// day pictures and the parts of the 21 flowers. All drawn from shapes by
// our own code; each is added to the standard picture book.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Random.h"
#include "backends/sdl/Pictures.h"
#include "look/Look.h"

namespace lr::look {

using namespace gfx;

namespace {

constexpr float kPi = 3.14159265358979f;

// Converts design units to pixels. The factor is the raster's width over the design width w, so a
// 130-unit icon drawn on a 260-pixel raster has k = 2 and u(65) = 130. Heights go through the same
// factor, which keeps circles round on pictures that are not square.
struct U {
  float k;
  U(const Raster& r, float w) : k(static_cast<float>(r.W()) / w) {}
  float operator()(float v) const { return v * k; }
};

// A small repeatable number stream: the same seed gives the same numbers, so a picture looks the
// same whenever it is drawn again. The multiplication may wrap, which unsigned arithmetic allows.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(Mix32(seed * 2654435761u + 1)) {}
  float Uni() {
    s = Mix32(s + 0x9e3779b9u);
    // Dropping 8 bits leaves 24, which a float holds exactly. Divided by 2^24 the result lies from
    // 0 up to just below 1, so casting Range(0, 4) to int gives 0 to 3.
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Uni(); }
};

// A round button: a coloured disc with a lip and gloss; the glyph on top.
void Disc(Raster& r, Rgba face) {
  U u(r, 130);
  float c = u(65);
  // The dark disc sits 4 units lower than the face drawn over it, so that only a crescent of it
  // remains visible as the lip. Y grows downwards.
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c + u(4), u(60)); }, Darker(face, 0.3f));
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(59)); }, Radial(Lighter(face, 0.35f), face, c - u(14), c - u(20), u(70)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(59)); }, u(3), Hex(0xffffff, 0.7f));
  // Negative distances are inside a shape, so the larger of two distances keeps only what lies in
  // both: here the inner disc and the half-plane above y = 57 (65 - 8).
  r.Fill([&](float x, float y) { return std::max(SdCircle(x, y, c, c, u(52)), y - c + u(8)); }, Rgba{1, 1, 1, 0.18f});
}

using Glyph = void (*)(Raster&, const U&, Rgba);
// Glyphs take their main colour as an argument, so a picture without a disc can reuse one in
// another colour, as "gift" and "level" do.
const Rgba kInk = Hex(0xffffff);

// A crescent made by subtraction: the negated distance of the second disc turns its inside into
// outside, and the larger value keeps the rest of the first disc.
void GMoon(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return std::max(SdCircle(x, y, u(62), u(65), u(30)), -SdCircle(x, y, u(76), u(55), u(25))); }, ink);
}
// The smaller of two distances joins shapes. Subtracting 8 from the distance to a line turns it
// into a bar 16 units wide with round ends; other glyphs draw their strokes in the same way.
void GClose(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) {
    return std::min(SdSegment(x, y, {u(44), u(44)}, {u(86), u(86)}), SdSegment(x, y, {u(86), u(44)}, {u(44), u(86)})) - u(8);
  }, ink);
}
void GSpeaker(Raster& r, const U& u, Rgba ink) {
  std::vector<Pt> cone{{u(40), u(54)}, {u(56), u(54)}, {u(74), u(38)}, {u(74), u(92)}, {u(56), u(76)}, {u(40), u(76)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, cone) - u(2); }, ink);
  // Sound waves are rings: the absolute distance to a circle less 3.5 gives a band 7 units wide,
  // and 80 - x cuts away everything left of x = 80.
  for (float rad : {14.0f, 26.0f})
    r.Fill([&](float x, float y) { return std::max(std::fabs(SdCircle(x, y, u(76), u(65), u(rad))) - u(3.5f), u(80) - x); }, ink);
}
void GBird(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(60), u(70), u(22)); }, ink);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(80), u(50), u(13)); }, ink);
  std::vector<Pt> beak{{u(90), u(46)}, {u(104), u(52)}, {u(90), u(56)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, beak); }, Hex(0xffc93c));
  std::vector<Pt> tail{{u(40), u(64)}, {u(22), u(56)}, {u(30), u(80)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, tail); }, ink);
}
void GTrophy(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return std::max(SdCircle(x, y, u(65), u(50), u(24)), u(40) - y); }, ink);
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(80), u(5), u(10), u(2)); }, ink);
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(92), u(18), u(5), u(3)); }, ink);
  for (float cx : {38.0f, 92.0f}) r.Fill([&](float x, float y) { return std::fabs(SdCircle(x, y, u(cx), u(50), u(10))) - u(3); }, ink);
}
void GBell(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return std::min(SdRoundBox(x, y, u(65), u(66), u(24), u(22), u(20)), SdRoundBox(x, y, u(65), u(84), u(32), u(5), u(4))); }, ink);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(65), u(96), u(7)); }, ink);
}
void GShare(Raster& r, const U& u, Rgba ink) {
  // These points are already in pixels, so the circles below use p.x and p.y as they are. GDice
  // keeps its points in design units and scales them on use; scaling twice would move the shapes
  // off.
  Pt a{u(44), u(65)}, b{u(86), u(44)}, c{u(86), u(88)};
  r.Fill([&](float x, float y) { return std::min(SdSegment(x, y, a, b), SdSegment(x, y, a, c)) - u(4); }, ink);
  for (Pt p : {a, b, c}) r.Fill([&](float x, float y) { return SdCircle(x, y, p.x, p.y, u(11)); }, ink);
}
void GLetter(Raster& r, const U& u, Rgba ink) {
  auto body = [&](float x, float y) { return SdRoundBox(x, y, u(65), u(66), u(30), u(21), u(4)); };
  r.Fill(body, ink);
  // The flap's two lines are limited to the body by the outer max, so their thick ends cannot
  // stick out over the envelope's edge. They have a fixed blue, since ink on ink would not show.
  r.Fill([&](float x, float y) { return std::max(std::min(SdSegment(x, y, {u(38), u(48)}, {u(65), u(70)}), SdSegment(x, y, {u(92), u(48)}, {u(65), u(70)})) - u(3), body(x, y)); },
         Hex(0x2a6fd6));
}
void GStar(Raster& r, const U& u, Rgba ink) {
  auto s = StarPoints(u(65), u(68), u(34), u(15), 5);
  r.Fill([&](float x, float y) { return SdPolygon(x, y, s) - u(2); }, ink);
}
void GDice(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(65), u(30), u(30), u(8)); }, ink);
  for (Pt p : {Pt{50, 50}, Pt{80, 80}, Pt{65, 65}, Pt{80, 50}, Pt{50, 80}})
    r.Fill([&](float x, float y) { return SdCircle(x, y, u(p.x), u(p.y), u(5.5f)); }, Hex(0x8e5cf0));
}
void GGift(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(76), u(28), u(20), u(3)); }, ink);
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(52), u(33), u(7), u(3)); }, ink);
  r.Fill([&](float x, float y) { return std::min(SdRoundBox(x, y, u(65), u(72), u(5), u(26), u(1)), SdRoundBox(x, y, u(65), u(72), u(33), u(4), u(1))); },
         Hex(0xff5a7a));
  for (float cx : {54.0f, 76.0f}) r.Fill([&](float x, float y) { return std::fabs(SdCircle(x, y, u(cx), u(38), u(9))) - u(3); }, ink);
}
void GHome(Raster& r, const U& u, Rgba ink) {
  std::vector<Pt> roof{{u(30), u(64)}, {u(65), u(34)}, {u(100), u(64)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, roof) - u(2); }, ink);
  r.Fill([&](float x, float y) { return std::max(SdRoundBox(x, y, u(65), u(78), u(24), u(18), u(3)), -SdRoundBox(x, y, u(65), u(86), u(7), u(11), u(2))); }, ink);
}
void GRestart(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) {
    // The arc is a ring with a gap. Since y grows downwards, angles from -2.4 to -1.2 lie at the
    // top; there the constant 1 wins the max and puts the point outside, while elsewhere -1 lets
    // the ring decide. The arrowhead below sits at the right end of that gap.
    float ang = std::atan2(y - u(65), x - u(65));
    return std::max(std::fabs(SdCircle(x, y, u(65), u(65), u(26))) - u(5), ang < -1.2f && ang > -2.4f ? 1.0f : -1.0f);
  }, ink);
  std::vector<Pt> head{{u(66), u(26)}, {u(86), u(40)}, {u(62), u(52)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, head); }, ink);
}
void GFast(Raster& r, const U& u, Rgba ink) {
  for (float dx : {0.0f, 28.0f}) {
    std::vector<Pt> t{{u(36 + dx), u(42)}, {u(64 + dx), u(65)}, {u(36 + dx), u(88)}};
    r.Fill([&](float x, float y) { return SdPolygon(x, y, t) - u(2); }, ink);
  }
}
void GBulb(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(65), u(56), u(24)); }, Hex(0xfff3a0));
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(65), u(84), u(12), u(9), u(3)); }, ink);
  r.Fill([&](float x, float y) { return SdSegment(x, y, {u(58), u(94)}, {u(72), u(94)}) - u(3); }, ink);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(57), u(48), u(6)); }, Rgba{1, 1, 1, 0.8f});
}
void GList(Raster& r, const U& u, Rgba ink) {
  for (float y0 : {46.0f, 65.0f, 84.0f}) {
    r.Fill([&](float x, float y) { return SdCircle(x, y, u(42), u(y0), u(5)); }, ink);
    r.Fill([&](float x, float y) { return SdSegment(x, y, {u(56), u(y0)}, {u(92), u(y0)}) - u(4); }, ink);
  }
}
void GVideo(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(58), u(65), u(24), u(18), u(5)); }, ink);
  std::vector<Pt> t{{u(82), u(65)}, {u(100), u(50)}, {u(100), u(80)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, t) - u(1); }, ink);
}
void GPlay(Raster& r, const U& u, Rgba ink) {
  std::vector<Pt> t{{u(50), u(40)}, {u(92), u(65)}, {u(50), u(90)}};
  r.Fill([&](float x, float y) { return SdPolygon(x, y, t) - u(3); }, ink);
}
void GFlower(Raster& r, const U& u, Rgba ink) {
  // Five petals 72 degrees apart, 17 units from the centre and 12 in radius. Neighbouring centres
  // are about 20 units apart (2 * 17 * sin 36), less than two radii, so the petals overlap.
  for (int k = 0; k < 5; ++k) {
    float a = k * 2 * kPi / 5;
    r.Fill([&](float x, float y) { return SdCircle(x, y, u(65) + std::cos(a) * u(17), u(60) + std::sin(a) * u(17), u(12)); }, ink);
  }
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(65), u(60), u(9)); }, Hex(0xffc93c));
  r.Fill([&](float x, float y) { return SdSegment(x, y, {u(65), u(76)}, {u(65), u(100)}) - u(3); }, Hex(0x9cff8a));
}
void GLeft(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return std::min(SdSegment(x, y, {u(76), u(40)}, {u(50), u(65)}), SdSegment(x, y, {u(50), u(65)}, {u(76), u(90)})) - u(7); }, ink);
}
void GRight(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return std::min(SdSegment(x, y, {u(54), u(40)}, {u(80), u(65)}), SdSegment(x, y, {u(80), u(65)}, {u(54), u(90)})) - u(7); }, ink);
}
void GQuestion(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) {
    // The hook is a ring without the angles 1.2 to 2.9, its lower left part as y grows downwards.
    // The short stroke starts near the lower end of the ring, at (68, 67), and the dot is a
    // separate circle.
    float ang = std::atan2(y - u(52), x - u(65));
    float arc = std::max(std::fabs(SdCircle(x, y, u(65), u(52), u(16))) - u(5), (ang > 1.2f && ang < 2.9f) ? 1.0f : -1.0f);
    return std::min(arc, SdSegment(x, y, {u(68), u(67)}, {u(65), u(78)}) - u(5));
  }, ink);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(65), u(92), u(6)); }, ink);
}

// A short stack of coins with a plus: more coins.
void GCoins(Raster& r, const U& u, Rgba ink) {
  for (int k = 0; k < 3; ++k) {
    // Coins are stacked from the bottom, at 86, 72 and 58. They are 14 units high, so neighbours
    // just touch, and a later coin's outline is drawn over the one beneath.
    float cy = u(86 - 14 * k);
    r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(56), cy, u(24), u(7), u(7)); }, Hex(0xfff1b0));
    r.Stroke([&](float x, float y) { return SdRoundBox(x, y, u(56), cy, u(24), u(7), u(7)); }, u(2.5f), Hex(0xb87400));
  }
  r.Fill([&](float x, float y) {
    return std::min(SdRoundBox(x, y, u(92), u(50), u(14), u(4), u(2)), SdRoundBox(x, y, u(92), u(50), u(4), u(14), u(2)));
  }, ink);
}
// A Wi-Fi fan: online.
void GWifi(Raster& r, const U& u, Rgba ink) {
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(65), u(88), u(7)); }, ink);
  for (float rad : {22.0f, 38.0f})
    r.Fill([&](float x, float y) {
      float dx = x - u(65), dy = y - u(88);
      // The rings are cut to a wedge above the dot: with -dy the height over the centre, a point
      // stays while |dx| is at most 0.9 times that height, about 42 degrees to either side. Below
      // the centre the limit is negative and nothing remains.
      return std::max(std::fabs(SdCircle(x, y, u(65), u(88), u(rad))) - u(4.5f), std::fabs(dx) - (-dy) * 0.9f);
    }, ink);
}

// Registers a 130 x 130 picture under the name. The colour and glyph are captured by value, as the
// drawing function is kept in the book after this call returns. The disc comes first because the
// glyph is painted over it.
void Icon(PictureBook& b, const std::string& name, Rgba face, Glyph g) {
  b.Add(name, {130, 130, FillMethod::Horizontal, [face, g](Raster& r) {
                 Disc(r, face);
                 U u(r, 130);
                 g(r, u, kInk);
               }});
}

// A day of the envelope: a landscape under a sky at some hour and season,
// chosen and shaped by the day number. No two days share their seed, and the
// choices (sky hue, sun or moon, hills, water, trees, clouds, stars, flowers)
// make them look apart.
void Day(Raster& r, int day) {
  // The order of draws from g is part of the picture: adding, removing or moving one changes what
  // is decided after it. Day 1 starts from seed 7919 + 17 = 7936. Draws that follow one another
  // stand in separate declarators or statements, because C++ leaves the evaluation order of
  // function arguments open.
  Rng g(static_cast<uint32_t>(day) * 7919u + 17u);
  float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
  float hour = g.Uni();  // 0 night .. 1 bright noon
  // The hour splits the days into about 18% night, 22% dusk and 60% daylight. dusk excludes night,
  // so at most one of the two flags is set, and the choices below read as night, else dusk, else
  // day.
  bool night = hour < 0.18f, dusk = !night && hour < 0.4f;
  float hue = g.Range(0, 360);
  Rgba top = night ? Hsv(230 + g.Range(-15, 15), 0.7f, 0.25f) : dusk ? Hsv(260 + g.Range(-20, 20), 0.45f, 0.65f) : Hsv(200 + g.Range(-15, 15), 0.55f, 0.95f);
  Rgba low = night ? Hsv(260, 0.5f, 0.4f) : dusk ? Hsv(20 + g.Range(0, 25), 0.6f, 1.0f) : Hsv(190 + g.Range(-10, 20), 0.25f, 1.0f);
  // The frame is also the mask: hills and water take the larger of their own distance and this
  // one, so they cannot spill over the rounded corners.
  auto frame = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, W * 0.04f); };
  r.Fill(frame, Vertical(top, low, 0, H * 0.7f));
  if (night)
    for (int i = 0; i < 40; ++i) {
      // At a raster width of 800 the largest star has a radius of 1.8 * 800 / 400 = 3.6 pixels,
      // which the 4-pixel margin given to Fill still holds. A larger radius needs a larger margin.
      float sx = g.Range(0, W), sy = g.Range(0, H * 0.55f), sr = g.Range(0.6f, 1.8f) * W / 400;
      r.Fill([&](float x, float y) { return SdCircle(x, y, sx, sy, sr); }, [a = g.Range(0.5f, 1)](float, float) { return Rgba{1, 1, 0.9f, a}; }, sx - 4, sy - 4, sx + 4, sy + 4);
    }
  float sunX = g.Range(0.15f, 0.85f) * W, sunY = (night ? g.Range(0.12f, 0.3f) : dusk ? g.Range(0.4f, 0.55f) : g.Range(0.1f, 0.3f)) * H;
  float sunR = W * g.Range(0.06f, 0.1f);
  Rgba sun = night ? Hex(0xf4f1d0) : dusk ? Hex(0xffb347) : Hex(0xfff3a0);
  r.Fill([&](float x, float y) { return SdCircle(x, y, sunX, sunY, sunR * 2.2f); }, Radial(Rgba{sun.r, sun.g, sun.b, 0.35f}, Rgba{sun.r, sun.g, sun.b, 0}, sunX, sunY, sunR * 2.2f));
  r.Fill([&](float x, float y) { return SdCircle(x, y, sunX, sunY, sunR); }, sun);
  // The moon becomes a crescent by painting a smaller disc of the upper sky colour over it, offset
  // to the right and up.
  if (night) r.Fill([&](float x, float y) { return SdCircle(x, y, sunX + sunR * 0.45f, sunY - sunR * 0.2f, sunR * 0.85f); }, top);
  int clouds = night ? 0 : static_cast<int>(g.Range(0, 4));
  for (int c = 0; c < clouds; ++c) {
    float cx = g.Range(0, W), cy = g.Range(0.08f, 0.35f) * H, cs = W * g.Range(0.05f, 0.09f);
    auto cl = [=](float x, float y) {
      return std::min({SdCircle(x, y, cx, cy, cs), SdCircle(x, y, cx - cs, cy + cs * 0.3f, cs * 0.7f), SdCircle(x, y, cx + cs, cy + cs * 0.3f, cs * 0.75f)});
    };
    r.Fill(cl, Rgba{1, 1, 1, 0.85f});
  }
  // Hills: two to four layers, far ones paler, each a sum of waves.
  int layers = 2 + static_cast<int>(g.Range(0, 3));
  float landHue = g.Uni() < 0.7f ? g.Range(80, 150) : hue;  // mostly green, sometimes a dream colour
  bool water = g.Uni() < 0.35f;
  // Layers go from far to near, and a nearer one covers the lower part of those before it. The
  // base line moves down by 12% of the height per layer: before the random shift it is at 0.5 H
  // for layer 0 and 0.86 H for layer 3.
  for (int l = 0; l < layers; ++l) {
    float base = H * (0.5f + 0.12f * static_cast<float>(l) + g.Range(-0.03f, 0.03f));
    float a1 = H * g.Range(0.03f, 0.08f), f1 = g.Range(1, 3), p1 = g.Range(0, 6.28f);
    float a2 = H * g.Range(0.01f, 0.04f), f2 = g.Range(3, 7), p2 = g.Range(0, 6.28f);
    // depth runs from 0 for the farthest layer to at most 0.75 (layer 3 of 4). It drives
    // saturation, brightness, haze and the size of trees together.
    float depth = static_cast<float>(l) / static_cast<float>(layers);
    Rgba col = Hsv(landHue + g.Range(-15, 15), 0.35f + 0.35f * depth, (night ? 0.3f : dusk ? 0.55f : 0.6f) + 0.3f * depth);
    col = Mix(col, low, (1 - depth) * 0.45f);
    // Water takes the place of the farthest hill, with a flat edge at base. Its shape and colour
    // numbers have been drawn by now and trees need l >= 1, so the rest of the picture comes out
    // the same with or without water.
    if (water && l == 0) {
      r.Fill([&](float x, float y) { return std::max(frame(x, y), base - y); }, Vertical(Lighter(low, 0.1f), Darker(top, 0.1f), base, H));
      continue;
    }
    auto hill = [=](float x, float y) {
      float t = x / W;
      // Positive above the crest and negative below it, as y grows downwards. The two waves make a
      // broad swell of one to three periods across the width and a finer one of three to seven.
      return std::max(frame(x, y), base - a1 * std::sin(t * f1 * 6.28f + p1) - a2 * std::sin(t * f2 * 6.28f + p2) - y);
    };
    r.Fill(hill, Vertical(Lighter(col, 0.12f), Darker(col, 0.15f), base - a1, H));
    // Trees on the nearer layers.
    if (l >= 1 && g.Uni() < 0.6f) {
      int trees = 1 + static_cast<int>(g.Range(0, 5));
      for (int k = 0; k < trees; ++k) {
        float tx = g.Range(0.05f, 0.95f) * W;
        // The same wave formula as in hill, taken at tx, so the tree stands on the crest. A change
        // to one formula has to be made in the other.
        float ty = base - a1 * std::sin(tx / W * f1 * 6.28f + p1) - a2 * std::sin(tx / W * f2 * 6.28f + p2);
        float th = H * g.Range(0.06f, 0.12f) * (0.6f + depth);
        bool pine = g.Uni() < 0.5f;
        r.Fill([&](float x, float y) { return SdRoundBox(x, y, tx, ty - th * 0.25f, th * 0.06f, th * 0.3f, 1); }, Darker(col, 0.45f));
        if (pine) {
          std::vector<Pt> t{{tx - th * 0.3f, ty - th * 0.3f}, {tx, ty - th * 1.2f}, {tx + th * 0.3f, ty - th * 0.3f}};
          r.Fill([&](float x, float y) { return SdPolygon(x, y, t); }, Darker(Hsv(landHue + 10, 0.6f, 0.6f), night ? 0.6f : 0.2f));
        } else {
          r.Fill([&](float x, float y) { return SdCircle(x, y, tx, ty - th * 0.75f, th * 0.38f); }, Darker(Hsv(landHue - 10 + g.Range(-20, 20), 0.55f, 0.75f), night ? 0.6f : 0.1f));
        }
      }
    }
  }
  // Flowers or dots in the meadow in front.
  if (!night && g.Uni() < 0.6f) {
    Rgba petal = Hsv(g.Range(0, 360), 0.55f, 1.0f);
    for (int k = 0; k < 18; ++k) {
      float fx = g.Range(0.03f, 0.97f) * W, fy = g.Range(0.82f, 0.97f) * H, fr = W * g.Range(0.006f, 0.012f);
      r.Fill([&](float x, float y) { return SdCircle(x, y, fx, fy, fr); }, [petal](float, float) { return petal; }, fx - fr - 2, fy - fr - 2, fx + fr + 2, fy + fr + 2);
    }
  }
  r.Stroke(frame, W * 0.012f, Hex(0xffffff, 0.9f));
}

// A part of a flower, drawn to fill a unit rectangle that the growth display
// stretches: the soil mound (part 0), stem segments, leaves and petals whose
// colours come from the flower's number.
void FlowerPart(Raster& r, int flower, int part) {
  float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
  Rgba petal = Hsv(std::fmod(static_cast<float>(flower) * 47.0f + 330.0f, 360.0f), 0.6f, 1.0f);
  Rgba stem = Hsv(100 + static_cast<float>(flower % 5) * 6.0f, 0.6f, 0.7f);
  if (part == 0) {
    // The pot with its soil in the lower part, a seedling above it: what a
    // flower shows before its first drop (the stems grow from the soil line).
    float top = H * 0.43f;  // the soil line, 180 - 140 pixels of the 280
    std::vector<Pt> pot{{W * 0.2f, top + H * 0.05f}, {W * 0.8f, top + H * 0.05f}, {W * 0.7f, H * 0.99f}, {W * 0.3f, H * 0.99f}};
    r.Fill([&](float x, float y) { return SdPolygon(x, y, pot); }, Vertical(Hex(0xe07a4f), Hex(0xa44a2a), top, H));
    r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, top + H * 0.05f, W * 0.33f, H * 0.05f, H * 0.03f); }, Vertical(Hex(0xf09a6a), Hex(0xc8603a), top, top + H * 0.1f));
    r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, top, W * 0.28f, H * 0.025f, H * 0.025f); }, Hex(0x5a3a22));
    Rgba leaf = Hsv(105, 0.65f, 0.78f);
    r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, top - H * 0.12f, W * 0.012f, H * 0.12f, W * 0.01f); }, Darker(leaf, 0.15f));
    for (float side : {-1.0f, 1.0f}) {
      float cx = W / 2 + side * W * 0.07f, cy = top - H * 0.22f;
      r.Fill([&](float x, float y) {
        float nx = (x - cx) / (W * 0.075f), ny = (y - cy) / (H * 0.06f);
        return (nx * nx + ny * ny - 1) * H * 0.03f;
      }, Vertical(Lighter(leaf, 0.3f), leaf, cy - H * 0.06f, cy + H * 0.06f));
    }
    return;
  }
  int kind = part % 4;
  if (part <= 4 || kind == 1) {  // a stem segment: a rounded green band
    r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W * 0.3f, H / 2 - 0.5f, W * 0.3f); }, Vertical(Lighter(stem, 0.2f), stem, 0, H));
  } else if (kind == 2) {
    // A leaf: pointed at both ends along the rectangle's longer side (the
    // display stretches a leaf wide or tall as it grows), its midrib along
    // that length, the half towards the light paler than the other and a
    // darker rim: it reads as a leaf with a fold, never as a flat lens with
    // its rib across it. A rectangle far longer than broad holds a shorter
    // leaf (at most three and a half times as long as broad) in its middle:
    // a young leaf is small, not a sliver.
    const bool yatay = W > H;
    const float k = std::min(W, H) * 0.5f;  // half the leaf's breadth
    const float boy = std::min(std::max(W, H), k * 7) * 0.5f;  // half the leaf's length
    auto u = [&](float x, float y) { return yatay ? (x - W / 2) / boy : (y - H / 2) / boy; };  // along
    auto v = [&](float x, float y) { return yatay ? (y - H / 2) / (H / 2) : (x - W / 2) / (W / 2); };  // across
    auto leaf = [&](float x, float y) {
      float a = u(x, y), half = 0.95f * (1 - a * a);  // the leaf's half breadth here
      return (std::fabs(v(x, y)) - half) * k;
    };
    r.Fill(leaf, Darker(stem, 0.12f));
    r.Fill([&](float x, float y) { return std::max(leaf(x, y), v(x, y) * k); }, Lighter(stem, 0.3f));
    r.Stroke(leaf, std::max(k * 0.08f, 0.5f), Darker(stem, 0.3f));
    r.Fill([&](float x, float y) { return std::max(std::fabs(v(x, y)) * k - std::max(k * 0.08f, 0.6f), leaf(x, y) + k * 0.15f); },
           Lighter(stem, 0.6f));
  } else {  // a blossom: six round petals about a golden heart
    // Round whatever the rectangle: a blossom the display stretches wide or
    // tall while it grows stays a small round flower, never one seen edge-on.
    float k = std::min(W, H) * 0.5f;
    r.Fill([&](float x, float y) {
      float nx = (x - W / 2) / k, ny = (y - H / 2) / k;
      float d = 1e9f;
      for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * kPi / 3 + 0.3f, px = std::cos(a) * 0.52f, py = std::sin(a) * 0.52f;
        d = std::min(d, std::sqrt((nx - px) * (nx - px) + (ny - py) * (ny - py)) - 0.46f);
      }
      return d * k;
    }, Radial(Lighter(petal, 0.55f), petal, W / 2, H / 2, std::max(W, H) * 0.55f));
    r.Stroke([&](float x, float y) {
      float nx = (x - W / 2) / k, ny = (y - H / 2) / k;
      return (std::sqrt(nx * nx + ny * ny) - 0.3f) * k;
    }, std::max(k * 0.04f, 0.5f), Darker(petal, 0.25f));
    r.Fill([&](float x, float y) {
      float nx = (x - W / 2) / k, ny = (y - H / 2) / k;
      return (std::sqrt(nx * nx + ny * ny) - 0.3f) * k;
    }, Radial(Hex(0xfff3a0), Hex(0xf0b020), W / 2, H / 2, k * 0.35f));
  }
}

// A wide rounded button with a lip and gloss.
void Pill(Raster& r, Rgba face) {
  float W = static_cast<float>(r.W()), H = static_cast<float>(r.H()), rad = H * 0.42f;
  auto lip = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2 + H * 0.03f, W / 2 - 3, H / 2 - 4, rad); };
  // The body ends at 0.88 H (0.47 + 0.5 - 0.09), while the darker lip reaches further down and
  // shows as an edge below it.
  auto body = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2 - H * 0.03f, W / 2 - 3, H / 2 - H * 0.09f, rad); };
  r.Fill(lip, Darker(face, 0.3f));
  r.Fill(body, Vertical(Lighter(face, 0.15f), face, 0, H));
  r.Fill([&](float x, float y) { return std::max(body(x, y) + H * 0.06f, y - H * 0.36f); }, Rgba{1, 1, 1, 0.14f});
}

// The garden's sky: a gradient over a green hill, with the sun.
void AddGardenSky(PictureBook& b) {
  b.Add("garden-sky", {1080, 1920, FillMethod::Horizontal, [](Raster& r) {
          float H = static_cast<float>(r.H()), W = static_cast<float>(r.W());
          auto all = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2, H / 2, std::max(W * 0.04f, 3.0f)); };
          r.Fill(all, Vertical(Hex(0x8fd8ff), Hex(0xe8f8ff), 0, H * 0.55f));
          // The hill's edge swings 0.03 H around 0.62 H in one full wave across the width; all
          // clips it to the same rounded corners as the sky.
          r.Fill([&](float x, float y) { return std::max(all(x, y), H * 0.62f + H * 0.03f * std::sin(x / W * 6.28f) - y); }, Vertical(Hex(0x9be07a), Hex(0x4f9e3a), H * 0.6f, H));
          r.Fill([&](float x, float y) { return SdCircle(x, y, W * 0.82f, H * 0.12f, W * 0.08f); }, Hex(0xfff3a0));
        }});
}

// The wide buttons and the chip.
void AddButtons(PictureBook& b) {
  // Faces deep enough for white captions to stand out.
  b.Add("button-play", {620, 170, FillMethod::Horizontal, [](Raster& r) { Pill(r, Hex(0x12703f)); }});
  b.Add("button-wide", {420, 130, FillMethod::Horizontal, [](Raster& r) { Pill(r, Hex(0x2a62c4)); }});
  b.Add("button-wide-orange", {420, 130, FillMethod::Horizontal, [](Raster& r) { Pill(r, Hex(0xa04405)); }});
  b.Add("button-wide-green", {420, 130, FillMethod::Horizontal, [](Raster& r) { Pill(r, Hex(0x12703f)); }});
  // The tint comes after Pill so that lip, face and gloss turn translucent together.
  b.Add("chip", {240, 90, FillMethod::Horizontal, [](Raster& r) { Pill(r, Hex(0x2a2060)); r.Tint({1, 1, 1, 0.55f}); }});
}

// The round buttons' icons: a disc of a colour under a white glyph.
void AddIcons(PictureBook& b) {
  Icon(b, "icon-night", Hex(0x5e5ce6), GMoon);
  Icon(b, "icon-close", Hex(0xff6b6b), GClose);
  Icon(b, "icon-sound", Hex(0x4aa8ff), GSpeaker);
  Icon(b, "icon-birds", Hex(0x34c07a), GBird);
  Icon(b, "icon-trophy", Hex(0xffa53d), GTrophy);
  Icon(b, "icon-bell", Hex(0xffa53d), GBell);
  Icon(b, "icon-share", Hex(0x4aa8ff), GShare);
  Icon(b, "icon-letter", Hex(0x4aa8ff), GLetter);
  Icon(b, "icon-star", Hex(0xff8a3d), GStar);
  Icon(b, "icon-dice", Hex(0xb48cff), GDice);
  Icon(b, "icon-gift", Hex(0xff5a7a), GGift);
  Icon(b, "icon-home", Hex(0x4aa8ff), GHome);
  Icon(b, "icon-restart", Hex(0xffa53d), GRestart);
  Icon(b, "icon-fast", Hex(0x34c07a), GFast);
  Icon(b, "icon-hint", Hex(0xffb020), GBulb);
  Icon(b, "icon-list", Hex(0x4aa8ff), GList);
  Icon(b, "icon-video", Hex(0xff5a7a), GVideo);
  Icon(b, "icon-play", Hex(0x34c07a), GPlay);
  Icon(b, "icon-garden", Hex(0x34c07a), GFlower);
  Icon(b, "icon-left", Hex(0x4aa8ff), GLeft);
  Icon(b, "icon-right", Hex(0x4aa8ff), GRight);
  Icon(b, "icon-help", Hex(0x4aa8ff), GQuestion);
  Icon(b, "icon-coins", Hex(0xffb020), GCoins);
  Icon(b, "icon-wifi", Hex(0x34c07a), GWifi);
}

// The markers, counters and small pictures of the play screen and the panels.
void AddPlayWidgets(PictureBook& b) {
  // The rank bar grows from its left end: its place is its left edge.
  Picture rankBar = *b.Find("bar");
  rankBar.pivotX = 0;
  b.Add("rank-bar", rankBar);
  b.Add("marker", {60, 60, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 60);
          std::vector<Pt> t{{u(12), u(14)}, {u(48), u(14)}, {u(30), u(46)}};
          r.Fill([&](float x, float y) { return SdPolygon(x, y, t) - u(4); }, Vertical(Hex(0xffe066), Hex(0xff9f1c), u(10), u(50)));
        }});
  b.Add("spark", {80, 80, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 80);
          r.Fill([&](float x, float y) { return SdCircle(x, y, u(40), u(40), u(38)); }, Radial(Hex(0xfff6b0, 0.9f), Hex(0xffd23f, 0), u(40), u(40), u(38)));
          auto s = StarPoints(u(40), u(40), u(30), u(8), 4);
          r.Fill([&](float x, float y) { return SdPolygon(x, y, s); }, Hex(0xffffff));
        }});
  b.Add("star", {120, 120, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 120);
          auto s = StarPoints(u(60), u(64), u(54), u(24), 5);
          r.Fill([&](float x, float y) { return SdPolygon(x, y, s) - u(3); }, Vertical(Hex(0xfff3a0), Hex(0xffb020), u(10), u(110)));
        }});
  b.Add("halo", {600, 600, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 600);
          float c = u(300);
          r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(298)); }, [&](float x, float y) {
            float a = std::atan2(y - c, x - c), d = std::hypot(x - c, y - c) / u(300);
            float ray = 0.5f + 0.5f * std::cos(a * 12);
            return Rgba{1, 0.95f, 0.7f, std::max(0.0f, (1 - d)) * (0.25f + 0.35f * ray)};
          });
        }});
  b.Add("gift", {100, 100, FillMethod::Horizontal, [](Raster& r) { U u(r, 130); GGift(r, u, Hex(0xffc93c)); }});
  b.Add("level", {90, 90, FillMethod::Horizontal, [](Raster& r) { U u(r, 130); GStar(r, u, Hex(0xffd23f)); }});
  // A pointing hand; its place is the tip of the finger, so that the
  // tutorial's finger touches the letter it points at.
  Picture finger{120, 150, FillMethod::Horizontal, [](Raster& r) {
                   U u(r, 120);
                   r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(52), u(40), u(13), u(30), u(13)); }, Hex(0xffe0c2));
                   r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(62), u(100), u(36), u(38), u(22)); }, Hex(0xffe0c2));
                   r.Stroke([&](float x, float y) { return std::min(SdRoundBox(x, y, u(52), u(40), u(13), u(30), u(13)), SdRoundBox(x, y, u(62), u(100), u(36), u(38), u(22))); }, u(3), Hex(0xc98d63));
                 }};
  finger.pivotX = 52.0f / 120.0f;
  finger.pivotY = 1.0f - 12.0f / 150.0f;
  b.Add("finger", finger);
  b.Add("mascot", {300, 300, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 300);
          r.Fill([&](float x, float y) { return SdCircle(x, y, u(150), u(160), u(120)); }, Radial(Hex(0xffd27a), Hex(0xff9f1c), u(120), u(120), u(150)));
          for (float ex : {110.0f, 190.0f}) {
            r.Fill([&](float x, float y) { return SdCircle(x, y, u(ex), u(140), u(22)); }, Hex(0xffffff));
            r.Fill([&](float x, float y) { return SdCircle(x, y, u(ex + 4), u(144), u(11)); }, Hex(0x2b2b3a));
          }
          r.Fill([&](float x, float y) { return std::max(std::fabs(SdCircle(x, y, u(150), u(180), u(40))) - u(6), u(185) - y); }, Hex(0x7a3b12));
        }});
  // A watering can seen from the side: a body wider at its foot, a handle
  // arching over it, a long spout rising to the right with its rose, and
  // two drops falling from it.
  b.Add("watering-can", {120, 100, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 120);
          std::vector<Pt> body{{u(28), u(44)}, {u(78), u(44)}, {u(84), u(92)}, {u(22), u(92)}};
          r.Fill([&](float x, float y) { return std::max(std::fabs(SdCircle(x, y, u(53), u(46), u(24))) - u(4.5f), y - u(46)); },
                 Hex(0x2a6fd6));
          r.Fill([&](float x, float y) { return SdSegment(x, y, {u(74), u(80)}, {u(104), u(40)}) - u(5); }, Hex(0x2a6fd6));
          r.Fill([&](float x, float y) { return SdPolygon(x, y, body) - u(3); }, Hex(0x4aa8ff));
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(53), u(58), u(22), u(3), u(2)); }, Hex(0x8fcaff));
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(106), u(37), u(9), u(6), u(3)); }, Hex(0x2a6fd6));
          for (Pt d : {Pt{u(112), u(56)}, Pt{u(104), u(66)}})
            r.Fill([&](float x, float y) { return SdCircle(x, y, d.x, d.y, u(3.5f)); }, Hex(0x7cc4ff));
        }});
  b.Add("drop-round", {60, 60, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 60);
          r.Fill([&](float x, float y) { return SdCircle(x, y, u(30), u(30), u(26)); }, Radial(Hex(0x8fe3ff), Hex(0x1e88e5), u(24), u(22), u(32)));
        }});
  b.Add("drop-mark", {80, 80, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 80);
          std::vector<Pt> t{{u(16), u(20)}, {u(64), u(20)}, {u(40), u(60)}};
          r.Fill([&](float x, float y) { return SdPolygon(x, y, t) - u(4); }, Hex(0x1e88e5));
        }});
  b.Add("dial", {300, 300, FillMethod::Radial, [](Raster& r) {
          U u(r, 300);
          r.Stroke([&](float x, float y) { return SdCircle(x, y, u(150), u(150), u(130)); }, u(24), Hex(0x4aa8ff));
        }});
  b.Add("blocker", {200, 130, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 200);
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(100), r.H() / 2.0f, u(96), r.H() / 2.0f - u(4), u(30)); }, Hex(0x3a3f55, 0.55f));
        }});
  b.Add("banner", {600, 140, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 600);
          float h = static_cast<float>(r.H());
          std::vector<Pt> p{{u(10), h * 0.2f}, {u(590), h * 0.2f}, {u(560), h * 0.55f}, {u(590), h * 0.9f}, {u(10), h * 0.9f}, {u(40), h * 0.55f}};
          r.Fill([&](float x, float y) { return SdPolygon(x, y, p); }, Vertical(Hex(0xff7a8a), Hex(0xe0405a), 0, h));
        }});
  b.Add("coins", {160, 110, FillMethod::Horizontal, [](Raster& r) {
          for (int k = 0; k < 3; ++k) {
            float cx = r.W() * (0.3f + 0.2f * k), cy = r.H() * (0.65f - 0.12f * (k % 2)), cr = r.H() * 0.3f;
            r.Fill([&](float x, float y) { return SdCircle(x, y, cx, cy, cr); }, Radial(Hex(0xffe27a), Hex(0xe39b12), cx - cr * 0.3f, cy - cr * 0.3f, cr * 1.3f));
            r.Stroke([&](float x, float y) { return SdCircle(x, y, cx, cy, cr); }, cr * 0.1f, Hex(0xb8730a));
          }
        }});
  b.Add("drops", {160, 110, FillMethod::Horizontal, [](Raster& r) {
          for (int k = 0; k < 3; ++k) {
            float cx = r.W() * (0.28f + 0.22f * k), cy = r.H() * 0.62f, cr = r.H() * 0.24f;
            std::vector<Pt> tip{{cx, cy - cr * 2.1f}, {cx - cr * 0.95f, cy - cr * 0.3f}, {cx + cr * 0.95f, cy - cr * 0.3f}};
            r.Fill([&](float x, float y) { return std::min(SdCircle(x, y, cx, cy, cr), SdPolygon(x, y, tip)); }, Vertical(Hex(0x8fe3ff), Hex(0x1e88e5), cy - cr * 2, cy + cr));
          }
        }});
  b.Add("logo", {700, 300, FillMethod::Radial, [](Raster& r) {
          U u(r, 700);
          for (int k = 0; k < 4; ++k) {
            float cx = u(130 + 150 * k), cy = r.H() * 0.5f;
            r.Fill([&](float x, float y) { return SdRoundBox(x, y, cx, cy, u(62), u(62), u(16)); }, Hsv(30.0f + 50 * k, 0.55f, 1.0f));
          }
        }});
}

// Full-screen backdrops, cards and panels, strips and bars.
void AddPanels(PictureBook& b) {
  b.Add("night", {1080, 1920, FillMethod::Horizontal, [](Raster& r) {
          float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2, H / 2, std::max(W * 0.04f, 3.0f)); }, Hex(0x101040));
        }});
  b.Add("video-card", {900, 600, FillMethod::Horizontal, [](Raster& r) {
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, r.W() / 2.0f, r.H() / 2.0f, r.W() / 2.0f - 4, r.H() / 2.0f - 4, r.W() * 0.05f); }, Vertical(Hex(0x3a3f8f), Hex(0x1b1e48), 0, static_cast<float>(r.H())));
        }});
  b.Add("ad-zep", {130, 130, FillMethod::Horizontal, [](Raster& r) { Disc(r, Hex(0x8e5cf0)); U u(r, 130); GStar(r, u, kInk); }});
  // A bud sits in the canvas too, sized by the game's scale of 0.15 - 0.6.
  b.Add("bud", {10000, 10000, FillMethod::Horizontal, [](Raster& r) {
          U u(r, 100);
          r.Fill([&](float x, float y) { return SdCircle(x, y, u(50), u(55), u(40)); }, Radial(Hex(0xffb3c7), Hex(0xe0406a), u(40), u(40), u(50)));
        }});
  b.Add("panel-dark", {900, 700, FillMethod::Horizontal, [](Raster& r) {
          float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
          auto s = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2 - 8, H / 2 - 8, W * 0.06f); };
          r.Fill(s, Vertical(Hex(0x6a5cff), Hex(0x3b2f9e), 0, H));
          r.Stroke(s, W * 0.008f, Hex(0xffffff, 0.7f));
        }});
  b.Add("strip", {1000, 90, FillMethod::Horizontal, [](Raster& r) {
          float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2 - 2, H / 2 - 2, H / 2 - 2); }, Hex(0x2a2060, 0.35f));
        }});
  b.Add("track", {36, 1000, FillMethod::Vertical, [](Raster& r) {
          float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
          auto s = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, W / 2 - 1); };
          r.Fill(s, Vertical(Hex(0x8fe3ff, 0.9f), Hex(0x4aa8ff, 0.9f), 0, H));
          r.Stroke(s, std::max(W * 0.08f, 1.0f), Hex(0xffffff, 0.8f));
        }});
  b.Add("bar-back", {400, 40, FillMethod::Horizontal, [](Raster& r) {
          float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
          r.Fill([&](float x, float y) { return SdRoundBox(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, H / 2 - 1); }, Hex(0x2a2060, 0.4f));
        }});
}

// The hint balloons, pointing down or up at what they explain.
void AddBalloons(PictureBook& b) {
  auto balloon = [](Raster& r) {
    float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
    auto body = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H * 0.42f, W / 2 - 6, H * 0.38f, H * 0.2f); };
    // The tail's base at 0.7 H lies inside the body, whose lower edge is at 0.8 H, so no gap can
    // show between them.
    std::vector<Pt> tail{{W * 0.42f, H * 0.7f}, {W * 0.58f, H * 0.7f}, {W * 0.5f, H * 0.98f}};
    r.Fill([&](float x, float y) { return std::min(body(x, y), SdPolygon(x, y, tail)); }, Hex(0xffffff, 0.96f));
    r.Stroke(body, W * 0.006f, Hex(0xc9b8ff));
  };
  b.Add("balloon", {700, 300, FillMethod::Horizontal, balloon});
  // The same balloon drawn above its place: the game puts the hint balloon
  // just under the button it points at, which is on the screen's last row,
  // so its tail reaches down to the top of that button instead.
  Picture above{700, 300, FillMethod::Horizontal, balloon};
  // Vertical pivots are measured from the lower edge upwards. A value of -0.7 puts the object's
  // place 0.7 * 300 = 210 pixels below the picture's lower edge.
  above.pivotY = -0.7f;
  b.Add("balloon-above", above);
  // A balloon under what it points at, its tail up: in the middle, or near
  // its left end (for something close to the screen's left edge). The
  // object's place is 170 pixels under the tail's tip at scale 1.
  auto under = [](float tailAt) {
    // tailAt is copied into the returned function, which is used after under has ended; a
    // reference would dangle.
    return [tailAt](Raster& r) {
      float W = static_cast<float>(r.W()), H = static_cast<float>(r.H());
      auto body = [&](float x, float y) { return SdRoundBox(x, y, W / 2, H * 0.58f, W / 2 - 6, H * 0.38f, H * 0.2f); };
      std::vector<Pt> tail{{W * (tailAt - 0.08f), H * 0.3f}, {W * (tailAt + 0.08f), H * 0.3f}, {W * tailAt, H * 0.02f}};
      r.Fill([&](float x, float y) { return std::min(body(x, y), SdPolygon(x, y, tail)); }, Hex(0xffffff, 0.97f));
      r.Stroke(body, W * 0.006f, Hex(0xc9b8ff));
    };
  };
  Picture below{700, 300, FillMethod::Horizontal, under(0.5f)};
  below.pivotY = 1.0f - 170.0f / 300.0f;
  b.Add("balloon-below", below);
  Picture belowLeft{700, 300, FillMethod::Horizontal, under(0.09f)};
  // The pivot uses the same 0.09 as the tail, 63 pixels from the left, so the tip stays straight
  // above the object's place.
  belowLeft.pivotX = 0.09f;
  belowLeft.pivotY = 1.0f - 170.0f / 300.0f;
  b.Add("balloon-below-left", belowLeft);
}

// The envelope's 320 day pictures, "gun001" to "gun320".
void AddDayPictures(PictureBook& b) {
  // Numbers start at 1 and have three digits, as in the names ZarfKod::Awake builds for its 320
  // slots; both must change together. d is captured by value, as the loop variable does not
  // outlive the loop.
  for (int d = 1; d <= 320; ++d) {
    char name[16];
    std::snprintf(name, sizeof name, "gun%03d", d);
    b.Add(name, {800, 560, FillMethod::Horizontal, [d](Raster& r) { Day(r, d); }});
  }
}

// The parts of the 21 flowers, "flowerFF-PP": part 0 the pot, then stems,
// leaves and petals.
void AddFlowerParts(PictureBook& b) {
  // Indexed by flower number, with entry 0 unused. A count includes the pot: flower 1 has parts 0
  // to 16, flower 12 only the pot and three stems (parts 1 to 3).
  static const int kParts[22] = {0, 17, 23, 18, 17, 17, 24, 17, 15, 17, 24, 17, 4, 23, 20, 17, 24, 24, 23, 9, 15, 17};
  for (int f = 1; f <= 21; ++f)
    for (int p = 0; p < kParts[f]; ++p) {
      char name[24];
      std::snprintf(name, sizeof name, "flower%02d-%02d", f, p);
      // Sprites count 100 pixels a unit: the pot is 400 x 280 pixels on the
      // canvas, a part one pixel square before the game sizes it by its scale.
      Picture pic{p == 0 ? 40000.0f : 100.0f, p == 0 ? 28000.0f : 100.0f, FillMethod::Horizontal, [f, p](Raster& r) { FlowerPart(r, f, p); }};
      if (p > 0) pic.pivotY = 0;  // parts grow upwards from where they stand
      b.Add(name, pic);
    }
}

}  // namespace

// Adds the game's own art to the book, piece by piece.
void AddGameArt(PictureBook& b) {
  // AddPlayWidgets is the one step that needs something already in the book, the picture "bar";
  // the other steps only add.
  AddGardenSky(b);
  AddButtons(b);
  AddIcons(b);
  AddPlayWidgets(b);
  AddPanels(b);
  AddBalloons(b);
  AddDayPictures(b);
  AddFlowerParts(b);
}

}  // namespace lr::look
