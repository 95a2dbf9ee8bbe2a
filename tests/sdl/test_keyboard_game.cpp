// Keyboard play on the real game's screens: the arrow keys move the cursor
// to the nearest control in their direction, over the targets the window
// itself would hit-test (the renderer's, drawn at a window's size).
#include <gtest/gtest.h>

#include "look/Look.h"
#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/Input.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "progress/GeriTus.h"

namespace lr {
namespace {

TEST(KeyboardGame, UpFromTheVideoButtonGoesUpNotSideways) {
  OyunAyarlari a;
  a.memoryOnly = true;
  a.seed = 5;
  a.offline = true;
  a.realNetwork = false;
  a.testLevel = "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  OyunOturumu oturum(a);
  ASSERT_TRUE(oturum.Ok()) << oturum.Error();
  ASSERT_TRUE(oturum.MenuyeKadar());
  Headless& h = oturum.Backend();
  ASSERT_TRUE(h.Press("goPlayButon"));
  ASSERT_TRUE(h.RunUntil([&] { return oturum.TahtaDurgunMu() && h.Visible("panelOyun"); }, 40 * 20));
  if (h.Visible("panelNasilOynanir")) h.Press("btnNasilKapat");
  h.RunGameSeconds(2);

  Fonts fonts;
  ASSERT_TRUE(fonts.Open()) << fonts.Error();
  Renderer r(look::Book(), fonts);
  r.SetWorldUnit(100);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s);
  r.Draw(h.GetScene(), s, CanvasMap::Fit(540, 960));
  SDL_FreeSurface(s);
  InputRouter router(h.Eng(), [&]() -> const std::vector<InputTarget>& { return r.Targets(); });

  SceneObject* video = h.GetScene().Find("btnBedavaJeton");
  ASSERT_TRUE(video && video->ActiveInHierarchy());
  const InputTarget* from = nullptr;
  for (const InputTarget& t : r.Targets())
    if (t.obj == video) from = &t;
  ASSERT_TRUE(from);
  router.SetCursor(video);
  router.KeyDown(InputRouter::Key::Up);
  ASSERT_NE(router.Cursor(), nullptr);
  ASSERT_NE(router.Cursor(), video) << "Up found nothing above the video button";
  const InputTarget* to = nullptr;
  for (const InputTarget& t : r.Targets())
    if (t.obj == router.Cursor()) to = &t;
  ASSERT_TRUE(to);
  // Above it, and overlapping its column: not a neighbour in the same row.
  EXPECT_GT(to->rect.y0, from->rect.y1 - 1) << router.Cursor()->Name() << " is not above the video button";
  EXPECT_LT(to->rect.x0, from->rect.x1) << router.Cursor()->Name() << " is off to the side";
  EXPECT_GT(to->rect.x1, from->rect.x0) << router.Cursor()->Name() << " is off to the side";
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// A card over a dimmed screen takes every touch: a click where the menu's
// Play button lies under the account panel presses nothing, and the arrow
// keys stay on the panel's own controls.
TEST(KeyboardGame, APanelOverTheScreenTakesEveryTouch) {
  OyunAyarlari a;
  a.memoryOnly = true;
  a.seed = 5;
  a.offline = true;
  a.realNetwork = false;
  OyunOturumu oturum(a);
  ASSERT_TRUE(oturum.MenuyeKadar());
  Headless& h = oturum.Backend();
  h.RunGameSeconds(1);
  if (h.Visible("panelPopup")) h.Press("goPopupKapatBtn");
  h.RunGameSeconds(1);
  ASSERT_TRUE(h.Press("goRekorlarBtn"));  // the account panel, over the menu
  h.RunGameSeconds(0.5);
  ASSERT_TRUE(h.Visible("panelEMailKayit"));

  Fonts fonts;
  ASSERT_TRUE(fonts.Open()) << fonts.Error();
  Renderer r(look::Book(), fonts);
  r.SetWorldUnit(100);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s);
  r.Draw(h.GetScene(), s, CanvasMap::Fit(540, 960));
  SDL_FreeSurface(s);
  Scene& sc = h.GetScene();
  InputRouter router(h.Eng(), [&]() -> const std::vector<InputTarget>& { return r.Targets(); });
  router.SetFilter([&](const SceneObject* t) { return DokunulabilirMi(sc, t); });

  SceneObject* play = sc.Find("goPlayButon");
  Vec3 at{};
  for (const InputTarget& t : r.Targets())
    if (t.obj == play) at = {t.rect.CentreX(), t.rect.CentreY(), 0};
  const uint64_t frames = h.Eng().FrameCount();
  router.PointerDown(at);
  router.PointerUp(at);
  h.RunFrames(2);
  EXPECT_TRUE(h.Visible("panelEMailKayit"));
  EXPECT_FALSE(h.Visible("panelGecis")) << "Play was pressed through the panel";
  EXPECT_EQ(oturum.Oyun().oyunModu, OyunModu::Menu);
  (void)frames;

  const SceneObject* panel = sc.Find("panelEMailKayit");
  for (InputRouter::Key k : {InputRouter::Key::Down, InputRouter::Key::Down, InputRouter::Key::Up, InputRouter::Key::Right,
                             InputRouter::Key::Left, InputRouter::Key::Down, InputRouter::Key::Down}) {
    router.KeyDown(k);
    ASSERT_NE(router.Cursor(), nullptr);
    bool inside = false;
    for (const SceneObject* p = router.Cursor(); p; p = p->Parent()) inside |= p == panel;
    EXPECT_TRUE(inside) << router.Cursor()->Name() << " is not on the panel";
  }
}

}  // namespace
}  // namespace lr
