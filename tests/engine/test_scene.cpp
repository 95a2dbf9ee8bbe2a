// The scene description: objects, parts, repeats, bindings; transforms and
// visibility in the hierarchy.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "scene/SceneBuilder.h"

namespace lr {
namespace {

// Builds small scenes from JSON text or by hand and checks what the engine makes of them:
// hierarchy, world positions, button presses, pointer touches and timed sounds. World owns the
// services and the engine, and its Build passes a description to BuildScene with a factory that
// knows one behaviour, Probe. A button's onClick text names a behaviour and an operation, so a
// press ends up in the list Probe keeps. Tests that press, touch or count awakenings boot the
// engine after the objects exist.
class Probe : public Behaviour {
 public:
  const char* TypeName() const override { return "Probe"; }
  Probe() {
    // The binding "Probe.Hit:7" reaches this operation with the argument "7"; a binding without a
    // colon arrives with an empty string.
    BindOp("Hit", [this](const std::string& arg) { hits.push_back(arg); });
  }
  void Awake() override { ++awakes; }
  std::vector<std::string> hits;
  int awakes = 0;
};

struct World {
  MemoryPrefs prefs;
  Random rng;
  FixedClock clock;
  // Keep the engine below the three services: members are built in declaration order and destroyed
  // in reverse, so the pointers handed over here refer to live objects for the engine's whole
  // life.
  Engine engine{[this] {
    Services s;
    s.prefs = &prefs;
    s.random = &rng;
    s.clock = &clock;
    return s;
  }()};
  SceneBuildResult Build(const std::string& json) {
    // A null result from this factory is how an unknown behaviour name is reported, and the build
    // is then refused.
    return BuildScene(engine.GetScene(), json, [](const std::string& t) -> std::unique_ptr<Behaviour> {
      if (t == "Probe") return std::make_unique<Probe>();
      return nullptr;
    });
  }
};

TEST(SceneDescription, BuildsObjectsPartsRepeatsAndBindings) {
  World w;
  auto r = w.Build(R"({"objects": [
    {"name": "probe", "behaviour": "Probe"},
    {"name": "tablo", "pos": [10, 20, 0], "scale": [2, 2, 1], "children": [
      {"name": "kutu{n}", "repeat": 4, "pos": [1, 0, 0], "children": [
        {"name": "harf", "text": {"text": "A", "size": 90}},
        {"name": "vida", "below": 2, "active": false}]}]},
    {"name": "btn", "button": {"onClick": "Probe.Hit:7"}},
    {"name": "hidden", "active": false, "children": [{"name": "inner", "button": {"onClick": "Probe.Hit"}}]}
  ]})");
  ASSERT_TRUE(r.ok) << r.error;
  Scene& sc = w.engine.GetScene();
  SceneObject* tablo = sc.Find("tablo");
  ASSERT_EQ(tablo->ChildCount(), 4);
  EXPECT_EQ(tablo->Child(1)->ChildCount(), 2);  // the screw only below 2
  EXPECT_EQ(tablo->Child(3)->ChildCount(), 1);
  EXPECT_EQ(tablo->Child(3)->Name(), "kutu3");
  EXPECT_EQ(tablo->Child(0)->Child(0)->Text().text, "A");
  EXPECT_FALSE(tablo->Child(0)->Child(1)->ActiveSelf());
  // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12 in x, and 20 + 2 * 0 = 20 in
  // y. The copies share one position, since the repeat number changes only the name and the
  // "below" test here.
  EXPECT_EQ(tablo->Child(2)->WorldPosition(), (Vec3{12, 20, 0}));

  w.engine.Boot();
  auto* probe = sc.FindBehaviour<Probe>();
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_TRUE(w.engine.PressButton("btn"));
  EXPECT_FALSE(w.engine.PressButton("inner"));  // inside a hidden panel
  sc.Find("hidden")->Show();
  EXPECT_TRUE(w.engine.PressButton("inner"));
  // Only the two accepted presses leave an entry; the press refused while the panel was hidden
  // must not be delivered later.
  EXPECT_EQ(probe->hits, (std::vector<std::string>{"7", ""}));
}

TEST(SceneDescription, RefusesBrokenDescriptions) {
  const char* bad[] = {
      "not json",
      R"({"nothing": []})",
      R"({"objects": [{"pos": [1, 2]}]})",
      R"({"objects": [{"name": "x", "behaviour": "Unknown"}]})",
      R"({"objects": [{"name": "x", "repeat": 100000}]})",
      R"({"objects": [{"name": "x", "button": {"onClick": "NoDot"}}]})",
  };
  // Each description gets a new World, so objects left by one refused build cannot affect the
  // next.
  for (const char* d : bad) {
    World w;
    EXPECT_FALSE(w.Build(d).ok) << d;
  }
}

