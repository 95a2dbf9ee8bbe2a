#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace lr {

void ParticleEffect::Play() {
  startedAt = clock ? clock->gameTime : 0.0;
  ++plays;
}
bool ParticleEffect::IsPlaying() const {
  if (!clock) return false;
  double t = clock->gameTime - startedAt;
  return t >= 0 && t < duration;
}
int ParticleEffect::ParticleCount() const {
  if (!IsPlaying()) return 0;
  // IsPlaying has already ensured 0 <= t < duration, so the divisor is above zero. With 30
  // particles and a duration of 1, half a second in gives 15; near the end the count is held at 1.
  double t = (clock->gameTime - startedAt) / duration;  // 0..1, particles fade out
  return std::max(1, static_cast<int>(maxParticles * (1.0 - t)));
}

void AudioSource::Play() {
  startedAt = clock ? clock->realTime : 0.0;
  started = true;
  ++plays;
}
bool AudioSource::IsPlaying() const {
  // The started flag matters for loops, which would otherwise count as playing before the first
  // Play and after Stop.
  if (!clock || !started) return false;
  double t = clock->realTime - startedAt;
  if (t < 0) return false;
  // Pitch scales the elapsed time: at pitch 2 a 1 second clip ends after 0.5 seconds. The 0.01
  // floor keeps time moving forward for a zero or negative pitch.
  return loop || t * std::max(pitch, 0.01f) < length;
}
float AudioSource::Time() const {
  if (!IsPlaying()) return 0.0f;
  double t = (clock->realTime - startedAt) * std::max(pitch, 0.01f);
  return static_cast<float>(loop && length > 0 ? std::fmod(t, length) : t);
}

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

void SceneObject::SetParent(SceneObject* p) {
  if (p == parent_ || p == this) return;
  for (SceneObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a loop
  // Activity is compared before and after the move, as the new parent may differ in it. The local
  // transform is left alone, so the object may shift in the world.
  bool wasActive = ActiveInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) ActivationChanged(nowActive);
}

void SceneObject::SetAsLastSibling() {
  if (!parent_ || parent_->children_.back() == this) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

SceneObject* SceneObject::Child(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  // Each child's whole subtree is searched before the next child's, so a deep match under the
  // first child beats a shallower one under the second.
  for (SceneObject* c : children_)
    if (SceneObject* d = c->FindChild(name)) return d;
  return nullptr;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (on == active_) return;
  // Under an inactive parent only the flag changes; behaviours hear of it when the ancestors
  // become active.
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  active_ = on;
  if (parentActive) ActivationChanged(on);
}

// Tells the behaviours of this subtree that they became active or inactive.
void SceneObject::ActivationChanged(bool nowActive) {
  for (Behaviour* b : behaviours_) {
    if (nowActive) {
      if (scene_ && scene_->GetEngine()) scene_->GetEngine()->AwakeIfActive(b);
      if (b->awoken && b->enabled) b->OnEnable();
    } else {
      if (b->awoken && b->enabled) b->OnDisable();
      // Runs after OnDisable, and for disabled behaviours too, so sequences begun in OnDisable
      // also end. Showing the object again does not resume them.
      b->StopAllSequences();
    }
  }
  // A child switched off itself was inactive before and stays so, hence its subtree is skipped.
  for (SceneObject* c : children_)
    if (c->active_) c->ActivationChanged(nowActive);
}

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 SceneObject::WorldPosition() const {
  Vec3 p = localPosition;
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    p = Rotate({p.x * o->localScale.x, p.y * o->localScale.y, p.z * o->localScale.z},
               o->localRotation.z) +
        o->localPosition;
  }
  // The screen shifts are in world units, added at every level.
  for (const SceneObject* o = this; o; o = o->parent_) p = p + o->ScreenShift();
  return p;
}

void SceneObject::SetWorldPosition(Vec3 w) {
  w = w - ScreenShift();
  if (!parent_) {
    localPosition = w;
    return;
  }
  Vec3 rel = w - parent_->WorldPosition();
  Vec3 s = parent_->LossyScale();
  float rot = 0;
  for (const SceneObject* o = parent_; o; o = o->parent_) rot += o->localRotation.z;
  rel = Rotate(rel, -rot);
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : rel.z};
}

Vec3 SceneObject::ScreenShift() const {
  if (anchor == 0 || !scene_) return {};
  return {0, static_cast<float>(anchor) * scene_->ScreenExtra(), 0};
}

Vec3 SceneObject::LossyScale() const {
  Vec3 s = localScale;
  for (const SceneObject* o = parent_; o; o = o->parent_)
    s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
  return s;
}

namespace {
// Calling an accessor creates the part, so code that only wants to test for one must use the Has
// methods.
template <class T>
T& Make(std::unique_ptr<T>& p) {
  if (!p) p = std::make_unique<T>();
  return *p;
}
}  // namespace

TextLabel& SceneObject::Text() { return Make(text_); }
ImagePart& SceneObject::Image() { return Make(image_); }
SpritePart& SceneObject::Sprite() { return Make(sprite_); }
InputField& SceneObject::Input() { return Make(input_); }
LineRenderer& SceneObject::Line() { return Make(line_); }
BoxCollider& SceneObject::Collider() { return Make(collider_); }
Button& SceneObject::ButtonPart() { return Make(button_); }
ParticleEffect& SceneObject::Particles() {
  bool fresh = !particles_;
  auto& p = Make(particles_);
  // The clock is set only at creation, so one assigned later by a caller survives further calls.
  if (fresh && scene_ && scene_->GetEngine()) p.clock = &scene_->GetEngine()->Time();
  return p;
}
AudioSource& SceneObject::Audio() {
  bool fresh = !audio_;
  auto& a = Make(audio_);
  if (fresh && scene_ && scene_->GetEngine()) a.clock = &scene_->GetEngine()->Time();
  return a;
}

}  // namespace lr
