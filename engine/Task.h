#pragma once
// Timed step sequences as C++20 coroutines. A sequence is a function returning
// `Task` that `co_await`s one of the waits below; every wait names its clock:
//
//   Task Efekt() {
//     co_await WaitGameSeconds(0.5f);   // scaled by the game speed
//     co_await WaitRealSeconds(1.0f);   // wall time, also while the game is paused
//     co_await NextFrame();
//     co_await WaitUntil([&] { return !busy; });
//     co_await AltEfekt();              // runs a sub-sequence to its end
//   }
//
// A TaskRunner (one per behaviour) owns the running sequences and resumes them
// once per frame in the order they were started. Starting a sequence runs it at
// once up to its first wait. Stopping a sequence (or destroying the runner)
// destroys its frames; put clean-up in RAII guards, since a stopped coroutine
// never reaches its last line. A stop that arrives while the sequence itself
// runs (it stops its own runner, or hides its own object) takes effect when it
// next suspends, so a frame is never freed under its own feet.
//
// Errors: an exception that leaves a sequence is logged once, with the
// sequence's name, and the sequence ends there; a parent awaiting it gets the
// same exception from its `co_await` (and ends with it unless it catches it).
// A sequence has one awaiter: await a sub-sequence as a temporary
// (`co_await Alt()`) or moved (`co_await std::move(t)`); awaiting an lvalue does
// not compile, and awaiting a moved-from or already awaited sequence throws
// std::logic_error inside the awaiting sequence.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace lr {

// The clocks a runner reads, advanced by the engine once per frame.
struct TaskClock {
  double gameTime = 0.0;   // scaled game seconds since start
  double realTime = 0.0;   // unscaled seconds since start
  uint64_t frame = 0;
};

struct WaitGameSeconds {
  explicit WaitGameSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> f) : ready(std::move(f)) {}
  std::function<bool()> ready;
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    enum Kind { None, Game, Real, Frame, Until } kind = None;
    double until = 0.0;
    uint64_t frame = 0;
    std::function<bool()> ready;
  };

  struct promise_type {
    // GCC and Clang evaluate __builtin_FUNCTION() in a default argument where
    // the coroutine starts, so it names the coroutine itself: the name the log
    // gives a failed sequence. (Clang 14, which the fuzz build uses, has no
    // std::source_location.) The name travels in its own type so that no
    // coroutine's parameters are ever taken for it.
    struct Where {
      const char* function;
    };
    explicit promise_type(Where where = {__builtin_FUNCTION()}) : name(where.function) {}
    const char* name;
    const TaskClock* clock = nullptr;
    Wait wait;
    Handle child;                 // sub-sequence being awaited
    std::coroutine_handle<> parent;
    bool done = false;
    std::exception_ptr error;     // why the sequence ended, if it threw
    std::exception_ptr fromChild; // a child's error rethrown here (already logged)
    std::exception_ptr waitError; // thrown by a WaitUntil condition; rethrown inside

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        h.promise().done = true;
        if (h.promise().parent) return h.promise().parent;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    // The sequence ends here; the error is logged unless it came up from a
    // child that logged it already.
    void unhandled_exception() noexcept;

    struct Suspend {
      promise_type* self;
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() {
        if (self->waitError) std::rethrow_exception(std::exchange(self->waitError, {}));
      }
    };
    Suspend await_transform(WaitGameSeconds w) {
      wait = {Wait::Game, clock->gameTime + w.seconds, 0, {}};
      return {this};
    }
    Suspend await_transform(WaitRealSeconds w) {
      wait = {Wait::Real, clock->realTime + w.seconds, 0, {}};
      return {this};
    }
    Suspend await_transform(NextFrame) {
      wait = {Wait::Frame, 0.0, clock->frame + 1, {}};
      return {this};
    }
    Suspend await_transform(WaitUntil w) {
      wait = {Wait::Until, 0.0, 0, std::move(w.ready)};
      return {this};
    }
    // Awaiting a sub-sequence: it starts at once; the parent resumes when it
    // ends, and gets its exception if it threw. The awaiter owns the child.
    struct SubAwait {
      Handle sub;
      promise_type* self = nullptr;
      SubAwait(Handle s, promise_type* me) : sub(s), self(me) {}
      SubAwait(SubAwait&& o) noexcept : sub(std::exchange(o.sub, {})), self(o.self) {}
      SubAwait(const SubAwait&) = delete;
      SubAwait& operator=(const SubAwait&) = delete;
      SubAwait& operator=(SubAwait&&) = delete;
      ~SubAwait() {
        if (sub) sub.destroy();
      }
      bool await_ready() {
        if (!sub) throw std::logic_error("co_await on a sequence that was moved away or is already awaited");
        return sub.promise().done;
      }
      std::coroutine_handle<> await_suspend(Handle me) noexcept {
        me.promise().child = sub;
        me.promise().wait = {};
        sub.promise().parent = me;
        sub.promise().clock = me.promise().clock;
        return sub;
      }
      void await_resume() {
        self->child = {};
        if (sub.promise().error) {
          self->fromChild = sub.promise().error;
          std::rethrow_exception(sub.promise().error);
        }
      }
    };
    SubAwait await_transform(Task&& t) { return SubAwait(std::exchange(t.h_, {}), this); }
    // Two sequences awaiting one sequence would both resume it.
    template <typename T>
      requires std::is_same_v<std::remove_cvref_t<T>, Task>
    void await_transform(T&) {
      static_assert(!std::is_same_v<T, T>,
                    "a sequence has one awaiter: co_await a temporary or std::move(task)");
    }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;  // a sequence has one owner; move it into a runner
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.promise().done; }
  // Why the sequence ended, when it threw (null while running or after a normal end).
  std::exception_ptr Error() const { return h_ ? h_.promise().error : nullptr; }

 private:
  friend class TaskRunner;
  explicit Task(Handle h) : h_(h) {}
  // A parent's frame holds its child's Task, so destroying a parent also
  // destroys the sub-sequence it waits for.
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

using TaskId = uint64_t;

class TaskRunner {
 public:
  explicit TaskRunner(const TaskClock& clock) : clock_(&clock) {}
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;
  ~TaskRunner() { StopAll(); }

  // Runs the sequence up to its first wait and keeps it while it is running.
  // Returns 0 when it ended at once.
  TaskId Start(Task t);
  void Stop(TaskId id);
  void StopAll();
  bool Running(TaskId id) const;
  size_t Count() const { return tasks_.size(); }
  // Resumes every sequence whose wait is over (once per frame).
  void Tick();

 private:
  struct Entry {
    TaskId id;
    Task task;
    bool running = false;  // its frames are on the stack right now
    bool stopped = false;  // stopped while running: destroyed once it suspends
  };
  static bool Ready(const Task::Wait& w, const TaskClock& c);
  Entry* Find(TaskId id);
  void Resume(TaskId id, std::coroutine_handle<> h);
  void Drop(Entry& e);
  const TaskClock* clock_;
  std::vector<Entry> tasks_;
  TaskId next_ = 1;
  int busy_ = 0;  // > 0 while this runner is ticking or resuming a sequence
};

}  // namespace lr
