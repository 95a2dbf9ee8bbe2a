// The drawing side of the window backend, on offscreen surfaces (no
// display needed): PNG files, window sizes and the canvas mapping, the
// picture book, fonts, and the renderer's cached, partial redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "look/Look.h"
#include "engine/Random.h"
#include "backends/sdl/Blit.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "tests/sdl/Support.h"

namespace lr {
namespace {

TEST(Png, WrittenFileReadsBackPixelForPixel) {
  const uint32_t px[] = {0xff102030, 0x80ffffff, 0x00000000, 0xffabcdef, 0x7f00ff00, 0xffff0000};
  std::vector<uint8_t> bytes = EncodePng(px, 3, 2);
  test::Image img = test::ReadPng(bytes);
  ASSERT_EQ(img.problem, "");
  ASSERT_EQ(img.w, 3);
  ASSERT_EQ(img.h, 2);
  EXPECT_EQ(img.argb, std::vector<uint32_t>(std::begin(px), std::end(px)));

  std::string path = std::string(LR_BINARY_DIR) + "/test_sdl_png.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, px, 3, 2, &error)) << error;
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, bytes);
  std::remove(path.c_str());
}

TEST(Png, RefusesEmptyPicturesAndUnwritablePlaces) {
  const uint32_t px[] = {0xffffffff};
  EXPECT_TRUE(EncodePng(px, 0, 1).empty());
  EXPECT_TRUE(EncodePng(nullptr, 1, 1).empty());
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-folder/x/shot.png", px, 1, 1, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x/shot.png"), std::string::npos) << error;
}

TEST(WindowSize, PortraitAtThreeQuartersOrTheLargestPortraitThatFits) {
  struct Case { int dw, dh, uw, uh; WindowSize want; };
  const Case cases[] = {
      {1080, 1920, 1080, 1920, {810, 1440}},  // a portrait display
      {1200, 1920, 1200, 1880, {900, 1440}},
      {1920, 1080, 1920, 1040, {584, 1040}},  // landscape: 9:16 in the usable height
      {2560, 1440, 2560, 1400, {786, 1400}},
      {1080, 1920, 1080, 1300, {730, 1300}},  // 3/4 is too tall for the usable area
      {0, 0, 0, 0, {810, 1440}},              // the display size is unknown
  };
  for (const Case& c : cases) {
    WindowSize got = ChooseWindowSize(c.dw, c.dh, c.uw, c.uh);
    EXPECT_EQ(got, c.want) << c.dw << "x" << c.dh << " usable " << c.uw << "x" << c.uh << " gave " << got.w << "x" << got.h;
    EXPECT_GE(got.h, got.w);
  }
}

TEST(CanvasMap, CanvasFitsTheWindowCentredWithYUp) {
  struct Case { int w, h; float cx, cy, px, py; };
  const Case cases[] = {
      {540, 960, 0, 0, 270, 480},        // centre
      {540, 960, -540, 960, 0, 0},       // top left corner of the canvas
      {540, 960, 540, -960, 540, 960},   // bottom right
      {1000, 960, -540, 0, 230, 480},    // wide window: bands left and right
      {540, 1200, 0, 960, 270, 120},     // tall window: bands above and below
  };
  for (const Case& c : cases) {
    CanvasMap m = CanvasMap::Fit(c.w, c.h);
    EXPECT_NEAR(m.PxX(c.cx), c.px, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(m.PxY(c.cy), c.py, 1e-3) << c.w << "x" << c.h;
    Vec3 back = m.ToCanvas(c.px, c.py);
    EXPECT_NEAR(back.x, c.cx, 1e-2);
    EXPECT_NEAR(back.y, c.cy, 1e-2);
  }
}

TEST(Pictures, EveryStandardPictureDrawsAShapeInsideItsBounds) {
  const PictureBook& book = look::Book();
  ASSERT_GT(book.Names().size(), 30u);
  for (const std::string& name : book.Names()) {
    const Picture* p = book.Find(name);
    ASSERT_NE(p, nullptr);
    int w = 96, h = std::max(8, static_cast<int>(std::lround(96 * p->height / p->width)));
    gfx::Raster r(w, h);
    p->draw(r);
    size_t covered = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) covered += (r.At(x, y) >> 24) > 8;
    EXPECT_GT(covered, static_cast<size_t>(w * h / 50)) << name << " draws almost nothing";
    // Every picture is a rounded shape: a filled frame means a broken shape.
    int corners = 0;
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) corners += (r.At(x, y) >> 24) > 128;
    EXPECT_LE(corners, 1) << name << " fills its corners";
  }
  EXPECT_EQ(book.Find("no-such-picture"), nullptr);
}

