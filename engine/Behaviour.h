#pragma once
// A behaviour: game code attached to one scene object. The engine calls its
// events: creation (Awake, when the object is first active), Start (before its
// first fixed step), enable/disable, the fixed step, pause and quit. Each
// behaviour owns its timed step sequences; they stop when its object is
// hidden, as they would in the engine the game was designed for.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <memory>

#include "engine/Task.h"

namespace lr {

class Engine;
class SceneObject;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // The type name used by the scene description and button bindings.
  virtual const char* TypeName() const = 0;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The object's "strings" of the scene description, given once when the
  // behaviour is attached (a label's texts in each language, for example).
  virtual void SceneStrings(const std::vector<std::string>& /*strings*/) {}

  SceneObject* gameObject = nullptr;
  Engine* engine = nullptr;
  bool enabled = true;

  TaskId StartSequence(Task t);
  void StopSequence(TaskId id);
  void StopAllSequences();
  bool SequenceRunning(TaskId id) const;
  TaskRunner& Sequences();
  size_t SequenceCount() const { return runner_ ? runner_->Count() : 0; }

  // Operations callable by name from buttons and scripts: Op("PlayButon").
  void BindOp(const std::string& name, std::function<void(const std::string& arg)> fn);
  void BindOp(const std::string& name, std::function<void()> fn);
  bool CallOp(const std::string& name, const std::string& arg = "");
  bool HasOp(const std::string& name) const { return ops_.count(name) != 0; }

  // Engine bookkeeping.
  bool awoken = false;
  bool started = false;

 private:
  std::map<std::string, std::function<void(const std::string&)>> ops_;
  std::unique_ptr<TaskRunner> runner_;
};

}  // namespace lr
