// The window itself: a real SDL window in an Xvfb display started by the
// test, driven by real X input from xdotool and by SDL's own touch events,
// and screenshots read back from the PNG files written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "backends/sdl/Desktop.h"
#include "backends/sdl/SdlWindow.h"
#include "look/Look.h"
#include "backends/sdl/VirtualDisplay.h"
#include "tests/sdl/Support.h"

namespace lr {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new VirtualDisplay;
    std::string error;
    if (!display_->Start(1080, 1920, &error)) {
      startError_ = error;
      return;
    }
    setenv("DISPLAY", display_->Name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete display_;  // stops Xvfb
    display_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(startError_.empty()) << startError_;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A play button with a face and a label, and two boxes side by side.
    Scene& s = eng_.S();
    SceneObject* play = s.Create("btnPlay");
    play->localPosition = {0, -500, 0};
    play->Image().picture = "button";
    play->ButtonPart().onClick = [this] { log_.push_back("click play"); };
    SceneObject* label = s.Create("txPlay", play);
    label->Text().Set("PLAY");
    label->Text().fontSize = 64;
    for (const char* name : {"a", "b"}) {
      SceneObject* box = s.Create(name);
      box->localPosition = {name[0] == 'a' ? -150.0f : 150.0f, 100, 0};
      box->Sprite().picture = "box";
      box->localScale = {0.6f, 0.6f, 1};
      box->Collider().size = {340, 340, 0};  // the box picture's size
      box->Text().Set(name[0] == 'a' ? "Ş" : "İ");
      box->Text().fontSize = 200;
      box->Text().color = {0.3f, 0.2f, 0.5f, 1};
      std::string n = name;
      box->Collider().onPress = [this, n] { log_.push_back("press " + n); };
      box->Collider().onEnter = [this, n] { log_.push_back("enter " + n); };
      box->Collider().onRelease = [this, n] { log_.push_back("release " + n); };
    }
  }

  std::unique_ptr<SdlWindow> OpenWindow() {
    WindowOptions o;
    o.width = 540, o.height = 960, o.fixedFrameTime = true;
    o.pictures = &look::Book();  // the program hands its look to the window
    o.sounds = &look::Sounds();
    o.onBack = [this] { log_.push_back("back"); };
    auto w = std::make_unique<SdlWindow>(*eng_.engine, o);
    EXPECT_TRUE(w->Open()) << w->Error();
    for (int i = 0; i < 5; ++i) {  // mapped and drawn
      w->Step();
      SDL_Delay(10);
    }
    return w;
  }

  // Runs xdotool with the given arguments while the window keeps running.
  void Xdotool(SdlWindow& w, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    ChildProcess p;
    std::string error;
    ASSERT_TRUE(p.Start(args, &error)) << error << " (install the xdotool package)";
    int status = -1;
    for (int i = 0; i < 2000 && (status = p.Wait(0)) == -1; ++i) {
      w.Step();
      SDL_Delay(5);
    }
    ASSERT_EQ(status, 0) << "xdotool failed or hung";
    for (int i = 0; i < 10; ++i) {  // let the last events arrive
      w.Step();
      SDL_Delay(5);
    }
  }

  // Screen coordinates of a canvas point.
  std::pair<std::string, std::string> Screen(SdlWindow& w, float cx, float cy) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w.Handle(), &wx, &wy);
    return {std::to_string(wx + static_cast<int>(w.Map().PxX(cx))), std::to_string(wy + static_cast<int>(w.Map().PxY(cy)))};
  }

  static VirtualDisplay* display_;
  static std::string startError_;
  test::TestEngine eng_;
  std::vector<std::string> log_;
};
VirtualDisplay* WindowTest::display_ = nullptr;
std::string WindowTest::startError_;

using Log = std::vector<std::string>;

TEST_F(WindowTest, RealMouseInputPressesTheButtonAndTracesOverTheBoxes) {
  auto w = OpenWindow();
  ASSERT_TRUE(w->Handle());
  auto [bx, by] = Screen(*w, 0, -500);
  Xdotool(*w, {"mousemove", bx, by, "sleep", "0.1", "click", "1"});
  EXPECT_EQ(log_, (Log{"click play"}));
  log_.clear();

  auto [ax, ay] = Screen(*w, -150, 100);
  auto [cx, cy] = Screen(*w, 150, 100);
  Xdotool(*w, {"mousemove", ax, ay, "sleep", "0.1", "mousedown", "1", "sleep", "0.1", "mousemove", cx, cy, "sleep", "0.1",
               "mouseup", "1"});
  EXPECT_EQ(log_, (Log{"press a", "enter b", "release a"}));
  log_.clear();

  Xdotool(*w, {"key", "Escape"});
  EXPECT_EQ(log_, (Log{"back"}));
}

