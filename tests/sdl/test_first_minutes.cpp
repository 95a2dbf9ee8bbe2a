// What a new player sees in the first minutes, drawn by the window's
// renderer from the real game: the tutorial finger on the first level.
#include <gtest/gtest.h>

#include "look/Look.h"
#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Raster.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"

namespace lr {
namespace {

constexpr int kW = 540, kH = 960;

struct FirstMinutes : ::testing::Test {
  std::unique_ptr<OyunOturumu> oturum;
  Fonts fonts;

  void Start(const std::string& edition = "ENG") {
    OyunAyarlari a;
    a.edition = edition;
    a.memoryOnly = true;
    a.seed = 5;
    a.offline = true;
    a.realNetwork = false;
    a.fixedTime = LocalTime{2026, 3, 14, 10, 0, 0, 73};
    oturum = std::make_unique<OyunOturumu>(a);
    ASSERT_TRUE(oturum->Ok()) << oturum->Error();
    ASSERT_TRUE(oturum->MenuyeKadar());
    ASSERT_TRUE(fonts.Open()) << fonts.Error();
  }
  Headless& H() { return oturum->Backend(); }
  OyunYK& O() { return oturum->Oyun(); }

  // The parts drawn this frame.
  std::vector<DrawnPart> Draw() {
    Renderer r(look::Book(), fonts);
    r.SetWorldUnit(100);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    r.Draw(H().GetScene(), s, CanvasMap::Fit(kW, kH));
    SDL_FreeSurface(s);
    return r.Drawn();
  }
};

// The finger of the first level is drawn at a size a player sees, and in
// the seconds after the how-to-play panel closes it comes onto the board.
TEST_F(FirstMinutes, TheTutorialFingerIsDrawnOnTheFirstLevelsBoard) {
  for (const char* ed : {"ENG", "TUR"}) {
    SCOPED_TRACE(ed);
    Start(ed);
    ASSERT_TRUE(H().Press("goPlayButon"));
    H().RunGameSeconds(3);
    ASSERT_TRUE(H().Visible("panelNasilOynanir"));
    ASSERT_TRUE(H().Press("btnNasilKapat"));
    SDL_Rect tablo{}, enBuyuk{};
    bool tahtada = false;
    for (int k = 0; k < 8 && !tahtada; ++k) {
      H().RunGameSeconds(1);
      std::vector<DrawnPart> drawn = Draw();
      int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
      for (const DrawnPart& p : drawn)
        if (p.obj->Name().rfind("kutu", 0) == 0 && p.obj->Parent() == O().tablo) {
          x0 = std::min(x0, p.rect.x), y0 = std::min(y0, p.rect.y);
          x1 = std::max(x1, p.rect.x + p.rect.w), y1 = std::max(y1, p.rect.y + p.rect.h);
        }
      tablo = {x0, y0, x1 - x0, y1 - y0};
      for (const DrawnPart& p : drawn) {
        if (p.obj != O().goParmak) continue;
        if (p.rect.w * p.rect.h > enBuyuk.w * enBuyuk.h) enBuyuk = p.rect;
        int cx = p.rect.x + p.rect.w / 2, cy = p.rect.y + p.rect.h / 2;
        tahtada = tahtada || (cx > x0 && cx < x1 && cy > y0 && cy < y1);
      }
    }
    EXPECT_GE(enBuyuk.w, 40) << "the finger is drawn " << enBuyuk.w << "x" << enBuyuk.h << " pixels";
    EXPECT_GE(enBuyuk.h, 50) << "the finger is drawn " << enBuyuk.w << "x" << enBuyuk.h << " pixels";
    EXPECT_TRUE(tahtada) << "the finger never came onto the board " << tablo.x << "," << tablo.y << " " << tablo.w << "x"
                         << tablo.h;
    H().Eng().Quit();
  }
}

// The bounding box of what a picture covers (alpha above half) when drawn
// at w x h pixels.
SDL_Rect Covered(const std::string& name, int w, int h) {
  const Picture* pic = look::Book().Find(name);
  EXPECT_NE(pic, nullptr) << name;
  if (!pic) return {};
  gfx::Raster r(w, h);
  pic->draw(r);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((r.Pixels()[static_cast<size_t>(y) * w + x] >> 24) > 128)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return x1 < 0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A garden blossom the growth display stretches wide and flat, or tall and
// thin, is drawn round (seen from the front), never as a flat edge-on disc.
TEST(GardenArt, ABlossomStaysRoundInAStretchedRectangle) {
  for (auto [w, h] : {std::pair{150, 12}, std::pair{12, 150}, std::pair{80, 80}}) {
    SDL_Rect c = Covered("flower01-07", w, h);  // part 7: a blossom
    ASSERT_GT(c.w, 0) << w << "x" << h;
    EXPECT_NEAR(static_cast<double>(c.w) / c.h, 1.0, 0.2) << w << "x" << h << ": covers " << c.w << "x" << c.h;
  }
}

// A garden leaf the growth display stretches wide or tall keeps its midrib
// along its length and a lit and a shaded half across it: it reads as a
// leaf, not as a flat lens with its rib across it.
TEST(GardenArt, AStretchedLeafHasItsRibAlongItsLength) {
  for (auto [w, h] : {std::pair{150, 40}, std::pair{40, 150}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Picture* pic = look::Book().Find("flower01-06");  // part 6: a leaf
    ASSERT_NE(pic, nullptr);
    gfx::Raster r(w, h);
    pic->draw(r);
    // Brightness at a point `along` the leaf's length and `across` it from
    // the middle (in pixels).
    const bool wide = w > h;
    auto light = [&](float along, int across) {
      int x = wide ? static_cast<int>(along * w) : w / 2 + across;
      int y = wide ? h / 2 + across : static_cast<int>(along * h);
      uint32_t p = r.Pixels()[static_cast<size_t>(y) * w + x];
      EXPECT_GT(p >> 24, 128u) << "inside the leaf at " << x << "," << y;
      return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    };
    for (float along : {0.35f, 0.65f}) {
      EXPECT_GT(light(along, 0), light(along, -8)) << "the rib is paler than the lit half";
      EXPECT_GT(light(along, 0), light(along, 8)) << "the rib is paler than the shaded half";
      EXPECT_GT(light(along, -8), light(along, 8) + 30) << "one half lies in the light";
    }
  }
  // A sliver of a rectangle holds a small leaf, not a line across it.
  SDL_Rect c = Covered("flower01-06", 160, 8);
  ASSERT_GT(c.w, 0);
  EXPECT_LE(c.w, 8 * 4) << "covers " << c.w << "x" << c.h;
}

// The watering can: a spout reaching out to the right and up, a body under
// a handle, drawn over most of its picture.
TEST(GardenArt, TheWateringCanHasABodySpoutAndHandle) {
  SDL_Rect c = Covered("watering-can", 120, 100);
  EXPECT_GT(c.w, 90) << "spout and body across the picture";
  EXPECT_GT(c.h, 60) << "handle over the body";
  const Picture* pic = look::Book().Find("watering-can");
  gfx::Raster r(120, 100);
  pic->draw(r);
  auto a = [&](int x, int y) { return r.Pixels()[static_cast<size_t>(y) * 120 + x] >> 24; };
  EXPECT_GT(a(50, 70), 128u) << "the body";
  EXPECT_GT(a(53, 23), 128u) << "the handle's top";
  EXPECT_LT(a(53, 35), 64u) << "under the handle, above the body, is open";
  EXPECT_GT(a(106, 37), 128u) << "the spout's rose";
}

}  // namespace
}  // namespace lr