// Fills skip blocks of pixels the shape cannot reach; that may never change
// a pixel of any picture of the look, at its own size or another.
TEST(Pictures, BlockFillsGiveThePixelsOfAskingEveryPixel) {
  const PictureBook& book = look::Book();
  auto draw = [](const Picture& p, int w, int h, bool everyPixel) {
    gfx::Raster::CheckEveryPixel(everyPixel);
    gfx::Raster r(w, h);
    p.draw(r);
    gfx::Raster::CheckEveryPixel(false);
    return r.Pixels();
  };
  int days = 0;
  for (const std::string& name : book.Names()) {
    // The day pictures share one recipe: every 25th stands for them all.
    if (name.rfind("gun", 0) == 0 && days++ % 25 != 0) continue;
    const Picture* p = book.Find(name);
    // At its own size (at most 480 pixels across) and a third of it.
    float own = std::min(1.0f, 480.0f / std::max(p->width, p->height));
    for (float scale : {own, own * 0.37f}) {
      int w = std::max(3, static_cast<int>(std::lround(p->width * scale)));
      int h = std::max(3, static_cast<int>(std::lround(p->height * scale)));
      std::vector<uint32_t> fast = draw(*p, w, h, false), exact = draw(*p, w, h, true);
      size_t differ = 0;
      for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != exact[i];
      EXPECT_EQ(differ, 0u) << name << " at " << w << " x " << h;
    }
  }
}

// A picture scaled from a somewhat larger drawing of it looks like the
// picture drawn at that size: colours weighed by their coverage, so edges
// neither darken nor lighten.
TEST(Pictures, ScaledFromALargerDrawingTheyLookAlike) {
  const PictureBook& book = look::Book();
  // Beside an opaque red, a transparent pixel's colour never shows.
  std::vector<uint32_t> edge = {0xffff0000u, 0x0000ff00u, 0xffff0000u, 0x0000ff00u};
  gfx::Raster half = gfx::Resample(edge.data(), 2, 2, 2, 3, 3);
  for (uint32_t px : half.Pixels()) {
    if (px >> 24) {
      EXPECT_EQ(px & 0x00ffffffu, 0x00ff0000u) << std::hex << px;
    }
  }
  EXPECT_EQ(half.At(1, 1) >> 24, 0x80u);
  for (const char* name : {"box", "coin", "button-play", "balloon", "icon-close", "particle-ring"}) {
    const Picture* p = book.Find(name);
    ASSERT_NE(p, nullptr) << name;
    int w = 150, h = std::max(8, static_cast<int>(std::lround(150 * p->height / p->width)));
    int mw = w * 6 / 5, mh = h * 6 / 5;
    gfx::Raster exact(w, h), big(mw, mh);
    p->draw(exact);
    p->draw(big);
    gfx::Raster scaled = gfx::Resample(big.Pixels().data(), mw, mh, mw, w, h);
    double total = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t a = exact.At(x, y), b = scaled.At(x, y);
        for (int shift : {0, 8, 16}) {
          double ca = ((a >> shift) & 0xff) * (a >> 24) / 255.0, cb = ((b >> shift) & 0xff) * (b >> 24) / 255.0;
          total += std::fabs(ca - cb);
        }
        total += std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24));
      }
    double mean = total / (w * h * 4.0);
    EXPECT_LT(mean, 5.0) << name << ": the scaled picture differs by " << mean << " levels on average";
  }
}