TEST_F(WindowTest, TouchEventsReachTheBoxes) {
  auto w = OpenWindow();
  auto finger = [&](Uint32 type, float cx, float cy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = w->Map().PxX(cx) / static_cast<float>(w->Map().winW);
    e.tfinger.y = w->Map().PxY(cy) / static_cast<float>(w->Map().winH);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    w->Step();
  };
  finger(SDL_FINGERDOWN, -150, 100);
  finger(SDL_FINGERMOTION, 150, 100);
  finger(SDL_FINGERUP, 150, 100);
  finger(SDL_FINGERDOWN, 0, -500);
  finger(SDL_FINGERUP, 0, -500);
  EXPECT_EQ(log_, (Log{"press a", "enter b", "release a", "click play"}));
}

TEST_F(WindowTest, ScreenshotShowsTheDrawnScene) {
  auto w = OpenWindow();
  std::string path = std::string(LR_BINARY_DIR) + "/window-test-screenshot.png";
  std::string error;
  ASSERT_TRUE(w->Screenshot(path, &error)) << error;
  test::Image img = test::ReadPng(ReadBytes(path));
  ASSERT_EQ(img.problem, "");
  ASSERT_EQ(img.w, 540);
  ASSERT_EQ(img.h, 960);
  std::set<uint32_t> colours(img.argb.begin(), img.argb.end());
  EXPECT_GT(colours.size(), 500u) << "the picture is nearly blank";
  // The play button's face is green; the canvas centre shows the backdrop.
  uint32_t button = img.At(static_cast<int>(w->Map().PxX(-120)), static_cast<int>(w->Map().PxY(-520)));
  EXPECT_GT(test::Green(button), test::Red(button) + 40);
  EXPECT_GT(test::Green(button), test::Blue(button) + 40);
  uint32_t letterBox = img.At(static_cast<int>(w->Map().PxX(-150 + 70)), static_cast<int>(w->Map().PxY(100 + 60)));
  EXPECT_GT(test::Red(letterBox), 200) << "the box face is pale";
}

TEST_F(WindowTest, RunWindowRunsTheFramesAndWritesTheScreenshot) {
  std::string path = std::string(LR_BINARY_DIR) + "/window-test-run.png";
  std::remove(path.c_str());
  WindowOptions o;
  o.width = 360, o.height = 640, o.frames = 12, o.screenshot = path, o.fixedFrameTime = true;
  int calls = 0;
  EXPECT_EQ(RunWindow(*eng_.engine, o, [&] { ++calls; }), 0);
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(eng_.engine->FrameCount(), 12u);
  test::Image img = test::ReadPng(ReadBytes(path));
  EXPECT_EQ(img.problem, "");
  EXPECT_EQ(img.w, 360);

  o.screenshot = "/nonexistent-folder/shot.png";
  o.frames = 1;
  EXPECT_EQ(RunWindow(*eng_.engine, o), 1);
}

// Without any display: SDL's dummy driver still has a framebuffer to draw
// and take screenshots from.
TEST_F(WindowTest, DummyVideoDriverStillDrawsScreenshots) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::string path = std::string(LR_BINARY_DIR) + "/window-test-dummy.png";
  WindowOptions o;
  o.width = 270, o.height = 480, o.frames = 3, o.screenshot = path, o.fixedFrameTime = true;
  ASSERT_EQ(RunWindow(*eng_.engine, o), 0);
  test::Image img = test::ReadPng(ReadBytes(path));
  ASSERT_EQ(img.problem, "");
  std::set<uint32_t> colours(img.argb.begin(), img.argb.end());
  EXPECT_GT(colours.size(), 200u);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// The window's keyboard into an input field, with real X key presses: a
