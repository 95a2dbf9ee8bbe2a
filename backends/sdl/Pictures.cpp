#include "backends/sdl/Pictures.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/GameLook.h"

namespace lr {

using namespace gfx;

namespace {

constexpr float kPi = 3.14159265358979f;

// Every drawing works in the picture's own units (its canvas size) and
// scales to the raster; `U` turns units into pixels.
struct Units {
  float k;
  explicit Units(const Raster& r, float width) : k(static_cast<float>(r.W()) / width) {}
  float operator()(float v) const { return v * k; }
};

// A soft shadow under a shape: the same shape, dark and slightly below.
void Shadow(Raster& r, const Sdf& sdf, float dy, float alpha) {
  r.Fill([&](float x, float y) { return sdf(x, y - dy) - dy * 0.3f; }, Rgba{0.1f, 0.1f, 0.25f, alpha});
}

// A rounded tile with a lip below and a gloss above: boxes, buttons, pieces.
void Tile(Raster& r, float w, float h, Rgba face, Rgba lip, float radius) {
  Units u(r, w);
  float cx = u(w / 2), hw = u(w / 2 - 3), top = u(3), lipH = u(h * 0.07f);
  float bodyH = u(h - 6) - lipH;
  auto outer = [&](float x, float y) { return SdRoundBox(x, y, cx, top + (bodyH + lipH) / 2, hw, (bodyH + lipH) / 2, u(radius)); };
  auto body = [&](float x, float y) { return SdRoundBox(x, y, cx, top + bodyH / 2, hw, bodyH / 2, u(radius)); };
  r.Fill(outer, lip);
  r.Fill(body, Vertical(Lighter(face, 0.35f), face, top, top + bodyH));
  r.Stroke(body, u(2.5f), Darker(face, 0.12f));
  // Gloss: a pale band across the upper part.
  r.Fill([&](float x, float y) { return std::max(body(x, y) + u(5), SdRoundBox(x, y, cx, top + bodyH * 0.22f, hw - u(8), bodyH * 0.14f, u(radius * 0.7f))); },
         Rgba{1, 1, 1, 0.35f});
}

void Coin(Raster& r) {
  Units u(r, 100);
  float c = u(50);
  Shadow(r, [&](float x, float y) { return SdCircle(x, y, c, c, u(44)); }, u(3), 0.25f);
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(45)); }, Radial(Hex(0xffe27a), Hex(0xe39b12), u(40), u(35), u(60)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(45)); }, u(3), Hex(0xb8730a));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(34)); }, u(3), Hex(0xfff1b8, 0.9f));
  auto star = StarPoints(c, c + u(1), u(22), u(10), 5);
  r.Fill([&](float x, float y) { return SdPolygon(x, y, star); }, Hex(0xfff6d0));
}

void Screw(Raster& r, bool middle) {
  Units u(r, 40);
  float c = u(20);
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(17)); }, Radial(Hex(0xf2f4f7), Hex(0x8e99a8), u(14), u(13), u(24)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(17)); }, u(2), Hex(0x5d6773));
  float a = middle ? kPi / 2 : kPi / 4;
  Pt p{c - std::cos(a) * u(10), c - std::sin(a) * u(10)}, q{c + std::cos(a) * u(10), c + std::sin(a) * u(10)};
  r.Fill([&](float x, float y) { return SdSegment(x, y, p, q) - u(2.2f); }, Hex(0x4a525c));
}

