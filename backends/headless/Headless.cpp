#include "backends/headless/Headless.h"

#include "engine/Files.h"

namespace lr {

Headless::Headless(HeadlessOptions opts) : opts_(std::move(opts)), random_(opts_.seed) {
  if (opts_.dataFolder.empty()) {
    prefsOwned_ = std::make_unique<MemoryPrefs>();
  } else {
    files::MakeDirs(opts_.dataFolder);
    if (opts_.makePrefs) prefsOwned_ = opts_.makePrefs(opts_.dataFolder, opts_.prefsFile);
    if (!prefsOwned_) prefsOwned_ = std::make_unique<MemoryPrefs>();
  }
  prefs_ = prefsOwned_.get();
  if (opts_.fixedTime) {
    auto c = std::make_unique<FixedClock>(*opts_.fixedTime);
    fixedClock_ = c.get();
    clock_ = std::move(c);
  } else {
    // The system clock until --clock or the script's clock command sets it;
    // it then runs on with the frames' real time.
    auto c = std::make_unique<SettableClock>([this] { return engine_ ? engine_->RealTime() : 0.0; });
    settableClock_ = c.get();
    if (opts_.startTime) c->Set(*opts_.startTime);
    clock_ = std::move(c);
  }
  Services s;
  s.prefs = prefs_;
  s.clock = clock_.get();
  s.links = opts_.links ? opts_.links : &links_;
  s.clipboard = opts_.clipboard;
  s.random = &random_;
  s.dataFolder = opts_.dataFolder;
  engine_ = std::make_unique<Engine>(s);
  if (opts_.realNetwork && opts_.makeNetwork && opts_.makeWeb) {
    // Offline, the device only reports no network; the clients stay the real ones.
    if (opts_.offline) {
      auto n = std::make_unique<FixedNetwork>(Reachability::None);
      fixedNetwork_ = n.get();
      network_ = std::move(n);
    } else {
      network_ = opts_.makeNetwork();
    }
    web_ = opts_.makeWeb(engine_->Queue());
  } else {
    auto n = std::make_unique<FixedNetwork>(opts_.offline ? Reachability::None : Reachability::LocalArea);
    fixedNetwork_ = n.get();
    network_ = std::move(n);
    auto w = std::make_unique<ScriptedWeb>(engine_->Queue());
    scriptedWeb_ = w.get();
    web_ = std::move(w);
  }
  // Services are fixed before the scene is built; hand the rest over now.
  s.network = network_.get();
  s.web = web_.get();
  engine_->SetServices(s);
}

Headless::~Headless() {
  // The web client first: its worker posts replies to the engine's queue.
  web_.reset();
  engine_.reset();
}

void Headless::SetClock(const LocalTime& t) {
  if (fixedClock_) fixedClock_->Set(t);
  else if (settableClock_) settableClock_->Set(t);
}

double Headless::FrameSeconds() const {
  int fps = engine_->GetScreen().targetFrameRate;
  return 1.0 / (fps > 0 ? fps : 40);
}

void Headless::RunFrames(int n) {
  for (int i = 0; i < n && !engine_->QuitRequested(); ++i) engine_->Frame(FrameSeconds());
}

bool Headless::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (engine_->QuitRequested()) return false;
    engine_->Frame(FrameSeconds());
  }
  return done();
}

void Headless::RunGameSeconds(double seconds) {
  double end = engine_->GameTime() + seconds;
  // A paused game (speed 0) would never get there; stop after an hour of frames.
  for (int guard = 0; engine_->GameTime() + 1e-9 < end && guard < 144000; ++guard) {
    if (engine_->QuitRequested()) break;
    engine_->Frame(FrameSeconds());
  }
}

std::string Headless::Text(const std::string& name) const {
  SceneObject* o = engine_->GetScene().Find(name);
  if (o && o->HasText()) return o->Text().text;
  if (o && o->HasInput()) return o->Input().text;
  return "";
}

bool Headless::Visible(const std::string& name) const {
  SceneObject* o = engine_->GetScene().Find(name);
  return o && o->ActiveInHierarchy();
}

}  // namespace lr