// The renderer's own compositing matches SDL's blend, clipped the same
// way, for the window formats of the desktop (XRGB) and the browser (XBGR).
TEST(Blit, BlendsLikeSdlWithinTheClipAndTheSurfaces) {
  Random rnd(7);
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(src, nullptr);
  auto* sp = static_cast<uint32_t*>(src->pixels);
  for (int i = 0; i < src->w * src->h; ++i) {
    uint32_t a = (i % 5 == 0) ? 0 : (i % 7 == 0) ? 255 : static_cast<uint32_t>(rnd.Range(0, 256));
    sp[i] = (a << 24) | static_cast<uint32_t>(rnd.Range(0, 1 << 24));
  }
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  struct Case {
    Uint32 format;
    SDL_Rect srcRect, dstRect, clip;
    uint8_t alpha;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, {0, 0, 37, 23}, {5, 4, 37, 23}, {0, 0, 64, 48}, 255},
      {SDL_PIXELFORMAT_BGR888, {0, 0, 37, 23}, {5, 4, 37, 23}, {0, 0, 64, 48}, 255},
      {SDL_PIXELFORMAT_BGR888, {0, 0, 37, 23}, {5, 4, 37, 23}, {0, 0, 64, 48}, 120},
      {SDL_PIXELFORMAT_RGB888, {3, 2, 20, 15}, {-6, -3, 20, 15}, {0, 0, 64, 48}, 200},    // off the top left
      {SDL_PIXELFORMAT_BGR888, {0, 0, 37, 23}, {40, 36, 37, 23}, {0, 0, 64, 48}, 255},    // off the bottom right
      {SDL_PIXELFORMAT_RGB888, {0, 0, 37, 23}, {10, 10, 37, 23}, {14, 12, 9, 30}, 90},    // a narrow clip
      {SDL_PIXELFORMAT_ARGB8888, {0, 0, 37, 23}, {5, 4, 37, 23}, {0, 0, 64, 48}, 170},
  };
  for (const Case& c : cases) {
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.format);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.format);
    ASSERT_TRUE(ours && sdls);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        Uint32 v = SDL_MapRGBA(ours->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5), 90, 200);
        static_cast<uint32_t*>(ours->pixels)[y * 64 + x] = v;
        static_cast<uint32_t*>(sdls->pixels)[y * 64 + x] = v;
      }
    ASSERT_TRUE(BlendOver(src, c.srcRect, ours, c.dstRect, c.clip, c.alpha));
    SDL_SetClipRect(sdls, &c.clip);
    SDL_SetSurfaceAlphaMod(src, c.alpha);
    SDL_Rect s = c.srcRect, d = c.dstRect;
    SDL_BlitSurface(src, &s, sdls, &d);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        Uint8 r1, g1, b1, a1, r2, g2, b2, a2;
        SDL_GetRGBA(static_cast<uint32_t*>(ours->pixels)[y * 64 + x], ours->format, &r1, &g1, &b1, &a1);
        SDL_GetRGBA(static_cast<uint32_t*>(sdls->pixels)[y * 64 + x], sdls->format, &r2, &g2, &b2, &a2);
        worst = std::max({worst, std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)});
        if (c.format == SDL_PIXELFORMAT_ARGB8888) worst = std::max(worst, std::abs(a1 - a2));
      }
    EXPECT_LE(worst, 2) << SDL_GetPixelFormatName(c.format) << " alpha " << int{c.alpha} << " at " << c.dstRect.x << "," << c.dstRect.y;
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
  // Other kinds of surface are left to SDL.
  SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  EXPECT_FALSE(BlendOver(src, {0, 0, 8, 8}, rgb565, {0, 0, 8, 8}, {0, 0, 8, 8}, 255));
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(BlendOver(src, {0, 0, 8, 8}, plain, {0, 0, 8, 8}, {0, 0, 8, 8}, 255));
  SDL_FreeSurface(rgb565);
  SDL_FreeSurface(plain);
  SDL_FreeSurface(src);
}

TEST(Gfx, PolygonDistanceIsNegativeInsideAndPositiveOutside) {
  std::vector<gfx::Pt> star = gfx::StarPoints(50, 50, 40, 15, 5);
  struct Case { float x, y; bool inside; };
  const Case cases[] = {{50, 50, true}, {50, 14, true}, {50, 5, false}, {90, 90, false}, {20, 50, false}, {36, 52, true}};
  for (const Case& c : cases) EXPECT_EQ(gfx::SdPolygon(c.x, c.y, star) < 0, c.inside) << c.x << "," << c.y;
  EXPECT_NEAR(gfx::SdRoundBox(60, 50, 50, 50, 20, 10, 4), -10, 1e-4);
  EXPECT_NEAR(gfx::SdRoundBox(80, 50, 50, 50, 20, 10, 4), 10, 1e-4);
}

class FontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new Fonts;
    ASSERT_TRUE(fonts_->Open()) << fonts_->Error();
  }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  static Fonts* fonts_;
};
Fonts* FontsTest::fonts_ = nullptr;

TEST_F(FontsTest, CoverTurkishLettersTheBulletAndTheOrnateBrackets) {
  for (char32_t cp : std::u32string(U"ÇĞİÖŞÜçğıöşüâîû•﴾﴿×—"))
    EXPECT_TRUE(fonts_->Covers(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
}

TEST_F(FontsTest, BracketsComeFromAFallbackFaceAndLinesStack) {
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* plain = fonts_->Render("42", 40, white, 1, false);
  SDL_Surface* ornate = fonts_->Render("﴾42﴿", 40, white, 1, false);
  SDL_Surface* two = fonts_->Render("42\n42", 40, white, 1, false);
  ASSERT_TRUE(plain && ornate && two);
  EXPECT_GT(ornate->w, plain->w + 10);  // the brackets were drawn, not dropped
  EXPECT_GT(two->h, plain->h * 3 / 2);
  EXPECT_EQ(two->w, plain->w);
  EXPECT_EQ(fonts_->Render("", 40, white, 1, false), nullptr);
  for (SDL_Surface* s : {plain, ornate, two}) SDL_FreeSurface(s);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("aİ•﴾"), std::u32string(U"aİ•﴾"));
  EXPECT_EQ(DecodeUtf8("a\xC4"), std::u32string(U"a\uFFFD"));
  EXPECT_EQ(DecodeUtf8("\xFFz"), std::u32string(U"\uFFFDz"));
  EXPECT_EQ(EncodeUtf8(U"Şü﴿"), "Şü﴿");
}

// A renderer drawing onto an offscreen surface of window size.
class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new Fonts;
    ASSERT_TRUE(fonts_->Open()) << fonts_->Error();
  }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  void SetUp() override {
    map_ = CanvasMap::Fit(270, 480);
    for (SDL_Surface*& s : surfaces_) s = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = std::make_unique<Renderer>(look::Book(), *fonts_);
  }
  void TearDown() override {
    renderer_.reset();
    for (SDL_Surface* s : surfaces_) SDL_FreeSurface(s);
  }
  SceneObject* Make(const std::string& name, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject* o = eng_.S().Create(name, parent);
    o->localPosition = pos;
    return o;
  }
  uint32_t Pixel(SDL_Surface* s, int x, int y) const {
    return static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x] & 0xffffff;
  }
  // The pixel where a canvas point lands.
  uint32_t At(SDL_Surface* s, float cx, float cy) const {
    return Pixel(s, static_cast<int>(map_.PxX(cx)), static_cast<int>(map_.PxY(cy)));
  }
  bool SameSurfaces() const {
    for (int y = 0; y < 480; ++y)
      if (std::memcmp(static_cast<uint8_t*>(surfaces_[0]->pixels) + y * surfaces_[0]->pitch,
                      static_cast<uint8_t*>(surfaces_[1]->pixels) + y * surfaces_[1]->pitch, 270 * 4) != 0)
        return false;
    return true;
  }
  static Fonts* fonts_;
  test::TestEngine eng_;
  CanvasMap map_;
  SDL_Surface* surfaces_[2] = {nullptr, nullptr};
  std::unique_ptr<Renderer> renderer_;
};
Fonts* RendererTest::fonts_ = nullptr;