// click gives the field the keyboard, typed text arrives as UTF-8 (Turkish
// letters too), BackSpace removes a whole letter, Ctrl+V pastes what the
// window's clipboard holds and Return presses the form's button.
TEST_F(WindowTest, TypingIntoAFieldWithRealKeys) {
  SceneObject* form = eng_.S().Create("form");
  SceneObject* mail = eng_.S().Create("mail", form);
  mail->localPosition = {0, 500, 0};
  mail->Input().placeholder = "e-mail";
  SceneObject* save = eng_.S().Create("save", form);
  save->localPosition = {0, 300, 0};
  save->Image().picture = "button";
  save->ButtonPart().onClick = [this] { log_.push_back("click save"); };
  auto w = OpenWindow();
  auto [fx, fy] = Screen(*w, 0, 500);
  Xdotool(*w, {"mousemove", fx, fy, "sleep", "0.1", "click", "1"});
  ASSERT_EQ(w->Input().Focused(), mail);
  EXPECT_TRUE(SDL_IsTextInputActive());
  Xdotool(*w, {"type", "--delay", "30", "ayşe@örnekçğ"});
  Xdotool(*w, {"key", "BackSpace", "BackSpace"});
  EXPECT_EQ(mail->Input().text, "ayşe@örnek");
  SdlClipboard pano;
  ASSERT_TRUE(pano.Copy(".com.tr"));
  Xdotool(*w, {"key", "ctrl+v"});
  EXPECT_EQ(mail->Input().text, "ayşe@örnek.com.tr");
  Xdotool(*w, {"key", "Return"});
  EXPECT_EQ(log_, (Log{"click save"}));
  // Elsewhere: the field lets the keyboard go and text goes nowhere.
  auto [ox, oy] = Screen(*w, 0, -800);
  Xdotool(*w, {"mousemove", ox, oy, "sleep", "0.1", "click", "1", "type", "x"});
  EXPECT_EQ(w->Input().Focused(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(mail->Input().text, "ayşe@örnek.com.tr");
}

// A key held down repeats; Enter in a field presses the form's button once
// and Escape goes back one step, however long they are held.
TEST_F(WindowTest, HeldEnterAndEscapeActOnce) {
  SceneObject* form = eng_.S().Create("form");
  SceneObject* mail = eng_.S().Create("mail", form);
  mail->localPosition = {0, 500, 0};
  mail->Input().placeholder = "e-mail";
  SceneObject* save = eng_.S().Create("save", form);
  save->localPosition = {0, 300, 0};
  save->Image().picture = "button";
  save->ButtonPart().onClick = [this] { log_.push_back("click save"); };
  auto w = OpenWindow();
  auto hold = [&](SDL_Keycode key) {
    auto send = [&](Uint32 type, bool repeat) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.repeat = repeat ? 1 : 0;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      e.key.windowID = SDL_GetWindowID(w->Handle());
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      w->Step();
    };
    send(SDL_KEYDOWN, false);
    for (int i = 0; i < 6; ++i) send(SDL_KEYDOWN, true);  // the key's own repeats while held
    send(SDL_KEYUP, false);
  };
  w->Input().Focus(mail);
  ASSERT_EQ(w->Input().Focused(), mail);
  hold(SDLK_RETURN);
  EXPECT_EQ(log_, (Log{"click save"}));
  log_.clear();
  hold(SDLK_ESCAPE);
  EXPECT_EQ(log_, (Log{"back"}));
}

TEST(SdlLinksTest, RefusesOtherSchemesAndSaysWhenNoOpenerExists) {
  SdlLinks links;
  EXPECT_FALSE(links.TryOpen("file:///etc/passwd"));
  EXPECT_FALSE(links.TryOpen("javascript:alert(1)"));
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(links.TryOpen("https://example.com/"));
  // xdg-open's own answer counts: "no method available" (status 3, a
  // desktop without a browser) is a link not opened; a browser that opens
  // (status 0) or is still starting is one opened.
  std::string dir = std::string(LR_BINARY_DIR) + "/fake-xdg-open";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* script;
    bool opened;
  };
  for (Case c : {Case{"exit 3", false}, Case{"exit 0", true}, Case{"sleep 2", true}}) {
    {
      std::ofstream f(dir + "/xdg-open");
      f << "#!/bin/sh\n" << c.script << "\n";
    }
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(links.TryOpen("https://example.com/"), c.opened) << c.script;
  }
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace lr
