// Pointer and keyboard routing to the engine's colliders and buttons, over
// a fixed list of targets (what the renderer hands over each frame).
#include <gtest/gtest.h>

#include "engine/sdl/Input.h"
#include "tests/sdl/Support.h"

namespace lr {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // A collider box centred at (x, y), 100 x 100, logging its touches.
  SceneObject* Box(const std::string& name, float x, float y) {
    SceneObject* o = eng_.S().Create(name);
    auto& c = o->Collider();
    c.onPress = [this, name] { log_.push_back("press " + name); };
    c.onEnter = [this, name] { log_.push_back("enter " + name); };
    c.onRelease = [this, name] { log_.push_back("release " + name); };
    targets_.push_back({o, {x - 50, y - 50, x + 50, y + 50}, true, false});
    return o;
  }
  SceneObject* Btn(const std::string& name, CanvasRect r) {
    SceneObject* o = eng_.S().Create(name);
    o->ButtonPart().onClick = [this, name] { log_.push_back("click " + name); };
    targets_.push_back({o, r, false, true});
    return o;
  }
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  test::TestEngine eng_;
  std::vector<InputTarget> targets_;
  std::vector<std::string> log_;
  InputRouter router_{*eng_.engine, [this]() -> const std::vector<InputTarget>& { return targets_; }};
};

using Log = std::vector<std::string>;

TEST_F(InputTest, DragPressesEntersEachNewColliderAndReleasesThePressedOne) {
  Box("a", 0, 0);
  Box("b", 100, 0);
  Box("c", 200, 0);
  router_.PointerDown({10, 10, 0});
  router_.PointerMove({20, 0, 0});   // still on a: nothing new
  router_.PointerMove({110, 0, 0});  // onto b
  router_.PointerMove({120, 5, 0});
  router_.PointerMove({210, 0, 0});  // onto c
  router_.PointerMove({400, 0, 0});  // off every box
  router_.PointerMove({210, 0, 0});  // back onto c: entered again
  router_.PointerUp({210, 0, 0});
  EXPECT_EQ(Take(), (Log{"press a", "enter b", "enter c", "enter c", "release a"}));
  router_.PointerMove({110, 0, 0});  // moving without a press touches nothing
  EXPECT_TRUE(Take().empty());
}

TEST_F(InputTest, TopmostActiveColliderTakesThePress) {
  Box("under", 0, 0);
  SceneObject* over = Box("over", 20, 0);
  router_.PointerDown({10, 0, 0});
  router_.PointerUp({10, 0, 0});
  over->Hide();
  router_.PointerDown({10, 0, 0});
  router_.PointerUp({10, 0, 0});
  router_.PointerDown({500, 500, 0});  // nothing there
  router_.PointerUp({500, 500, 0});
  EXPECT_EQ(Take(), (Log{"press over", "release over", "press under", "release under"}));
}

TEST_F(InputTest, ButtonClicksNeedDownAndUpOnTheSameButton) {
  struct Case { const char* what; Vec3 down, up; Log want; };
  const Case cases[] = {
      {"inside", {0, 0, 0}, {20, 10, 0}, {"click play"}},
      {"released elsewhere", {0, 0, 0}, {500, 0, 0}, {}},
      {"pressed elsewhere", {500, 0, 0}, {0, 0, 0}, {}},
      {"onto the other button", {0, 0, 0}, {300, 0, 0}, {}},
  };
  Btn("play", {-100, -50, 100, 50});
  Btn("shop", {200, -50, 400, 50});
  for (const Case& c : cases) {
    router_.PointerDown(c.down);
    router_.PointerUp(c.up);
    EXPECT_EQ(Take(), c.want) << c.what;
  }
}

TEST_F(InputTest, AButtonThatCannotBePressedLetsTheOneBelowTakeTheClick) {
  Btn("below", {-100, -100, 100, 100});
  SceneObject* top = Btn("top", {-50, -50, 50, 50});
  router_.PointerDown({0, 0, 0});
  router_.PointerUp({0, 0, 0});
  top->ButtonPart().interactable = false;
  router_.PointerDown({0, 0, 0});
  router_.PointerUp({0, 0, 0});
  EXPECT_EQ(Take(), (Log{"click top", "click below"}));
}

TEST_F(InputTest, KeyboardCursorTracesOverBoxesAndPressesButtons) {
  Box("a", 0, 0);
  Box("b", 100, 0);
  Box("c", 100, -100);
  Btn("play", {-100, -400, 100, -300});
  bool back = false;
  router_.SetBack([&] { back = true; });

  EXPECT_EQ(router_.Cursor(), nullptr);
  router_.KeyDown(InputRouter::Key::Right);  // first key: the cursor appears mid-canvas, on a
  ASSERT_NE(router_.Cursor(), nullptr);
  EXPECT_EQ(router_.Cursor()->Name(), "a");
  router_.KeyDown(InputRouter::Key::Action);
  router_.KeyDown(InputRouter::Key::Action, true);  // auto-repeat does nothing
  router_.KeyDown(InputRouter::Key::Right);
  router_.KeyDown(InputRouter::Key::Down);
  router_.KeyUp(InputRouter::Key::Action);
  EXPECT_EQ(Take(), (Log{"press a", "enter b", "enter c", "release a"}));

  router_.KeyDown(InputRouter::Key::Down);  // from c down to the button
  EXPECT_EQ(router_.Cursor()->Name(), "play");
  router_.KeyDown(InputRouter::Key::Down);  // nothing further down: stays
  EXPECT_EQ(router_.Cursor()->Name(), "play");
  router_.KeyDown(InputRouter::Key::Action);
  router_.KeyUp(InputRouter::Key::Action);
  EXPECT_EQ(Take(), (Log{"click play"}));

  router_.PointerDown({500, 500, 0});  // the pointer takes over: the cursor goes
  router_.PointerUp({500, 500, 0});
  EXPECT_EQ(router_.Cursor(), nullptr);
  router_.KeyDown(InputRouter::Key::Back);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace lr