void Envelope(Raster& r) {
  Units u(r, 160);
  auto body = [&](float x, float y) { return SdRoundBox(x, y, u(80), u(66), u(70), u(46), u(10)); };
  Shadow(r, body, u(4), 0.25f);
  r.Fill(body, Vertical(Hex(0xfff4e0), Hex(0xffd9a8), u(20), u(112)));
  std::vector<Pt> lower{{u(14), u(108)}, {u(80), u(62)}, {u(146), u(108)}};
  r.Fill([&](float x, float y) { return std::max(SdPolygon(x, y, lower), body(x, y)); }, Hex(0xffc98a));
  std::vector<Pt> flap{{u(12), u(26)}, {u(148), u(26)}, {u(80), u(78)}};
  r.Fill([&](float x, float y) { return std::max(SdPolygon(x, y, flap) - u(3), body(x, y)); }, Vertical(Hex(0xff9f68), Hex(0xff7b54), u(22), u(78)));
  r.Stroke(body, u(3), Hex(0xe07a3f));
  // The seal: a red heart-ish dot.
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(80), u(74), u(13)); }, Radial(Hex(0xff6b81), Hex(0xd6304a), u(76), u(70), u(16)));
}

void Mark(Raster& r) {
  Units u(r, 60);
  float c = u(30);
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(27)); }, Radial(Hex(0xff7a7a), Hex(0xe0283c), u(24), u(22), u(34)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(27)); }, u(3), Hex(0xffffff));
  r.Fill([&](float x, float y) { return SdSegment(x, y, {c, u(16)}, {c, u(33)}) - u(4); }, Hex(0xffffff));
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, u(43), u(4.2f)); }, Hex(0xffffff));
}

void Off(Raster& r) {
  Units u(r, 80);
  float c = u(40);
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(34)); }, u(7), Hex(0xe53950));
  r.Fill([&](float x, float y) { return SdSegment(x, y, {u(16), u(16)}, {u(64), u(64)}) - u(4); }, Hex(0xe53950));
}

void Bomb(Raster& r) {
  Units u(r, 80);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(38), u(46), u(28)); }, Radial(Hex(0x6b7080), Hex(0x1f2230), u(30), u(38), u(34)));
  r.Fill([&](float x, float y) { return SdRoundBox(x, y, u(52), u(20), u(7), u(6), u(2)); }, Hex(0x3b3f4c));
  r.Fill([&](float x, float y) { return SdSegment(x, y, {u(56), u(16)}, {u(66), u(8)}) - u(2); }, Hex(0xc28a4a));
  auto spark = StarPoints(u(68), u(8), u(9), u(3.5f), 6);
  r.Fill([&](float x, float y) { return SdPolygon(x, y, spark); }, Hex(0xffd23f));
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(30), u(36), u(6)); }, Rgba{1, 1, 1, 0.35f});
}

void Drop(Raster& r) {
  Units u(r, 60);
  std::vector<Pt> tip{{u(30), u(6)}, {u(11.5f), u(44)}, {u(48.5f), u(44)}};
  r.Fill([&](float x, float y) { return std::min(SdCircle(x, y, u(30), u(50), u(20)), SdPolygon(x, y, tip)); },
         Vertical(Hex(0x8fe3ff), Hex(0x1e88e5), u(6), u(70)));
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(23), u(50), u(5)); }, Rgba{1, 1, 1, 0.6f});
}

void Board(Raster& r) {
  Units u(r, 780);
  float w = static_cast<float>(r.W()), h = static_cast<float>(r.H());
  auto shape = [&](float x, float y) { return SdRoundBox(x, y, w / 2, h / 2, w / 2 - u(6), h / 2 - u(6), u(44)); };
  Shadow(r, shape, u(6), 0.12f);
  r.Fill(shape, Vertical(Hex(0xffffff, 0.55f), Hex(0xe8eaff, 0.45f), 0, h));
  r.Stroke(shape, u(6), Hex(0xffffff, 0.85f));
}

void Bar(Raster& r) {
  Units u(r, 400);
  auto shape = [&](float x, float y) { return SdRoundBox(x, y, u(200), u(20), u(198), u(18), u(18)); };
  r.Fill(shape, Vertical(Hex(0x9cff8a), Hex(0x2fbf4a), 0, u(40)));
  r.Fill([&](float x, float y) { return std::max(shape(x, y) + u(4), SdRoundBox(x, y, u(200), u(11), u(186), u(5), u(5))); }, Rgba{1, 1, 1, 0.4f});
}