// Drawing only the changed rectangles must give exactly the frame a full
// repaint gives, whatever changed: moves, hiding, fades, text, fills, order.
TEST_F(RendererTest, PartialRedrawGivesTheSameFramesAsFullRepaint) {
  Renderer full(look::Book(), *fonts_);
  full.SetPartialRedraw(false);
  SceneObject* board = Make("board", {0, 0, 1});
  board->Sprite().picture = "board";
  board->localScale = {0.6f, 0.6f, 1};
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    SceneObject* b = Make("kutu" + std::to_string(i), {(i % 3 - 1) * 110.0f, (i / 3) * 110.0f, 0.5f});
    b->Sprite().picture = "box";
    b->localScale = {0.3f, 0.3f, 1};
    b->Text().Set(std::string(1, static_cast<char>('A' + i)));
    b->Text().fontSize = 200;
    boxes.push_back(b);
  }
  SceneObject* flyer = Make("coin", {-400, -600, 0});
  flyer->Sprite().picture = "coin";
  SceneObject* label = Make("label", {0, 700, 0});
  label->Text().Set("Level 1");
  SceneObject* gauge = Make("gauge", {0, -500, 0});
  gauge->Image().picture = "gauge";
  gauge->Image().fill = 0.1f;
  SceneObject* line = Make("line", {0, 0, 0});
  line->Line().points = {{-110, 0, 0}, {0, 110, 0}};
  line->Line().startWidth = line->Line().endWidth = 20;
  line->Line().color = {1, 0.8f, 0.2f, 0.8f};

  long long partialPixels = 0, fullPixels = 0;
  for (int f = 0; f < 40; ++f) {
    flyer->localPosition = {-400.0f + f * 20.0f, -600.0f + f * 30.0f, 0};
    boxes[f % 6]->localPosition.y -= 5;
    if (f == 5) boxes[2]->Hide();
    if (f == 9) boxes[2]->Show();
    if (f % 4 == 0) boxes[1]->Sprite().color = {1, 1, 0.78f, (f % 8) ? 1.0f : 0.5f};
    if (f == 12) label->Text().Set("Level 2 • Şükür");
    if (f == 14) label->Text().color = {1, 0.8f, 0.3f, 1};
    gauge->Image().fill = 0.1f + f * 0.02f;
    if (f == 20) boxes[4]->Sprite().order = 3;  // jumps in front of the others
    if (f == 24) boxes[4]->Sprite().order = 0;
    if (f == 26) boxes[3]->Sprite().order = -1, board->Sprite().order = -1;  // behind the board, both moved
    if (f == 28) board->Sprite().order = -2;                                // the board alone goes back
    if (f == 30) line->Line().points.push_back({110, 110, 0});
    if (f == 33) line->Line().enabled = false;
    renderer_->Draw(eng_.S(), surfaces_[0], map_);
    full.Draw(eng_.S(), surfaces_[1], map_);
    ASSERT_TRUE(SameSurfaces()) << "frame " << f << " differs from a full repaint";
    if (f > 0) partialPixels += renderer_->Stats().dirtyPixels, fullPixels += full.Stats().dirtyPixels;
  }
  EXPECT_LT(partialPixels * 3, fullPixels) << "the partial redraw repainted most of the screen";
  // Nothing changes: nothing is drawn or pushed.
  EXPECT_TRUE(renderer_->Draw(eng_.S(), surfaces_[0], map_).empty());
}

TEST_F(RendererTest, LabelsRenderAgainOnlyWhenTextSizeOrColourChange) {
  SceneObject* o = Make("label", {0, 0, 0});
  o->Text().Set("Merhaba");
  struct Step { const char* what; std::function<void()> change; int renders; };
  const Step steps[] = {
      {"first frame", [] {}, 1},
      {"nothing", [] {}, 0},
      {"same text set again", [&] { o->Text().Set("Merhaba"); }, 0},
      {"moved", [&] { o->localPosition.x = 100; }, 0},
      {"faded", [&] { o->Text().color.a = 0.5f; }, 0},
      {"new text", [&] { o->Text().Set("Hoşça kal"); }, 1},
      {"new colour", [&] { o->Text().color = {1, 0, 0, 0.5f}; }, 1},
      {"new font size", [&] { o->Text().fontSize = 60; }, 1},
      {"scaled", [&] { o->localScale = {1.5f, 1.5f, 1}; }, 1},
      {"hidden", [&] { o->Hide(); }, 0},
      {"shown again", [&] { o->Show(); }, 0},
  };
  for (const Step& s : steps) {
    s.change();
    long long before = renderer_->TextRenders();
    renderer_->Draw(eng_.S(), surfaces_[0], map_);
    EXPECT_EQ(renderer_->TextRenders() - before, s.renders) << s.what;
  }
}

