// The engine's hit test (engine/Input.h): pointer and keyboard routing to the
// colliders and buttons, without a window, over a fixed list of targets (what
// a host's drawing hands over each frame).
#include <gtest/gtest.h>

#include "engine/Input.h"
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
  // An input field over `r`, optionally inside `form`.
  SceneObject* Field(const std::string& name, CanvasRect r, SceneObject* form = nullptr, int limit = 0) {
    SceneObject* o = eng_.S().Create(name, form);
    o->Input().characterLimit = limit;
    targets_.push_back({o, r, false, false, true});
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

TEST_F(InputTest, AFieldTakesTheKeyboardWhenPressedAndLosesItElsewhere) {
  SceneObject* form = eng_.S().Create("form");
  SceneObject* mail = Field("mail", {-200, 100, 200, 160}, form, 12);
  SceneObject* pass = Field("pass", {-200, 0, 200, 60}, form);
  SceneObject* save = eng_.S().Create("save", form);
  save->ButtonPart().onClick = [this] { log_.push_back("click save"); };
  targets_.push_back({save, {-100, -200, 100, -100}, false, true});
  Btn("over", {150, 90, 250, 170});  // a button drawn over the field's right end

  EXPECT_FALSE(router_.TypeText("x"));  // nothing focused: the text goes nowhere
  router_.PointerDown({0, 130, 0});
  router_.PointerUp({0, 130, 0});
  EXPECT_EQ(router_.Focused(), mail);
  EXPECT_TRUE(router_.TypeText("ayşe@"));
  router_.TypeText("örnek.com.tr");  // the limit counts characters, not bytes
  EXPECT_EQ(mail->Input().text, "ayşe@örnek.c");
  router_.KeyDown(InputRouter::Key::Backspace);
  router_.KeyDown(InputRouter::Key::Backspace, true);  // held down, it repeats
  EXPECT_EQ(mail->Input().text, "ayşe@örnek");
  router_.KeyDown(InputRouter::Key::Tab);
  EXPECT_EQ(router_.Focused(), pass);
  router_.KeyDown(InputRouter::Key::Tab);  // round to the first field
  EXPECT_EQ(router_.Focused(), mail);
  router_.KeyDown(InputRouter::Key::Enter);  // presses the form's first button
  router_.KeyUp(InputRouter::Key::Enter);
  EXPECT_EQ(Take(), (Log{"click save"}));

  router_.PointerDown({200, 130, 0});  // on the button over the field
  router_.PointerUp({200, 130, 0});
  EXPECT_EQ(router_.Focused(), nullptr);
  EXPECT_EQ(Take(), (Log{"click over"}));
  router_.PointerDown({0, 30, 0});
  EXPECT_EQ(router_.Focused(), pass);
  form->Hide();  // a field no longer shown has no keyboard
  EXPECT_EQ(router_.Focused(), nullptr);
  EXPECT_FALSE(router_.TypeText("x"));
}

TEST_F(InputTest, ArrowsMoveToTheNearestControlInThatDirection) {
  // The lower menu: two small buttons in a row, a wide button above them,
  // a row of three higher up and one at the top; one button draws nothing.
  Btn("video", {-450, -700, -350, -600});
  Btn("rate", {350, -700, 450, -600});
  Btn("play", {-250, -480, 250, -380});
  Btn("envelope", {-380, -200, -280, -100});
  Btn("garden", {-50, -200, 50, -100});
  Btn("gift", {280, -200, 380, -100});
  Btn("top", {-450, 800, -350, 900});
  Btn("unseen", {-450, -560, -350, -520});
  targets_.back().drawn = false;
  struct Case { const char* from; InputRouter::Key key; const char* want; };
  const Case cases[] = {
      {"video", InputRouter::Key::Up, "play"},        // above it, not the invisible one nor sideways
      {"play", InputRouter::Key::Up, "garden"},       // straight up, not the row's ends
      {"envelope", InputRouter::Key::Right, "garden"},
      {"gift", InputRouter::Key::Left, "garden"},
      {"garden", InputRouter::Key::Down, "play"},
      {"envelope", InputRouter::Key::Up, "top"},      // the only one above
      {"play", InputRouter::Key::Down, "video"},      // the nearer of the two below
      {"rate", InputRouter::Key::Right, "rate"},      // nothing to the right: stays
      {"top", InputRouter::Key::Up, "top"},           // nothing further: stays
  };
  for (const Case& c : cases) {
    router_.SetCursor(eng_.S().Find(c.from));
    router_.KeyDown(c.key);
    ASSERT_NE(router_.Cursor(), nullptr) << c.from;
    EXPECT_EQ(router_.Cursor()->Name(), c.want) << "from " << c.from;
  }
}

}  // namespace
}  // namespace lr