void Ring(Raster& r, Rgba colour) {
  Units u(r, 200);
  float c = u(100);
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(94)); }, u(16), colour);
}

void Particle(Raster& r) {
  float c = r.W() / 2.0f;
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, c - 0.5f); }, Radial(Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}, c, c, c));
}

void Cursor(Raster& r) {
  Units u(r, 100);
  auto shape = [&](float x, float y) { return SdRoundBox(x, y, u(50), u(50), u(47), u(47), u(16)); };
  r.Stroke(shape, u(7), Hex(0xffd23f));
  r.Stroke([&](float x, float y) { return shape(x, y) + u(7); }, u(2), Hex(0xffffff, 0.8f));
}

// Ranks 0..16: a medal whose colour climbs the rainbow and whose star gains
// points as the rank grows.
void Rank(Raster& r, int rank) {
  Units u(r, 200);
  float c = u(100);
  Rgba base = rank == 0 ? Hex(0xb0b6c3) : Hsv(200.0f - static_cast<float>(rank - 1) * 22.0f, 0.62f, 0.95f);
  Shadow(r, [&](float x, float y) { return SdCircle(x, y, c, c, u(88)); }, u(5), 0.25f);
  r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, u(90)); }, Radial(Lighter(base, 0.45f), Darker(base, 0.25f), u(80), u(70), u(110)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(90)); }, u(8), Hex(0xffffff, 0.9f));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, u(72)); }, u(3), Hex(0xffffff, 0.5f));
  int points = 4 + (rank + 1) / 3;
  auto star = StarPoints(c, c + u(4), u(56), u(56) * (rank >= 12 ? 0.5f : 0.42f), points);
  r.Fill([&](float x, float y) { return SdPolygon(x, y, star); }, Vertical(Hex(0xfff8d6), Hex(0xffc93c), u(44), u(160)));
  r.Stroke([&](float x, float y) { return SdPolygon(x, y, star); }, u(3), Darker(Hex(0xffc93c), 0.3f));
  if (rank >= 8) {  // higher ranks get small side gems
    for (float dx : {-78.0f, 78.0f})
      r.Fill([&](float x, float y) { return SdCircle(x, y, c + u(dx), c, u(9)); }, Hex(0xffffff));
  }
}

void PopupPicture(Raster& r, Rgba colour) {
  Units u(r, 200);
  r.Fill([&](float x, float y) { return SdCircle(x, y, u(100), u(100), u(92)); }, Radial(Lighter(colour, 0.5f), colour, u(90), u(80), u(110)));
  r.Stroke([&](float x, float y) { return SdCircle(x, y, u(100), u(100), u(92)); }, u(5), Hex(0xffffff, 0.9f));
}

// Draws a small picture of w x h design units at (x, y) (its top left, in
// units of a 200 wide picture) onto the pop-up picture.
void Inset(Raster& r, float x, float y, float w, float h, void (*draw)(Raster&)) {
  Units u(r, 200);
  int pw = std::max(1, static_cast<int>(u(w))), ph = std::max(1, static_cast<int>(u(h)));
  Raster e(pw, ph);
  draw(e);
  int ox = static_cast<int>(u(x)), oy = static_cast<int>(u(y));
  for (int j = 0; j < e.H(); ++j)
    for (int i = 0; i < e.W(); ++i) {
      uint32_t p = e.At(i, j);
      if (p >> 24) r.Blend(ox + i, oy + j, Hex(p & 0xffffff), ((p >> 24) & 0xff) / 255.0f);
    }
}

}  // namespace