TEST_F(RendererTest, TargetsFollowTransformsVisibilityAndDrawnParts) {
  SceneObject* board = Make("tablo", {100, 200, 0});
  board->localScale = {2, 3, 1};
  SceneObject* box = Make("kutu", {10, -10, 0}, board);
  box->localScale = {0.5f, 0.5f, 1};
  box->Collider().size = {40, 20, 0};
  SceneObject* hiddenParent = Make("panel", {0, 0, 0});
  hiddenParent->Hide();
  Make("gizli", {0, 0, 0}, hiddenParent)->Collider().size = {50, 50, 0};
  SceneObject* button = Make("btn", {0, -600, 0});
  button->ButtonPart().onClick = [] {};
  SceneObject* face = Make("face", {0, 0, 0}, button);
  face->Image().picture = "button";  // 360 x 130
  renderer_->Draw(eng_.S(), surfaces_[0], map_);

  const auto& ts = renderer_->Targets();
  ASSERT_EQ(ts.size(), 2u);
  EXPECT_EQ(ts[0].obj, box);
  EXPECT_TRUE(ts[0].collider);
  // World centre (120, 170); size 40 x 20 times the lossy scale (1, 1.5).
  EXPECT_NEAR(ts[0].rect.x0, 100, 1e-3);
  EXPECT_NEAR(ts[0].rect.x1, 140, 1e-3);
  EXPECT_NEAR(ts[0].rect.y0, 155, 1e-3);
  EXPECT_NEAR(ts[0].rect.y1, 185, 1e-3);
  EXPECT_EQ(ts[1].obj, button);
  EXPECT_TRUE(ts[1].button);
  EXPECT_NEAR(ts[1].rect.x1 - ts[1].rect.x0, 360, 8);  // what its child draws
  EXPECT_NEAR(ts[1].rect.CentreY(), -600, 4);
}

// The game's scene counts the world in units of 100 canvas pixels: its UI
// sits under a root scaled by 0.01, its boxes are sprites in world units.
TEST_F(RendererTest, WorldUnitsScalePositionsCollidersAndImagesNotSpritePixels) {
  renderer_->SetWorldUnit(100);
  SceneObject* canvas = Make("goKanvas", {0, 0, 0});
  canvas->localScale = {0.01f, 0.01f, 1};
  SceneObject* play = Make("goPlayButon", {0, -480, 0}, canvas);
  play->ButtonPart().onClick = [] {};
  play->Image().picture = "button";  // 360 x 130 canvas pixels
  SceneObject* box = Make("kutu", {1, 2, 0});
  box->localScale = {0.28f, 0.28f, 1};
  box->Sprite().picture = "box";  // 340 pixels at 100 per unit
  box->Collider().size = {3.4f, 3.4f, 0};
  renderer_->Draw(eng_.S(), surfaces_[0], map_);
  const auto& ts = renderer_->Targets();
  ASSERT_EQ(ts.size(), 2u);
  EXPECT_NEAR(ts[0].rect.x1 - ts[0].rect.x0, 360, 8);
  EXPECT_NEAR(ts[0].rect.CentreY(), -480, 4);
  // The box is drawn from the corner of its cell, and its collider follows
  // what is drawn: (1, 2) is the bottom-left of a 95.2-pixel square.
  EXPECT_NEAR(ts[1].rect.CentreX(), 100 + 47.6f, 1e-3);
  EXPECT_NEAR(ts[1].rect.CentreY(), 200 + 47.6f, 1e-3);
  EXPECT_NEAR(ts[1].rect.x1 - ts[1].rect.x0, 95.2f, 1e-2);
  // The box sprite covers its collider: drawn to the edge, backdrop beyond.
  Renderer bare(look::Book(), *fonts_);
  test::TestEngine empty;
  bare.Draw(empty.S(), surfaces_[1], map_);
  EXPECT_NE(At(surfaces_[0], 100 + 88, 248), At(surfaces_[1], 100 + 88, 248));
  EXPECT_EQ(At(surfaces_[0], 100 + 102, 248), At(surfaces_[1], 100 + 102, 248));
  EXPECT_EQ(At(surfaces_[0], 100 - 4, 248), At(surfaces_[1], 100 - 4, 248));
}

