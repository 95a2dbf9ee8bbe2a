#include "engine/Task.h"

#include <algorithm>

#include "engine/Log.h"

namespace lr {

namespace {
std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}
}  // namespace

void Task::promise_type::unhandled_exception() noexcept {
  error = std::current_exception();
  if (error != fromChild) Log(std::string("sequence ") + name + " failed: " + Describe(error));
  fromChild = {};
}

bool TaskRunner::Ready(const Task::Wait& w, const TaskClock& c) {
  switch (w.kind) {
    case Task::Wait::None: return true;
    case Task::Wait::Game: return c.gameTime + 1e-7 >= w.until;
    case Task::Wait::Real: return c.realTime + 1e-7 >= w.until;
    case Task::Wait::Frame: return c.frame >= w.frame;
    case Task::Wait::Until: return !w.ready || w.ready();
  }
  return true;
}

TaskRunner::Entry* TaskRunner::Find(TaskId id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Entry& e) { return e.id == id; });
  return it == tasks_.end() ? nullptr : &*it;
}

// Runs one sequence (or the sub-sequence it waits for) until it suspends. A
// stop that arrived meanwhile is carried out afterwards; entries are only
// erased once nothing of this runner is on the stack.
void TaskRunner::Resume(TaskId id, std::coroutine_handle<> h) {
  if (Entry* e = Find(id)) e->running = true;
  ++busy_;
  h.resume();
  --busy_;
  if (Entry* e = Find(id)) {
    e->running = false;
    if (e->stopped) e->task = Task();
  }
  if (busy_ == 0) std::erase_if(tasks_, [](const Entry& e) { return e.task.Done(); });
}

void TaskRunner::Drop(Entry& e) {
  if (e.running) {
    e.stopped = true;
  } else {
    e.task = Task();  // destroyed now; the empty entry is dropped when the runner is idle
  }
}

TaskId TaskRunner::Start(Task t) {
  if (!t.Valid()) return 0;
  t.h_.promise().clock = clock_;
  const TaskId id = next_++;
  Task::Handle h = t.h_;
  tasks_.push_back({id, std::move(t)});
  Resume(id, h);
  return Running(id) ? id : 0;
}

void TaskRunner::Stop(TaskId id) {
  if (Entry* e = Find(id)) Drop(*e);
  if (busy_ == 0) std::erase_if(tasks_, [](const Entry& e) { return e.task.Done(); });
}

void TaskRunner::StopAll() {
  for (auto& e : tasks_) Drop(e);
  if (busy_ == 0) std::erase_if(tasks_, [](const Entry& e) { return e.task.Done(); });
}

bool TaskRunner::Running(TaskId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [id](const Entry& e) {
    return e.id == id && !e.stopped && !e.task.Done();
  });
}

void TaskRunner::Tick() {
  ++busy_;
  // Sequences started during this tick have already run their first step.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    if (tasks_[i].stopped) continue;
    Task::Handle h = tasks_[i].task.h_;
    if (!h || h.promise().done) continue;
    // The innermost running sub-sequence is the one waiting.
    Task::Handle cur = h;
    while (cur.promise().child && !cur.promise().child.promise().done) cur = cur.promise().child;
    bool ready = true;
    try {
      ready = Ready(cur.promise().wait, *clock_);
    } catch (...) {
      cur.promise().waitError = std::current_exception();  // rethrown where it waits
    }
    if (ready) {
      cur.promise().wait = {};
      Resume(tasks_[i].id, cur);
    }
  }
  --busy_;
  if (busy_ == 0) std::erase_if(tasks_, [](const Entry& e) { return e.task.Done(); });
}

}  // namespace lr
