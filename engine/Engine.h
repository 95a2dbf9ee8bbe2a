#pragma once
// The engine: the scene, the two clocks, the fixed step with its game-speed
// factor, touches and button presses, and the platform services. One main
// thread runs it; a backend (headless or a window) calls Frame() once per
// frame with the real time that passed.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/Clock.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stop.h"
#include "engine/Task.h"

namespace lr {

struct Services {
  Prefs* prefs = nullptr;
  Clock* clock = nullptr;
  Network* network = nullptr;
  Web* web = nullptr;
  Links* links = nullptr;
  Clipboard* clipboard = nullptr;  // null: no clipboard of the backend's own
  Random* random = nullptr;
  std::string dataFolder;
};

class Engine {
 public:
  explicit Engine(Services services);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Scene& GetScene() { return *scene_; }
  const Services& Svc() const { return services_; }
  // The backend hands over services that need the engine's queue.
  void SetServices(const Services& s) { services_ = s; }
  lr::Prefs& Pref() { return *services_.prefs; }
  Network& Net() { return *services_.network; }
  Web& WebClient() { return *services_.web; }
  Links& Link() { return *services_.links; }
  Random& Rng() { return *services_.random; }
  const Clock& LocalClock() const { return *services_.clock; }
  MainQueue& Queue() { return queue_; }
  Screen& GetScreen() { return screen_; }

  // What the program's composition root hands to the behaviours beyond these
  // services (the game's online services): one object per type, given before
  // the scene starts; behaviours read it when they start. Null when none.
  template <class T>
  void Provide(std::shared_ptr<T> object) {
    provided_[std::type_index(typeid(T))] = std::move(object);
  }
  template <class T>
  std::shared_ptr<T> Provided() const {
    auto it = provided_.find(std::type_index(typeid(T)));
    return it == provided_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

  // Time. Game time runs at timeScale; the fixed step is fixedDeltaTime game
  // seconds; a frame never runs more than maximumDeltaTime of game time.
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  const TaskClock& Time() const { return clock_; }
  double GameTime() const { return clock_.gameTime; }
  double RealTime() const { return clock_.realTime; }
  uint64_t FrameCount() const { return clock_.frame; }
  uint64_t FixedStepCount() const { return fixedSteps_; }
  // Seconds since start on the game clock, as animations read it.
  float TimeSinceStart() const { return static_cast<float>(clock_.gameTime); }

  // Calls the creation step of every active behaviour (in scene order).
  void Boot();
  // One frame: queued platform callbacks, start steps, fixed steps, sequences.
  void Frame(double realSeconds);

  // Touch routing to box colliders: the press goes to the pressed object,
  // enter to the object the finger moves onto, release to the pressed one.
  void PointerDown(SceneObject* target);
  void PointerEnter(SceneObject* target);
  void PointerUp();
  // Presses a button by object name; false when it is missing, hidden or off.
  bool PressButton(const std::string& objectName);
  bool PressButton(SceneObject* obj);

  void Pause(bool paused);
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  // Asked by the game, or by a stop signal (see engine/Stop.h).
  bool QuitRequested() const { return quitRequested_ || StopSignalled(); }

  // Behaviour lifecycle hooks used by the scene.
  void AwakeIfActive(Behaviour* b);

 private:
  Services services_;
  MainQueue queue_;
  Screen screen_;
  TaskClock clock_;
  std::map<std::type_index, std::shared_ptr<void>> provided_;  // outlives the scene
  std::unique_ptr<Scene> scene_;
  double accumulator_ = 0.0;
  uint64_t fixedSteps_ = 0;
  bool booted_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  SceneObject* pressed_ = nullptr;
};

}  // namespace lr
