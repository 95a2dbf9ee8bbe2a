#pragma once
// An engine with in-memory services and a fixed clock and no game, for a part
// of the game tested on its own (the envelope, the garden) with a recording
// stand-in of the interface the game hands it.
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace lr::test {

struct BareEngine {
  MemoryPrefs prefs;
  FixedClock clock;
  Random random{7};
  RecordingLinks links;
  FixedNetwork network;
  std::unique_ptr<Engine> engine;

  explicit BareEngine(LocalTime t) : clock(t) {
    Services s;
    s.prefs = &prefs, s.clock = &clock, s.random = &random, s.links = &links, s.network = &network;
    engine = std::make_unique<Engine>(s);
  }
  // A behaviour of type B on a new object named `name`.
  template <class B>
  B& Add(const std::string& name) {
    auto b = std::make_unique<B>();
    B& ref = *b;
    engine->GetScene().Attach(engine->GetScene().Create(name), std::move(b));
    return ref;
  }
  // Wakes the scene and runs its first frame (every behaviour starts).
  void Start() {
    engine->Boot();
    engine->Frame(0.025);
  }
};

}  // namespace lr::test
