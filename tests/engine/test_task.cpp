// Timed step sequences: each wait on its own clock, sub-sequences, stopping,
// sequences ending when their object is hidden, errors inside sequences and
// stops that arrive while a sequence runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Task.h"

namespace lr {
namespace {

// Drives coroutine sequences by hand or through an engine and checks when they resume, stop, fail
// and clean up. Runner holds a clock and a TaskRunner and moves both game and real time before
// each tick, so tests choose exactly which wait can end. SmallEngine does the same job for
// sequences owned by behaviours, where hiding the object also stops them. The sequences write to
// logs or counters owned by the test, which must outlive them because the coroutines keep
// references. The last tests check GuardedMain, which turns an escaped exception into a message
// and a status.
struct Runner {
  TaskClock clock;
  TaskRunner runner{clock};
  // The clocks move before the tick, so waits are judged against the new time. The frame number
  // rises even for Advance(0, 0), which is enough to end a NextFrame wait.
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
  // Game time reaches 1.0 and ends the first wait. The real-time wait starts only now, at real
  // time 5.0, so the five seconds that passed earlier do not count towards it; it ends at 6.0.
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
  // The log holds four lines by this point and nothing else adds to it, so the condition stays
  // false and the parent is left suspended for the test to stop.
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
  // The child's wait ends at 0.25 + 0.25 = 0.5, and the parent goes on in the same tick, without
  // needing another frame.
  r.Advance(0.25, 0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after"}));
  // Stopping the parent destroys the waiting frames without running on.
  r.runner.StopAll();
  r.Advance(1, 1);
  EXPECT_EQ(log.back(), "outer-after");
}

// Counts its own destruction. As a local of a coroutine it shows that the frame was really
// destroyed, whether the sequence finished or was stopped while waiting.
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
  // The sequence is suspended, so Stop can destroy its frame at once; the guard has run by the
  // time Stop returns.
  r.runner.Stop(id);
  EXPECT_EQ(cleaned, 1);
  EXPECT_FALSE(end);
}

// The victim is taken by reference and read after the wait, so the test can fill in an id that
// does not exist yet when this sequence starts. An id of 0 means there is nobody to stop.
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
  // Sequence 1 resumes first and stops 2 before its turn in the same tick. Sequence 3 must still
  // get its turn although an entry ahead of it was removed.
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(r.runner.Count(), 0u);
}

// An engine with in-memory services, for sequences run by behaviours.
struct SmallEngine {
  MemoryPrefs prefs;
  Random rng;
  FixedClock clock;
  // Wire takes the addresses of the members above, so the engine must stay declared after them.
  Engine engine{Wire()};
  Services Wire() {
    Services s;
    s.prefs = &prefs;
    s.random = &rng;
    s.clock = &clock;
    return s;
  }
  // A behaviour of type B on a new object, the engine booted.
  template <class B>
  B* Booted(const char* name) {
    B* b = engine.GetScene().Add<B>(engine.GetScene().Create(name));
    engine.Boot();
    return b;
  }
};

class Counter : public Behaviour {
 public:
  const char* TypeName() const override { return "Counter"; }
  void FixedUpdate() override { ++steps; }
  // Has no end of its own; it runs until the engine stops it, which is what the hiding test relies
  // on.
  Task Tick() {
    for (;;) {
      co_await WaitGameSeconds(0.1f);
      ++ticks;
    }
  }
  int steps = 0, ticks = 0;
};

TEST(Task, EngineStepsScaleWithGameSpeedAndHidingStopsSequences) {
  SmallEngine small;
  Engine& e = small.engine;
  Counter* c = small.Booted<Counter>("counter");
  c->StartSequence(c->Tick());
  for (int i = 0; i < 40; ++i) e.Frame(0.025);  // one real second
  // 40 frames of 0.025 s make 1 s, and 1 / 0.02 = 50 steps. At speed 2 the next 40 frames cover 2
  // game seconds, adding 100 for a total of 150.
  EXPECT_EQ(c->steps, 50);                      // 0.02 s fixed steps
  // A wait can end only on a frame, and 0.1 has no exact binary form, so rounding may shift a tick
  // by a frame; hence the tolerance of one.
  EXPECT_NEAR(c->ticks, 10, 1);
  e.timeScale = 2;
  for (int i = 0; i < 40; ++i) e.Frame(0.025);
  EXPECT_EQ(c->steps, 150);
  c->gameObject->Hide();
  // Taken after hiding, so any step or tick in the following second would show as a difference.
  int ticks = c->ticks, steps = c->steps;
  for (int i = 0; i < 40; ++i) e.Frame(0.025);
  EXPECT_EQ(c->steps, steps);
  EXPECT_EQ(c->ticks, ticks);
  EXPECT_EQ(c->Sequences().Count(), 0u);
}

// --- errors inside sequences ---------------------------------------------

int LogLinesWith(const std::string& what) {
  // Counts lines, not occurrences: a line holding the text twice counts once.
  auto lines = RecentLog();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(what) != std::string::npos;
  }));
}

