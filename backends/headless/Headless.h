#pragma once
// The headless backend: no window, no sound device. It owns the platform
// services, runs frames deterministically (each frame is 1/40 s of real
// time unless the game sets another frame cap) and lets tests and tools
// touch objects, press buttons and read labels and visibility.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"

namespace lr {

struct HeadlessOptions {
  std::string dataFolder;            // empty: preferences in memory, no files written
  std::string prefsFile = "prefs.sqlite";  // the preference store's file in the data folder
  // The platform's preference store over (data folder, prefsFile), chosen by
  // the program's composition root (app/Ag.h); empty: preferences in memory.
  std::function<std::unique_ptr<Prefs>(const std::string&, const std::string&)> makePrefs;
  uint64_t seed = 1;
  bool offline = false;              // the device reports no network
  // The platform's network (realNetwork): the device's reachability and its
  // web client, chosen by the program's composition root (app/Ag.h). Without
  // them, or without realNetwork, the network is a fixed one and the web
  // replies are scripted.
  bool realNetwork = false;
  std::function<std::unique_ptr<Network>()> makeNetwork;
  std::function<std::unique_ptr<Web>(MainQueue&)> makeWeb;
  std::optional<LocalTime> fixedTime;  // a fixed local clock (tests); else the system clock
  std::optional<LocalTime> startTime;  // the system clock replaced by one that starts here and runs on
  // The desktop's links and clipboard, when the program has them (they must
  // outlive the backend); null: links are recorded (OpenedLinks), no clipboard.
  Links* links = nullptr;
  Clipboard* clipboard = nullptr;
};

class Headless {
 public:
  explicit Headless(HeadlessOptions opts);
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  Engine& Eng() { return *engine_; }
  Scene& GetScene() { return engine_->GetScene(); }
  Prefs& Pref() { return *prefs_; }
  FixedClock* TestClock() { return fixedClock_; }        // null with the system clock
  // Moves the local clock to `t` (the script's clock command): a fixed clock
  // stays there, any other runs on from there.
  void SetClock(const LocalTime& t);
  ScriptedWeb* TestWeb() { return scriptedWeb_; }        // null with the real network
  FixedNetwork* TestNetwork() { return fixedNetwork_; }  // null with the system's reachability
  RecordingLinks& OpenedLinks() { return links_; }
  const std::string& DataFolder() const { return opts_.dataFolder; }

  double FrameSeconds() const;
  void RunFrames(int n);
  // Runs frames until `done` holds; false when maxFrames passed first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  void RunGameSeconds(double seconds);

  bool Press(const std::string& buttonName) { return engine_->PressButton(buttonName); }
  void Touch(SceneObject* o) { engine_->PointerDown(o); }
  void Enter(SceneObject* o) { engine_->PointerEnter(o); }
  void Release() { engine_->PointerUp(); }

  // Label text of the first object of that name ("" when missing).
  std::string Text(const std::string& name) const;
  bool Visible(const std::string& name) const;

 private:
  HeadlessOptions opts_;
  std::unique_ptr<Prefs> prefsOwned_;
  Prefs* prefs_ = nullptr;
  std::unique_ptr<Clock> clock_;
  FixedClock* fixedClock_ = nullptr;
  SettableClock* settableClock_ = nullptr;
  std::unique_ptr<Network> network_;
  FixedNetwork* fixedNetwork_ = nullptr;
  std::unique_ptr<Web> web_;
  ScriptedWeb* scriptedWeb_ = nullptr;
  RecordingLinks links_;
  Random random_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace lr
