// The whole game in a real window: the real letterrain program in an Xvfb
// display started here, played with real X input from xdotool: Play on the
// menu, the how-to-play panel closed with its close button, and a drag over
// the first word's boxes. The state line the program prints when its window
// closes must show the word gone.
//
// Where to press comes from the same game run in this process and drawn by
// the window's renderer at the window's size: the renderer's input targets
// are the rectangles the window itself hit-tests against. Those pictures
// also tell when the window has reached a screen: the test waits until the
// window's pixels around the next target look like the expected picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "look/Look.h"
#include "app/Oyun.h"
#include "app/Pencere.h"
#include "core/OyunYK.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "backends/sdl/VirtualDisplay.h"
#include "tests/sdl/XScreen.h"

namespace lr {
namespace {

constexpr int kW = 540, kH = 960;
constexpr uint64_t kSeed = 11;
// Three animal words; BEAR is on boxes 3, 2, 1, 0 of the bottom row.
const char* kLevel = "x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";

struct Shot {
  std::vector<uint32_t> px;  // 0xRRGGBB, kW x kH
  std::vector<InputTarget> targets;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * kW + x]; }
};

// The game in this process, drawn as the window would draw it.
class ExpectedGame {
 public:
  ExpectedGame() {
    OyunAyarlari a;
    a.memoryOnly = true;
    a.seed = kSeed;
    a.offline = true;
    a.realNetwork = false;
    a.testLevel = kLevel;
    oturum_ = std::make_unique<OyunOturumu>(a);
  }
  bool Ok() { return oturum_->Ok() && fonts_.Open(); }
  Headless& H() { return oturum_->Backend(); }
  OyunYK& O() { return oturum_->Oyun(); }
  OyunOturumu& Session() { return *oturum_; }

  Shot Draw() {
    Shot shot;
    Renderer r(look::Book(), fonts_);
    r.SetWorldUnit(100);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return shot;
    r.Draw(H().GetScene(), s, CanvasMap::Fit(kW, kH));
    shot.px.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        shot.px[static_cast<size_t>(y) * kW + x] =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xffffff;
    SDL_FreeSurface(s);
    shot.targets = r.Targets();
    return shot;
  }

 private:
  std::unique_ptr<OyunOturumu> oturum_;
  Fonts fonts_;
};

// Window pixels of the target's rectangle: the last one drawn over (the
// renderer lists targets back to front, as the window's hit test reads them).
bool TargetRect(const Shot& s, const SceneObject* o, SDL_Rect* out) {
  CanvasMap map = CanvasMap::Fit(kW, kH);
  for (auto it = s.targets.rbegin(); it != s.targets.rend(); ++it) {
    if (it->obj != o) continue;
    int x0 = static_cast<int>(std::lround(map.PxX(it->rect.x0))), x1 = static_cast<int>(std::lround(map.PxX(it->rect.x1)));
    int y0 = static_cast<int>(std::lround(map.PxY(it->rect.y1))), y1 = static_cast<int>(std::lround(map.PxY(it->rect.y0)));
    *out = {x0, y0, x1 - x0, y1 - y0};
    return out->w > 4 && out->h > 4;
  }
  return false;
}