void DrawBackdrop(Raster& r) {
  float w = static_cast<float>(r.W()), h = static_cast<float>(r.H());
  r.Fill([](float, float) { return -1.0f; }, Vertical(Hex(0x7ad7f0), Hex(0xb89cf0), 0, h));
  // A few soft light discs for depth.
  struct Disc { float x, y, rad, a; };
  for (Disc d : {Disc{0.15f, 0.12f, 0.22f, 0.18f}, Disc{0.85f, 0.3f, 0.3f, 0.12f}, Disc{0.25f, 0.75f, 0.35f, 0.1f},
                 Disc{0.9f, 0.9f, 0.2f, 0.14f}}) {
    float cx = d.x * w, cy = d.y * h, rad = d.rad * w;
    r.Fill([&](float x, float y) { return SdCircle(x, y, cx, cy, rad); },
           Radial(Rgba{1, 1, 1, d.a}, Rgba{1, 1, 1, 0}, cx, cy, rad), cx - rad, cy - rad, cx + rad, cy + rad);
  }
}

PictureBook::PictureBook(const GameLook* look) {
  auto tile = [](float w, float h, Rgba face, Rgba lip, float radius) {
    return [=](Raster& r) { Tile(r, w, h, face, lip, radius); };
  };
  // Boxes are nearly white so the game's tints colour them; 340 pixels fill
  // a box collider of 3.4 units at 100 pixels per unit.
  Add("box", {340, 340, FillMethod::Horizontal, tile(100, 100, Hex(0xfff7ea), Hex(0xe0b98a), 18)});
  Add("piece", {40, 40, FillMethod::Horizontal, tile(40, 40, Hex(0xffe2b8), Hex(0xd39a5c), 8)});
  Add("button", {360, 130, FillMethod::Horizontal, tile(360, 130, Hex(0x4cd964), Hex(0x23a044), 40)});
  Add("button-blue", {360, 130, FillMethod::Horizontal, tile(360, 130, Hex(0x4aa8ff), Hex(0x2a6fd6), 40)});
  Add("button-orange", {360, 130, FillMethod::Horizontal, tile(360, 130, Hex(0xffa53d), Hex(0xd9741c), 40)});
  Add("button-round", {130, 130, FillMethod::Horizontal, tile(130, 130, Hex(0x4aa8ff), Hex(0x2a6fd6), 65)});
  Add("panel", {900, 700, FillMethod::Horizontal, [](Raster& r) {
        Units u(r, 900);
        auto s = [&](float x, float y) { return SdRoundBox(x, y, u(450), u(350) * r.H() / u(700), u(440), r.H() / 2.0f - u(10), u(50)); };
        Shadow(r, s, u(8), 0.2f);
        r.Fill(s, Vertical(Hex(0xffffff), Hex(0xf1ecff), 0, static_cast<float>(r.H())));
        r.Stroke(s, u(5), Hex(0xc9b8ff));
      }});
  Add("coin", {100, 100, FillMethod::Horizontal, Coin});
  Add("screw", {40, 40, FillMethod::Horizontal, [](Raster& r) { Screw(r, false); }});
  Add("screw-middle", {40, 40, FillMethod::Horizontal, [](Raster& r) { Screw(r, true); }});
  Add("envelope", {160, 130, FillMethod::Horizontal, Envelope});
  Add("mark", {60, 60, FillMethod::Horizontal, Mark});
  Add("off", {80, 80, FillMethod::Horizontal, Off});
  Add("bomb", {80, 80, FillMethod::Horizontal, Bomb});
  Add("drop", {60, 72, FillMethod::Horizontal, Drop});
  // The game sizes the backdrop by a scale per board size: 7.8 x 10 units
  // holds the boxes of every size with a margin of about 30 pixels.
  Add("board", {780, 1000, FillMethod::Horizontal, Board});
  Add("bar", {400, 40, FillMethod::Horizontal, Bar});
  Add("gauge", {200, 200, FillMethod::Radial, [](Raster& r) { Ring(r, Hex(0x4cd964)); }});
  Add("ring", {200, 200, FillMethod::Radial, [](Raster& r) { Ring(r, Hex(0xffd23f)); }});
  Add("particle", {24, 24, FillMethod::Horizontal, Particle});
  // A four-pointed twinkle with a soft glow, a flame's soft blob and the
  // thin ring of a burst.
  Add("particle-star", {24, 24, FillMethod::Horizontal, [](Raster& r) {
        float c = r.W() / 2.0f;
        r.Fill([&](float x, float y) { return SdCircle(x, y, c, c, c * 0.55f); }, Radial(Rgba{1, 1, 1, 0.55f}, Rgba{1, 1, 1, 0}, c, c, c * 0.55f));
        auto star = StarPoints(c, c, c - 0.5f, c * 0.22f, 4);
        r.Fill([&](float x, float y) { return SdPolygon(x, y, star); }, Rgba{1, 1, 1, 1});
      }});
  Add("particle-flame", {24, 24, FillMethod::Horizontal, [](Raster& r) {
        float c = r.W() / 2.0f;
        r.Fill([&](float x, float y) {
          float nx = (x - c) / (c * 0.7f), ny = (y - c) / c;
          return (std::sqrt(nx * nx + ny * ny) - 1) * c * 0.7f;
        }, Radial(Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}, c, c * 1.2f, c));
      }});
  Add("particle-ring", {200, 200, FillMethod::Horizontal, [](Raster& r) {
        float c = r.W() / 2.0f;
        r.Stroke([&](float x, float y) { return SdCircle(x, y, c, c, c * 0.9f); }, std::max(1.5f, c * 0.06f), Rgba{1, 1, 1, 0.9f});
      }});
  Add("cursor", {100, 100, FillMethod::Horizontal, Cursor});
  for (int i = 0; i <= 16; ++i) Add("rank" + std::to_string(i), {200, 200, FillMethod::Radial, [i](Raster& r) { Rank(r, i); }});
  // The pop-ups' pictures: coins won, an envelope, drops won.
  Add("popup-coins", {200, 200, FillMethod::Horizontal, [](Raster& r) {
        PopupPicture(r, Hex(0xffe082));
        Inset(r, 22, 62, 84, 84, Coin);
        Inset(r, 94, 62, 84, 84, Coin);
        Inset(r, 56, 26, 90, 90, Coin);
      }});
  Add("popup-envelope", {200, 200, FillMethod::Horizontal, [](Raster& r) {
        PopupPicture(r, Hex(0xff8a65));
        Raster e(r.W() * 8 / 10, r.W() * 65 / 100);
        Envelope(e);
        for (int y = 0; y < e.H(); ++y)
          for (int x = 0; x < e.W(); ++x) {
            uint32_t p = e.At(x, y);
            r.Blend(x + r.W() / 10, y + r.W() * 18 / 100, Hex(p & 0xffffff), ((p >> 24) & 0xff) / 255.0f);
          }
      }});
  Add("popup-drops", {200, 200, FillMethod::Horizontal, [](Raster& r) {
        PopupPicture(r, Hex(0xb3e5fc));
        Inset(r, 30, 78, 50, 60, Drop);
        Inset(r, 120, 78, 50, 60, Drop);
        Inset(r, 66, 30, 68, 82, Drop);
      }});
  // The box is drawn from its corner: its position is the bottom-left of the
  // board cell, as the board's layout numbers have it.
  pictures_["box"].pivotX = pictures_["box"].pivotY = 0;
  // The boxes of every size sit about 30 pixels left of and 20 below the
  // backdrop's place, so the backdrop is drawn around them.
  pictures_["board"].pivotX = 0.526f;
  pictures_["board"].pivotY = 0.514f;
  if (look) look->AddPictures(*this);
}

void PictureBook::Add(const std::string& name, Picture p) { pictures_[name] = std::move(p); }

const Picture* PictureBook::Find(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureBook::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : pictures_) out.push_back(k);
  return out;
}

const PictureBook& PictureBook::Standard() {
  static const PictureBook book;
  return book;
}

}  // namespace lr