TEST(SceneObjects, WorldPositionRoundTripsThroughRotatedScaledParents) {
  World w;
  Scene& sc = w.engine.GetScene();
  SceneObject* a = sc.Create("a");
  a->localPosition = {100, 50, 0};
  a->localScale = {2, 3, 1};
  a->localRotation = {0, 0, 90};
  SceneObject* b = sc.Create("b", a);
  b->localPosition = {1, 0, 0};
  // Scale, then rotation, then offset: (1, 0) becomes (2, 0), a quarter turn makes it (0, 2), and
  // adding (100, 50) gives (100, 52).
  Vec3 p = b->WorldPosition();
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 52, 1e-4);
  // Setting a world position has to undo the parent's steps in reverse: (90, 80) less (100, 50) is
  // (-10, 30), turned back it is (30, 10), and divided by the scale it is about (15, 3.33).
  b->SetWorldPosition({90, 80, 0});
  Vec3 q = b->WorldPosition();
  EXPECT_NEAR(q.x, 90, 1e-3);
  EXPECT_NEAR(q.y, 80, 1e-3);
  // A parent cannot be made a child of its own child.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
}

// On a screen taller than 9:16 a top-anchored row moves up by the screen's
// extra height and a bottom-anchored one down, their children with them,
// in world units whatever the parents' scale; the game's own moves of an
// anchored object (SetWorldPosition, localPosition) keep the shift, and at
// 9:16 nothing moves.
TEST(SceneObjects, AnchoredRowsFollowTheScreensEdgesAndKeepTheGamesMoves) {
  World w;
  Scene& sc = w.engine.GetScene();
  SceneObject* canvas = sc.Create("canvas");
  canvas->localScale = {0.01f, 0.01f, 1};
  SceneObject* top = sc.Create("top", canvas);
  top->localPosition = {100, 860, 0};
  top->anchor = 1;
  SceneObject* label = sc.Create("label", top);
  label->localPosition = {0, -50, 0};
  SceneObject* bottom = sc.Create("bottom", canvas);
  bottom->localPosition = {0, -850, 0};
  bottom->anchor = -1;
  SceneObject* middle = sc.Create("middle", canvas);
  middle->localPosition = {0, 100, 0};
  const Vec3 before[] = {top->WorldPosition(), label->WorldPosition(), bottom->WorldPosition(), middle->WorldPosition()};
  sc.SetScreenExtra(0);
  EXPECT_NEAR(top->WorldPosition().y, before[0].y, 1e-5);

  sc.SetScreenExtra(2.4f);  // 240 design pixels above and below
  EXPECT_NEAR(top->WorldPosition().y, 8.6f + 2.4f, 1e-4);
  EXPECT_NEAR(top->WorldPosition().x, before[0].x, 1e-5);
  EXPECT_NEAR(label->WorldPosition().y, 8.1f + 2.4f, 1e-4);
  EXPECT_NEAR(bottom->WorldPosition().y, -8.5f - 2.4f, 1e-4);
  EXPECT_NEAR(middle->WorldPosition().y, before[3].y, 1e-5);

  // The game puts the anchored row where it wants on the screen.
  top->SetWorldPosition({1, 9, 0});
  EXPECT_NEAR(top->WorldPosition().y, 9, 1e-4);
  EXPECT_NEAR(top->localPosition.y, (9 - 2.4f) * 100, 1e-2);
  // A narrower screen takes the shift away again; a negative extra is none.
  sc.SetScreenExtra(-3);
  EXPECT_NEAR(top->WorldPosition().y, 9 - 2.4f, 1e-4);
  EXPECT_NEAR(bottom->WorldPosition().y, before[2].y, 1e-5);
}

TEST(SceneObjects, TouchesReachOnlyVisibleCollidersAndReleaseGoesToThePressedOne) {
  World w;
  Scene& sc = w.engine.GetScene();
  std::vector<std::string> log;
  auto box = [&](const char* name) {
    SceneObject* o = sc.Create(name);
    o->Collider().onPress = [&log, name] { log.push_back(std::string("press ") + name); };
    o->Collider().onEnter = [&log, name] { log.push_back(std::string("enter ") + name); };
    o->Collider().onRelease = [&log, name] { log.push_back(std::string("release ") + name); };
    return o;
  };
  SceneObject* a = box("a");
  SceneObject* b = box("b");
  SceneObject* c = box("c");
  c->Hide();
  w.engine.Boot();
  w.engine.PointerDown(a);
  w.engine.PointerEnter(b);
  w.engine.PointerEnter(c);
  w.engine.PointerUp();
  // The pointer was last over b, yet the release goes to a, where the press began. The hidden c
  // reports nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"press a", "enter b", "release a"}));
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST(SceneObjects, SoundsPlayForTheirLengthAndALoopStopsWhenStopped) {
  World w;
  SceneObject* o = w.engine.GetScene().Create("ses");
  AudioSource& a = o->Audio();
  a.length = 0.5f;
  EXPECT_FALSE(a.IsPlaying());
  a.Play();
  // A quarter second is inside the length of 0.5; the next frame brings the total to 0.55, past
  // the end.
  w.engine.Frame(0.25);
  EXPECT_TRUE(a.IsPlaying());
  w.engine.Frame(0.3);
  EXPECT_FALSE(a.IsPlaying());
  a.loop = true;
  a.Play();
  // Two seconds is four lengths, so only looping can keep it playing.
  w.engine.Frame(2.0);
  EXPECT_TRUE(a.IsPlaying());
  a.Stop();
  EXPECT_FALSE(a.IsPlaying());
}

}  // namespace
}  // namespace lr