TEST_F(RendererTest, FillsCutPicturesHorizontallyAndRadially) {
  renderer_->Draw(eng_.S(), surfaces_[1], map_);  // the bare backdrop
  struct Case { const char* picture; float fill; Vec3 drawn, cut; };
  const Case cases[] = {
      {"bar", 0.5f, {-120, 0, 0}, {120, 0, 0}},       // 400 wide: the left half stays
      {"gauge", 0.25f, {60, 60, 0}, {-60, -60, 0}},  // a quarter turn clockwise from the top
      {"gauge", 0.75f, {-60, -60, 0}, {-60, 60, 0}},
  };
  for (const Case& c : cases) {
    test::TestEngine eng;
    SceneObject* o = eng.S().Create("im");
    o->Image().picture = c.picture;
    o->Image().fill = c.fill;
    Renderer r(look::Book(), *fonts_);
    r.Draw(eng.S(), surfaces_[0], map_);
    // Sample a ring point: gauges are rings of radius 94 around the centre.
    auto onRing = [&](Vec3 v) {
      float len = std::hypot(v.x, v.y);
      return std::string(c.picture) == "gauge" ? Vec3{v.x * 86 / len, v.y * 86 / len, 0} : v;
    };
    Vec3 d = onRing(c.drawn), k = onRing(c.cut);
    EXPECT_NE(At(surfaces_[0], d.x, d.y), At(surfaces_[1], d.x, d.y)) << c.picture << " " << c.fill << " lost its kept part";
    EXPECT_EQ(At(surfaces_[0], k.x, k.y), At(surfaces_[1], k.x, k.y)) << c.picture << " " << c.fill << " drew its cut part";
  }
}

// A panel growing frame by frame is drawn at a new size every frame; the
// cache keeps to its budget, yet never drops what the frame shows.
TEST_F(RendererTest, GrowingPicturesKeepTheCacheWithinItsBudget) {
  SceneObject* panel = Make("panel", {0, 0, 0});
  panel->Image().picture = "night";  // a full-canvas picture
  SceneObject* icon = Make("icon", {0, 700, 0});
  icon->Image().picture = "icon-close";
  const size_t budget = size_t{2} << 20;
  renderer_->SetPictureBudget(budget);
  size_t most = 0;
  int drawn = 0, scaled = 0;
  for (int f = 1; f <= 60; ++f) {
    panel->localScale = {0.2f + 0.013f * f, 0.2f + 0.013f * f, 1};
    renderer_->Draw(eng_.S(), surfaces_[0], map_);
    most = std::max(most, renderer_->CachedPictureBytes());
    if (f > 1) drawn += renderer_->Stats().pictureRenders, scaled += renderer_->Stats().pictureScales;
    ASSERT_EQ(At(surfaces_[0], 0, 0) & 0xff, 0x40u) << "frame " << f << ": the panel is not drawn";
  }
  // One frame's pictures (the panel at its largest and the icon) plus the
  // last ones kept: well below the 60 sizes drawn.
  EXPECT_LE(most, budget + size_t{270} * 480 * 4 * 2);
  // While it grows the panel is drawn at a few sizes and scaled from them.
  EXPECT_LE(drawn, 20);
  EXPECT_GE(scaled, 45);
  // At rest it is drawn at its own size: as a renderer that never saw it
  // grow draws it.
  for (int f = 0; f < 12; ++f) renderer_->Draw(eng_.S(), surfaces_[0], map_);
  SDL_Surface* again = surfaces_[1];
  Renderer fresh(look::Book(), *fonts_);
  fresh.Draw(eng_.S(), again, map_);
  EXPECT_TRUE(SameSurfaces()) << "the picture at rest differs from one drawn at its size";
}