// With atOnce the exception leaves before the first suspension, while the parent is still starting
// its child; otherwise it leaves during a later tick. The co_await in the body makes this a
// coroutine in both cases.
Task Thrower(std::vector<std::string>& log, bool atOnce) {
  log.push_back("thrower");
  if (!atOnce) co_await NextFrame();
  throw std::runtime_error("box 17 is gone");
}

Task AwaitsThrower(std::vector<std::string>& log, bool atOnce) {
  co_await Thrower(log, atOnce);
  log.push_back("parent went on");
}

Task CatchesThrower(std::vector<std::string>& log) {
  try {
    co_await Thrower(log, false);
  } catch (const std::runtime_error& e) {
    log.push_back(std::string("caught: ") + e.what());
  }
  // This wait stands outside the handler because C++ does not allow co_await inside a catch block.
  // It also shows that a parent which caught the error can still wait and resume.
  co_await NextFrame();
  log.push_back("parent went on");
}

TEST(TaskErrors, AChildsExceptionIsLoggedOnceWithItsNameAndEndsTheParent) {
  for (bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "throws before its first wait" : "throws after a wait");
    // The recent log is shared by the whole process, so lines left by the previous round or
    // another test would spoil the counts.
    ClearRecentLog();
    Runner r;
    std::vector<std::string> log;
    TaskId id = r.runner.Start(AwaitsThrower(log, atOnce));
    r.Advance(0, 0);
    // The first tick lets the delayed throw happen; this second one shows that nothing resumes
    // afterwards.
    r.Advance(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"thrower"}));
    EXPECT_FALSE(r.runner.Running(id));
    EXPECT_EQ(r.runner.Count(), 0u);
    EXPECT_EQ(LogLinesWith("box 17 is gone"), 1);
    // "AwaitsThrower" contains "Thrower" as well, so a separate line naming the parent would raise
    // this count to 2.
    EXPECT_EQ(LogLinesWith("Thrower"), 1);
  }
}

TEST(TaskErrors, AParentMayCatchItsChildsException) {
  ClearRecentLog();
  Runner r;
  std::vector<std::string> log;
  r.runner.Start(CatchesThrower(log));
  r.Advance(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"thrower", "caught: box 17 is gone"}));
  r.Advance(0, 0);
  EXPECT_EQ(log.back(), "parent went on");
  EXPECT_EQ(LogLinesWith("box 17 is gone"), 1);  // the child's own line
}

Task WaitsOnBadCondition(std::vector<std::string>& log) {
  co_await WaitUntil([]() -> bool { throw std::runtime_error("no such label"); });
  log.push_back("went on");
}

TEST(TaskErrors, AConditionThatThrowsEndsTheSequenceWaitingOnIt) {
  ClearRecentLog();
  Runner r;
  std::vector<std::string> log;
  TaskId id = r.runner.Start(WaitsOnBadCondition(log));
  // The exception comes from a condition the runner evaluates, so it must end that sequence rather
  // than escape through the tick and keep other sequences from running.
  EXPECT_NO_THROW(r.Advance(0, 0));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(r.runner.Running(id));
  EXPECT_EQ(LogLinesWith("WaitsOnBadCondition"), 1);
}

// --- one awaiter per sequence --------------------------------------------

Task Slow(int& ends) {
  co_await WaitGameSeconds(1.0f);
  ++ends;
}

// Takes the Task by reference so that two sequences can try to await the same object. std::move
// only makes it an rvalue, as co_await requires here; the object must outlive both awaiters.
Task AwaitsShared(Task& shared, std::vector<std::string>& log) {
  try {
    co_await std::move(shared);
    log.push_back("awaited");
  } catch (const std::logic_error&) {
    log.push_back("refused");
  }
}

TEST(TaskAwait, ASecondAwaiterOfTheSameSequenceIsRefused) {
  ClearRecentLog();
  Runner r;
  int ends = 0;
  std::vector<std::string> log;
  Task shared = Slow(ends);
  r.runner.Start(AwaitsShared(shared, log));
  r.runner.Start(AwaitsShared(shared, log));
  // The first awaiter is suspended on the shared sequence. The second gets a std::logic_error at
  // its co_await and finishes inside Start, so "refused" is logged before any tick.
  EXPECT_EQ(log, (std::vector<std::string>{"refused"}));
  r.Advance(1, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"refused", "awaited"}));
  EXPECT_EQ(ends, 1);  // resumed once
  // Awaiting an lvalue does not compile: tests/engine/probes/await_lvalue.cpp.
}

// --- stops that arrive while the sequence runs ---------------------------

Task StopsItself(TaskRunner& runner, TaskId& me, int& cleaned, std::vector<std::string>& log) {
  Guard g{&cleaned};
  std::string local = "still here after the stop";
  co_await NextFrame();
  runner.Stop(me);
  log.push_back(local);  // its own frame must still be alive here
  co_await NextFrame();
  log.push_back("never");
}

