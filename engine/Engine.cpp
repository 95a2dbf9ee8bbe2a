/*
 * Drives the scene's behaviours through their life and passes pointer and button input to scene
 * objects. A frame boots if needed, runs the queued work, advances the clock, starts behaviours
 * that have become live, runs the fixed steps that the elapsed time allows and last ticks the
 * sequences. Awake has to come first, since a behaviour that has not awoken is skipped by all the
 * later events.
 */
#include "engine/Engine.h"

#include <algorithm>

namespace lr {

Engine::Engine(Services services) : services_(std::move(services)), scene_(std::make_unique<Scene>(this)) {}

// Behaviours hold a pointer to the engine, so the scene is destroyed while the engine's other
// members still exist.
Engine::~Engine() { scene_.reset(); }

void Engine::AwakeIfActive(Behaviour* b) {
  if (!booted_ || b->awoken || !b->gameObject || !b->gameObject->ActiveInHierarchy()) return;
  b->awoken = true;
  b->Awake();
}

void Engine::Boot() {
  if (booted_) return;
  booted_ = true;
  // Index loop: a creation step may add behaviours.
  for (size_t i = 0; i < scene_->Behaviours().size(); ++i) AwakeIfActive(scene_->Behaviours()[i].get());
  // A second pass, so every Awake of the first one has run before any OnEnable.
  for (size_t i = 0; i < scene_->Behaviours().size(); ++i) {
    Behaviour* b = scene_->Behaviours()[i].get();
    if (b->awoken && b->enabled) b->OnEnable();
  }
}

void Engine::Frame(double realSeconds) {
  if (!booted_) Boot();
  queue_.RunPending();
  clock_.realTime += realSeconds;
  ++clock_.frame;

  auto& all = scene_->Behaviours();
  auto live = [](Behaviour* b) { return b->awoken && b->enabled && b->gameObject->ActiveInHierarchy(); };
  for (size_t i = 0; i < all.size(); ++i) {
    Behaviour* b = all[i].get();
    if (live(b) && !b->started) {
      b->started = true;
      b->Start();
    }
  }

  // A negative timeScale counts as 0, and the cap limits how many fixed steps one long frame can
  // cause.
  double gameDelta = std::min<double>(realSeconds * std::max(0.0f, timeScale), maximumDeltaTime);
  accumulator_ += gameDelta;
  // The sequences' game clock runs smoothly with the frames; the fixed steps
  // catch up with it in whole steps.
  clock_.gameTime += gameDelta;
  const double step = fixedDeltaTime;
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over; the 1e-9
  // absorbs rounding error.
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    ++fixedSteps_;
    for (size_t i = 0; i < all.size(); ++i) {
      Behaviour* b = all[i].get();
      if (live(b) && b->started) b->FixedUpdate();
    }
  }
  for (size_t i = 0; i < all.size(); ++i) {
    Behaviour* b = all[i].get();
    if (live(b)) b->Sequences().Tick();
  }
}

void Engine::PointerDown(SceneObject* target) {
  pressed_ = nullptr;
  if (!target || !target->ActiveInHierarchy() || !target->HasCollider()) return;
  pressed_ = target;
  if (target->Collider().onPress) target->Collider().onPress();
}

void Engine::PointerEnter(SceneObject* target) {
  if (!target || !target->ActiveInHierarchy() || !target->HasCollider()) return;
  if (target->Collider().onEnter) target->Collider().onEnter();
}

void Engine::PointerUp() {
  SceneObject* p = pressed_;
  // Cleared before the callback, so a press made inside it is kept.
  pressed_ = nullptr;
  if (p && p->HasCollider() && p->Collider().onRelease) p->Collider().onRelease();
}

bool Engine::PressButton(SceneObject* obj) {
  if (!obj || !obj->ActiveInHierarchy() || !obj->HasButton()) return false;
  Button& b = obj->ButtonPart();
  if (!b.interactable || !b.onClick) return false;
  b.onClick();
  return true;
}

bool Engine::PressButton(const std::string& objectName) {
  // Several objects may share a name; press the first one that can be pressed.
  for (SceneObject* o : scene_->FindAll(objectName))
    if (PressButton(o)) return true;
  return false;
}

void Engine::Pause(bool paused) {
  for (auto& b : scene_->Behaviours())
    if (b->awoken) b->OnApplicationPause(paused);
}

void Engine::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  for (auto& b : scene_->Behaviours())
    if (b->awoken) b->OnApplicationQuit();
  // Saved last, so that preferences set by the quit handlers are included.
  if (services_.prefs) services_.prefs->Save();
}

}  // namespace lr
