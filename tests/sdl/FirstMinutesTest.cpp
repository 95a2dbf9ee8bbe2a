// What a new player sees in the first minutes, drawn by the window's
// renderer from the real game: the tutorial finger on the first level.
#include <gtest/gtest.h>

#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/sdl/Layout.h"
#include "engine/sdl/Pictures.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Text.h"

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
    Renderer r(PictureBook::Standard(), fonts);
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

}  // namespace
}  // namespace lr
