// Timed step sequences: each wait on its own clock, sub-sequences, stopping,
// and sequences ending when their object is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"

namespace lr {
namespace {

struct Runner {
  TaskClock clock;
  TaskRunner runner{clock};
  void Advance(double game, double real) {
    clock.gameTime += game;
    clock.realTime += real;
    ++clock.frame;
    runner.Tick();
  }
};

Task Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await WaitGameSeconds(1.0f);
  log.push_back("game");
  co_await WaitRealSeconds(1.0f);
  log.push_back("real");
  co_await NextFrame();
  log.push_back("frame");
}

TEST(Task, EachWaitUsesItsOwnClock) {
  Runner r;
  std::vector<std::string> log;
  TaskId id = r.runner.Start(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs at once up to its first wait
  r.Advance(0.0, 5.0);  // real time alone does not end a game-seconds wait (speed 0)
  EXPECT_EQ(log.size(), 1u);
  r.Advance(1.0, 0.0);
  EXPECT_EQ(log.back(), "game");
  r.Advance(5.0, 0.5);  // game time alone does not end a real-seconds wait
  EXPECT_EQ(log.back(), "game");
  r.Advance(0.0, 0.5);
  EXPECT_EQ(log.back(), "real");
  EXPECT_TRUE(r.runner.Running(id));
  r.Advance(0.0, 0.0);
  EXPECT_EQ(log.back(), "frame");
  EXPECT_FALSE(r.runner.Running(id));
  EXPECT_EQ(r.runner.Count(), 0u);
}

Task Inner(std::vector<std::string>& log) {
  log.push_back("inner-start");
  co_await WaitGameSeconds(0.5f);
  log.push_back("inner-end");
}

Task Outer(std::vector<std::string>& log) {
  log.push_back("outer-start");
  co_await Inner(log);
  log.push_back("outer-after");
  co_await WaitUntil([&log] { return log.size() > 10; });
  log.push_back("never");
}

TEST(Task, SubSequenceRunsToItsEndBeforeTheParentGoesOn) {
  Runner r;
  std::vector<std::string> log;
  r.runner.Start(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
  r.Advance(0.25, 0.25);
  EXPECT_EQ(log.size(), 2u);
  r.Advance(0.25, 0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after"}));
  // Stopping the parent destroys the waiting frames without running on.
  r.runner.StopAll();
  r.Advance(1, 1);
  EXPECT_EQ(log.back(), "outer-after");
}

struct Guard {
  int* count;
  ~Guard() { ++*count; }
};

Task Guarded(int& cleaned, bool& reachedEnd) {
  Guard g{&cleaned};
  co_await WaitGameSeconds(10.0f);
  reachedEnd = true;
}

TEST(Task, StoppedSequenceRunsItsGuardsButNotItsLastLine) {
  Runner r;
  int cleaned = 0;
  bool end = false;
  TaskId id = r.runner.Start(Guarded(cleaned, end));
  r.runner.Stop(id);
  EXPECT_EQ(cleaned, 1);
  EXPECT_FALSE(end);
}

Task StopsOther(TaskRunner& runner, TaskId& victim, std::vector<int>& order, int me) {
  co_await NextFrame();
  order.push_back(me);
  if (victim) runner.Stop(victim);
}

TEST(Task, ResumedInStartOrderAndMayStopEachOtherDuringATick) {
  Runner r;
  std::vector<int> order;
  TaskId none = 0, second = 0;
  r.runner.Start(StopsOther(r.runner, second, order, 1));
  second = r.runner.Start(StopsOther(r.runner, none, order, 2));
  r.runner.Start(StopsOther(r.runner, none, order, 3));
  r.Advance(0, 0);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(r.runner.Count(), 0u);
}

class Counter : public Behaviour {
 public:
  const char* TypeName() const override { return "Counter"; }
  void FixedUpdate() override { ++steps; }
  Task Tick() {
    for (;;) {
      co_await WaitGameSeconds(0.1f);
      ++ticks;
    }
  }
  int steps = 0, ticks = 0;
};

TEST(Task, EngineStepsScaleWithGameSpeedAndHidingStopsSequences) {
  MemoryPrefs prefs;
  Random rng;
  FixedClock clock;
  Services s;
  s.prefs = &prefs;
  s.random = &rng;
  s.clock = &clock;
  Engine e(s);
  SceneObject* obj = e.GetScene().Create("counter");
  Counter* c = e.GetScene().Add<Counter>(obj);
  e.Boot();
  c->StartSequence(c->Tick());
  for (int i = 0; i < 40; ++i) e.Frame(0.025);  // one real second
  EXPECT_EQ(c->steps, 50);                      // 0.02 s fixed steps
  EXPECT_NEAR(c->ticks, 10, 1);
  e.timeScale = 2;
  for (int i = 0; i < 40; ++i) e.Frame(0.025);
  EXPECT_EQ(c->steps, 150);
  obj->Hide();
  int ticks = c->ticks, steps = c->steps;
  for (int i = 0; i < 40; ++i) e.Frame(0.025);
  EXPECT_EQ(c->steps, steps);
  EXPECT_EQ(c->ticks, ticks);
  EXPECT_EQ(c->Sequences().Count(), 0u);
}

}  // namespace
}  // namespace lr