TEST(TaskStop, AStopFromInsideTakesEffectAtTheNextWait) {
  Runner r;
  int cleaned = 0;
  std::vector<std::string> log;
  TaskId me = 0;
  me = r.runner.Start(StopsItself(r.runner, me, cleaned, log));
  // One tick covers the whole end: the sequence resumes, asks to be stopped, logs its local, and
  // is destroyed on reaching the second wait.
  r.Advance(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"still here after the stop"}));
  EXPECT_EQ(cleaned, 1);
  EXPECT_FALSE(r.runner.Running(me));
  EXPECT_EQ(r.runner.Count(), 0u);
  r.Advance(0, 0);
  EXPECT_EQ(log.size(), 1u);
}

Task StopsAllAtOnce(TaskRunner& runner, std::vector<std::string>& log) {
  std::string local = "ran on to its first wait";
  // Runs while Start is still executing the first step, so the caller has no id yet. The stop must
  // cover this sequence too, and still leave its frame alive until the first wait.
  runner.StopAll();
  log.push_back(local);
  co_await NextFrame();
  log.push_back("never");
}

TEST(TaskStop, StoppingTheRunnerDuringAFirstStepEndsTheNewSequenceToo) {
  Runner r;
  std::vector<std::string> log;
  // The sequence is already over when Start returns, so the result is 0, the value that stands for
  // no sequence.
  EXPECT_EQ(r.runner.Start(StopsAllAtOnce(r.runner, log)), 0u);
  EXPECT_EQ(r.runner.Count(), 0u);
  r.Advance(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"ran on to its first wait"}));
}

// A behaviour whose child sequence hides the object they both belong to. The stop therefore
// arrives while the child runs and the parent waits on it, and neither frame may vanish before the
// running code reaches its next wait.
class HidesItself : public Behaviour {
 public:
  const char* TypeName() const override { return "HidesItself"; }
  Task Run() {
    Guard g{&cleaned};
    co_await AfterAFrame();  // the hide comes from a sub-sequence
    log.push_back("after the child");
    co_await NextFrame();
    log.push_back("never");
  }
  Task AfterAFrame() {
    std::string local = "child still here";
    co_await NextFrame();
    gameObject->Hide();
    log.push_back(local);
  }
  int cleaned = 0;
  std::vector<std::string> log;
};

TEST(TaskStop, HidingItsOwnObjectFromASequenceEndsItAtTheNextWait) {
  SmallEngine small;
  Engine& e = small.engine;
  HidesItself* h = small.Booted<HidesItself>("hider");
  h->StartSequence(h->Run());
  // More frames than the sequence needs, so a sequence that survived the hide would have time to
  // log "never".
  for (int i = 0; i < 5; ++i) e.Frame(0.025);
  // The child finishes without another wait and the parent continues directly from it, so both
  // lines appear; the parent's own NextFrame is where the end takes effect.
  EXPECT_EQ(h->log, (std::vector<std::string>{"child still here", "after the child"}));
  EXPECT_EQ(h->cleaned, 1);
  EXPECT_EQ(h->SequenceCount(), 0u);
}

// --- what escapes a program's main ---------------------------------------

TEST(GuardedMain, WhatEscapesIsOneLineAfterSavingAndANonZeroStatus) {
  struct Case {
    const char* name;
    bool withSaver, saveFails;
    const char* tail;
  } cases[] = {
      {"no session yet", false, false, ": stopped by an unexpected error: box 17 is gone\n"},
      {"saved", true, false, ": stopped by an unexpected error: box 17 is gone (the game was saved)\n"},
      {"saving fails", true, true, ": stopped by an unexpected error: box 17 is gone (saving the game failed too)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    int saves = 0;
    int rc = GuardedMain("letterrain", [&]() -> int {
      std::vector<int> session{1, 2, 3};  // alive while the saver runs
      // Declared after session, so unwinding destroys it first and the saving callback can still
      // use the session. The optional lets one case run without a saver.
      std::optional<SaveOnFailure> saver;
      if (c.withSaver) saver.emplace([&] {
        ++saves;
        EXPECT_EQ(session.size(), 3u);
        // A failure while saving must not replace the first error: the message still names box 17
        // and only adds that saving failed.
        if (c.saveFails) throw std::runtime_error("disk full");
      });
      throw std::runtime_error("box 17 is gone");
    }, err);
    EXPECT_EQ(rc, kUnexpectedErrorStatus);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(err.str(), std::string("letterrain") + c.tail);
    EXPECT_EQ(saves, c.withSaver ? 1 : 0);
  }
}

TEST(GuardedMain, ANormalEndKeepsItsStatusAndSavesNothingExtra) {
  std::ostringstream err;
  int saves = 0;
  int rc = GuardedMain("letterrain", [&] {
    // Leaving the scope by a normal return must not trigger the callback; only an exception does.
    SaveOnFailure saver([&] { ++saves; });
    return 3;
  }, err);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace lr