// Mean channel difference of two pictures over a rectangle.
double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SDL_Rect& r) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) {
      uint32_t p = a[static_cast<size_t>(y) * kW + x], q = b[static_cast<size_t>(y) * kW + x];
      for (int sh : {0, 8, 16}) sum += std::abs(static_cast<int>((p >> sh) & 0xff) - static_cast<int>((q >> sh) & 0xff));
      n += 3;
    }
  return n ? sum / n : 255;
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("lr-game-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    std::string error;
    ASSERT_TRUE(display_.Start(1080, 1920, &error)) << error;
  }
  void TearDown() override {
    game_.Stop();
    display_.Stop();
    std::filesystem::remove_all(dir_);
  }

  // Runs xdotool to its end; its output.
  std::string Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::string log = (dir_ / "xdotool.log").string();
    std::filesystem::remove(log);
    ChildProcess p;
    std::string error;
    std::vector<std::string> env{"env", "DISPLAY=" + display_.Name()};
    args.insert(args.begin(), env.begin(), env.end());
    EXPECT_TRUE(p.Start(args, &error, log)) << error << " (install the xdotool package)";
    int status = p.Wait(30);
    EXPECT_EQ(status, 0) << "xdotool " << args[3] << " failed or hung: " << ReadText(log);
    return ReadText(log);
  }

  // Waits until the window shows `want` around `r` (false after `seconds`).
  bool WaitFor(test::XScreen& x, const Shot& want, const SDL_Rect& r, double seconds, double* last) {
    SDL_Rect around{r.x - 6, r.y - 6, r.w + 12, r.h + 12};
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      std::vector<uint32_t> got = x.Grab(window_, kW, kH);
      if (!got.empty()) {
        *last = Difference(got, want.px, around);
        if (*last < 3) return true;
      }
      if (!game_.Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  std::pair<std::string, std::string> Centre(const SDL_Rect& r) { return {std::to_string(r.x + r.w / 2), std::to_string(r.y + r.h / 2)}; }

  std::filesystem::path dir_;
  VirtualDisplay display_;
  ChildProcess game_;
  unsigned long window_ = 0;
};

TEST_F(GameWindow, RealClicksAndADragFindTheFirstWord) {
  // What each screen looks like and where its targets are.
  ExpectedGame expected;
  ASSERT_TRUE(expected.Ok()) << expected.Session().Error();
  ASSERT_TRUE(expected.Session().MenuyeKadar());
  expected.H().RunGameSeconds(1);
  Shot menu = expected.Draw();
  SDL_Rect play{}, close{}, boxes[4]{};
  ASSERT_TRUE(TargetRect(menu, expected.H().GetScene().Find("goPlayButon"), &play));

  ASSERT_TRUE(expected.H().Press("goPlayButon"));
  ASSERT_TRUE(expected.H().RunUntil([&] { return expected.H().Visible("panelNasilOynanir") && expected.Session().TahtaDurgunMu(); }, 600))
      << "the how-to-play panel did not open at level 1";
  expected.H().RunGameSeconds(1.5);
  Shot panel = expected.Draw();
  ASSERT_TRUE(TargetRect(panel, expected.H().GetScene().Find("btnNasilKapat"), &close));

  ASSERT_TRUE(expected.H().Press("btnNasilKapat"));
  expected.H().RunGameSeconds(1.5);
  ASSERT_FALSE(expected.H().Visible("panelNasilOynanir"));
  Shot board = expected.Draw();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(TargetRect(board, expected.O().kutu[static_cast<size_t>(3 - i)], &boxes[i])) << "box " << 3 - i;
  EXPECT_EQ(boxes[0].x, boxes[3].x) << "the word's boxes are not in one column";

  // The real program, in its own data folder.
  std::string log = (dir_ / "game.log").string();
  std::string error;
  ASSERT_TRUE(game_.Start({"env", "DISPLAY=" + display_.Name(), "SDL_AUDIODRIVER=dummy", std::string(LR_BINARY_DIR) + "/app/letterrain",
                           "--window", std::to_string(kW) + "x" + std::to_string(kH), "--offline", "--seed", std::to_string(kSeed),
                           "--data-dir", (dir_ / "data").string(), "--test-level", kLevel, "--frames", "4000"},
                          &error, log))
      << error;
  std::string found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "Letter Rain"});
  window_ = std::strtoul(found.c_str(), nullptr, 10);
  ASSERT_NE(window_, 0u) << "no game window: " << found << ReadText(log);

  test::XScreen x(display_.Name());
  ASSERT_TRUE(x.Ok());
  double diff = 0;
  ASSERT_TRUE(WaitFor(x, menu, play, 60, &diff)) << "the menu's Play button never showed (difference " << diff << "): " << ReadText(log);
  auto [px, py] = Centre(play);
  Xdotool({"mousemove", "--window", std::to_string(window_), px, py, "sleep", "0.1", "click", "1"});

  ASSERT_TRUE(WaitFor(x, panel, close, 60, &diff)) << "the how-to-play panel never showed (difference " << diff << "): " << ReadText(log);
  auto [cx, cy] = Centre(close);
  Xdotool({"mousemove", "--window", std::to_string(window_), cx, cy, "sleep", "0.1", "click", "1"});

  // The panel gone from where its close button was, and the word's boxes in place.
  ASSERT_TRUE(WaitFor(x, board, close, 60, &diff) && WaitFor(x, board, boxes[0], 10, &diff) && WaitFor(x, board, boxes[3], 10, &diff))
      << "the board never showed without the panel (difference " << diff << "): " << ReadText(log);
  // The boxes can show before the closing panel has finished and the board
  // takes touches again: a moment's pause before the finger goes down.
  std::vector<std::string> drag{"mousemove", "--window", std::to_string(window_), Centre(boxes[0]).first, Centre(boxes[0]).second,
                                "sleep", "0.8", "mousedown", "1"};
  for (int i = 1; i < 4; ++i) {
    std::vector<std::string> step{"sleep", "0.15", "mousemove", "--window", std::to_string(window_), Centre(boxes[i]).first,
                                  Centre(boxes[i]).second};
    drag.insert(drag.end(), step.begin(), step.end());
  }
  drag.insert(drag.end(), {"sleep", "0.15", "mouseup", "1", "sleep", "1.5"});
  Xdotool(drag);
  // The word's column is empty now; the picture is kept to look at. A board
  // still settling can refuse a first drag, as it would a player's finger:
  // the player then traces the word once more.
  std::vector<uint32_t> after = x.Grab(window_, kW, kH);
  for (int attempt = 0; attempt < 2 && !after.empty() && Difference(after, board.px, boxes[0]) <= 20; ++attempt) {
    Xdotool({"sleep", "1"});
    Xdotool(drag);
    after = x.Grab(window_, kW, kH);
  }
  ASSERT_FALSE(after.empty());
  EXPECT_GT(Difference(after, board.px, boxes[0]), 20) << "the first box is still there";
  EXPECT_GT(Difference(after, board.px, boxes[3]), 20) << "the last box is still there";
  for (uint32_t& p : after) p |= 0xff000000u;
  std::filesystem::create_directories(std::string(LR_BINARY_DIR) + "/screens");
  EXPECT_TRUE(WritePng(std::string(LR_BINARY_DIR) + "/screens/game-window.png", after.data(), kW, kH, &error)) << error;
  // The back key goes from the board to the menu, where it asks before
  // quitting; Yes closes the window: the program prints its state and ends.
  Xdotool({"key", "Escape"});
  expected.H().Press("btnMenu");
  expected.H().RunGameSeconds(1);
  for (auto& b : expected.H().GetScene().Behaviours())
    if (b->HasOp("GeriTus")) b->CallOp("GeriTus");
  expected.H().RunGameSeconds(1);
  ASSERT_TRUE(expected.H().Visible("panelCikis"));
  Shot quit = expected.Draw();
  SDL_Rect yes{};
  ASSERT_TRUE(TargetRect(quit, expected.H().GetScene().Find("btnCikisEvet"), &yes));
  // The menu refuses the back key while letters still fly: then press again.
  bool asked = false;
  for (int attempt = 0; attempt < 4 && !asked; ++attempt) {
    Xdotool({"sleep", "1", "key", "Escape"});
    asked = WaitFor(x, quit, yes, 5, &diff);
  }
  ASSERT_TRUE(asked) << "the quit question never showed (difference " << diff << "): " << ReadText(log);
  auto [yx, yy] = Centre(yes);
  Xdotool({"mousemove", "--window", std::to_string(window_), yx, yy, "sleep", "0.1", "click", "1"});

  int status = game_.Wait(60);
  std::string out = ReadText(log);
  ASSERT_EQ(status, 0) << out;
  size_t at = out.find("{\"edition\"");
  ASSERT_NE(at, std::string::npos) << "no state line: " << out;
  std::string state = out.substr(at, out.find('\n', at) - at);
  EXPECT_NE(state.find("\"kalanKelimeler\":[\"LION\",\"WOLF\"]"), std::string::npos) << state;
  EXPECT_NE(state.find("\"level\":1"), std::string::npos) << state;
}

}  // namespace
}  // namespace lr
