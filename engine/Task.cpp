#include "engine/Task.h"

#include <algorithm>

namespace lr {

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

TaskId TaskRunner::Start(Task t) {
  if (!t.Valid()) return 0;
  t.h_.promise().clock = clock_;
  t.h_.resume();
  if (t.Done()) return 0;
  TaskId id = next_++;
  tasks_.push_back({id, std::move(t)});
  return id;
}

void TaskRunner::Stop(TaskId id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == tasks_.end()) return;
  if (ticking_) {
    it->task = Task();  // destroyed now; the empty entry is dropped after the tick
  } else {
    tasks_.erase(it);
  }
}

void TaskRunner::StopAll() {
  if (ticking_) {
    for (auto& e : tasks_) e.task = Task();
  } else {
    tasks_.clear();
  }
}

bool TaskRunner::Running(TaskId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [id](const Entry& e) { return e.id == id && !e.task.Done(); });
}

void TaskRunner::Tick() {
  ticking_ = true;
  // Sequences started during this tick have already run their first step.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    Task::Handle h = tasks_[i].task.h_;
    if (!h || h.promise().done) continue;
    // The innermost running sub-sequence is the one waiting.
    Task::Handle cur = h;
    while (cur.promise().child && !cur.promise().child.promise().done) cur = cur.promise().child;
    if (Ready(cur.promise().wait, *clock_)) {
      cur.promise().wait = {};
      cur.resume();
    }
  }
  ticking_ = false;
  std::erase_if(tasks_, [](const Entry& e) { return e.task.Done(); });
}

}  // namespace lr