// A tinted picture that pulses or grows is scaled from a drawing at another
// size while it moves; it keeps its tint all along: every frame shows what
// a renderer drawing it at rest, at that size, shows.
TEST_F(RendererTest, PicturesThatPulseOrGrowKeepTheirTint) {
  struct Case {
    const char* what;
    bool sprite;
    const char* picture;
    Color tint;
    std::function<float(int)> scale;  // by frame
  };
  const Case cases[] = {
      {"a pulsing sprite", true, "envelope", {1, 0.35f, 0.35f, 1},
       [](int f) { return 1.0f + 0.125f * static_cast<float>(f % 8) / 8.0f; }},
      {"a growing image", false, "button", {0.3f, 0.5f, 1, 1}, [](int f) { return 0.3f + 0.06f * static_cast<float>(f); }},
  };
  for (const Case& c : cases) {
    test::TestEngine eng;
    SceneObject* o = eng.S().Create("pic");
    if (c.sprite) {
      o->Sprite().picture = c.picture;
      o->Sprite().color = c.tint;
    } else {
      o->Image().picture = c.picture;
      o->Image().color = c.tint;
    }
    Renderer moving(look::Book(), *fonts_);
    int scaled = 0;
    for (int f = 0; f < 14; ++f) {
      const float k = c.scale(f);
      o->localScale = {k, k, 1};
      moving.Draw(eng.S(), surfaces_[0], map_);
      scaled += moving.Stats().pictureScales;
      Renderer atRest(look::Book(), *fonts_);
      atRest.Draw(eng.S(), surfaces_[1], map_);
      for (Vec3 at : {Vec3{0, 0, 0}, Vec3{-20 * k, 10 * k, 0}, Vec3{25 * k, -15 * k, 0}}) {
        const uint32_t a = At(surfaces_[0], at.x, at.y), b = At(surfaces_[1], at.x, at.y);
        for (int shift : {0, 8, 16}) {
          const int da = static_cast<int>((a >> shift) & 0xff), db = static_cast<int>((b >> shift) & 0xff);
          EXPECT_NEAR(da, db, 24) << c.what << ", frame " << f << ", channel at bit " << shift << " at (" << at.x
                                  << ", " << at.y << ")";
        }
      }
    }
    EXPECT_GE(scaled, 4) << c.what << " was not scaled while it moved";
  }
}

// An effect is drawn by the style its scene gives it, whatever its object's
// name: each style draws its own picture, a style draws the same under any
// name, and no style (or one the renderer does not know) twinkles.
TEST_F(RendererTest, ParticleEffectsAreDrawnByTheirStyleNotTheirName) {
  auto draw = [&](const std::string& name, const std::string& style) {
    test::TestEngine eng;
    SceneObject* o = eng.S().Create(name);
    o->Particles().style = style;
    o->Particles().Play();
    o->Particles().startedAt -= 0.3;  // 0.3 s into the effect
    Renderer r(look::Book(), *fonts_);
    r.Draw(eng.S(), surfaces_[0], map_);
    std::vector<uint32_t> px;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 270; ++x) px.push_back(Pixel(surfaces_[0], x, y));
    return px;
  };
  const std::vector<uint32_t> bare = [&] {
    test::TestEngine empty;
    Renderer r(look::Book(), *fonts_);
    r.Draw(empty.S(), surfaces_[0], map_);
    std::vector<uint32_t> px;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 270; ++x) px.push_back(Pixel(surfaces_[0], x, y));
    return px;
  }();
  const char* styles[] = {"burst", "firework", "fire", ""};
  std::map<std::string, std::vector<uint32_t>> drawn;
  for (const char* s : styles) {
    drawn[s] = draw("effect", s);
    EXPECT_NE(drawn[s], bare) << "style '" << s << "' drew nothing";
  }
  for (size_t i = 0; i < std::size(styles); ++i)
    for (size_t j = i + 1; j < std::size(styles); ++j)
      EXPECT_NE(drawn[styles[i]], drawn[styles[j]]) << styles[i] << " and " << styles[j] << " look alike";
  struct Case { const char* name; const char* style; const char* drawnAs; };
  const Case cases[] = {
      {"patlama3", "", ""},              // a game name alone chooses nothing
      {"psHavaiFisek", "fire", "fire"},  // the style wins over the name
      {"ates", "burst", "burst"},
      {"effect", "smoke", ""},           // an unknown style twinkles
  };
  for (const Case& c : cases)
    EXPECT_EQ(draw(c.name, c.style), drawn[c.drawnAs]) << c.name << " with style '" << c.style << "'";
}

}  // namespace
}  // namespace lr
