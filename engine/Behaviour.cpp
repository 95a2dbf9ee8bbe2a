/*
 * Runs a behaviour's timed sequences through a task runner made on first need, and keeps a table
 * of operations that are called by name.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"

namespace lr {

TaskRunner& Behaviour::Sequences() {
  if (!runner_) {
    // The clock is chosen once, so engine must be set before the first call; without one the
    // runner gets a constant clock.
    static const TaskClock kIdle;
    runner_ = std::make_unique<TaskRunner>(engine ? engine->Time() : kIdle);
  }
  return *runner_;
}

TaskId Behaviour::StartSequence(Task t) { return Sequences().Start(std::move(t)); }
void Behaviour::StopSequence(TaskId id) {
  if (runner_) runner_->Stop(id);
}
void Behaviour::StopAllSequences() {
  if (runner_) runner_->StopAll();
}
bool Behaviour::SequenceRunning(TaskId id) const { return runner_ && runner_->Running(id); }

void Behaviour::BindOp(const std::string& name, std::function<void(const std::string&)> fn) {
  // Binding a name again replaces the earlier operation.
  ops_[name] = std::move(fn);
}
void Behaviour::BindOp(const std::string& name, std::function<void()> fn) {
  ops_[name] = [fn = std::move(fn)](const std::string&) { fn(); };
}
bool Behaviour::CallOp(const std::string& name, const std::string& arg) {
  auto it = ops_.find(name);
  if (it == ops_.end()) return false;
  it->second(arg);
  return true;
}

}  // namespace lr
