#include "engine/sdl/Input.h"

#include <algorithm>
#include <cmath>

namespace lr {

SceneObject* InputRouter::ColliderAt(Vec3 p) const {
  const auto& ts = targets_();
  for (auto it = ts.rbegin(); it != ts.rend(); ++it)
    if (it->collider && it->rect.Contains(p.x, p.y) && it->obj->ActiveInHierarchy()) return it->obj;
  return nullptr;
}

std::vector<SceneObject*> InputRouter::ButtonsAt(Vec3 p) const {
  std::vector<SceneObject*> out;
  const auto& ts = targets_();
  for (auto it = ts.rbegin(); it != ts.rend(); ++it)
    if (it->button && it->rect.Contains(p.x, p.y) && it->obj->ActiveInHierarchy()) out.push_back(it->obj);
  return out;
}

const InputTarget* InputRouter::Find(const SceneObject* o) const {
  if (!o) return nullptr;
  for (const InputTarget& t : targets_())
    if (t.obj == o) return &t;
  return nullptr;
}

void InputRouter::PointerDown(Vec3 p) {
  cursor_ = nullptr;
  if (down_) PointerUp(p);  // a lost release: finish the old press first
  down_ = true;
  over_ = ColliderAt(p);
  if (over_) engine_.PointerDown(over_);
  downButtons_ = ButtonsAt(p);
}

void InputRouter::PointerMove(Vec3 p) {
  if (!down_) return;
  SceneObject* c = ColliderAt(p);
  if (c && c != over_) engine_.PointerEnter(c);
  over_ = c;
}

void InputRouter::PointerUp(Vec3 p) {
  if (!down_) return;
  down_ = false;
  over_ = nullptr;
  engine_.PointerUp();
  std::vector<SceneObject*> pressed = std::move(downButtons_);
  downButtons_.clear();
  for (SceneObject* b : ButtonsAt(p))
    if (std::find(pressed.begin(), pressed.end(), b) != pressed.end() && engine_.PressButton(b)) break;
}

SceneObject* InputRouter::Cursor() const {
  return Find(cursor_) && cursor_->ActiveInHierarchy() ? cursor_ : nullptr;
}

// Picks the nearest target in the arrow's direction, preferring ones in
// line with the cursor over ones off to the side.
void InputRouter::MoveCursor(float dx, float dy) {
  const auto& ts = targets_();
  const InputTarget* from = Find(Cursor());
  const InputTarget* best = nullptr;
  float bestScore = 1e30f;
  for (const InputTarget& t : ts) {
    if (!t.obj->ActiveInHierarchy() || t.rect.Empty()) continue;
    if (!from) {  // the first press: start nearest the middle of the canvas
      float s = std::hypot(t.rect.CentreX(), t.rect.CentreY());
      if (s < bestScore) bestScore = s, best = &t;
      continue;
    }
    if (t.obj == from->obj) continue;
    float vx = t.rect.CentreX() - from->rect.CentreX(), vy = t.rect.CentreY() - from->rect.CentreY();
    float along = vx * dx + vy * dy, side = std::fabs(vx * dy - vy * dx);
    if (along <= 1.0f) continue;
    float s = along + 2.5f * side;
    if (s < bestScore) bestScore = s, best = &t;
  }
  if (!best) return;
  cursor_ = best->obj;
  if (keyHeld_ && keyCollider_ && best->collider) engine_.PointerEnter(cursor_);
}

void InputRouter::KeyDown(Key k, bool repeat) {
  switch (k) {
    case Key::Left: MoveCursor(-1, 0); break;
    case Key::Right: MoveCursor(1, 0); break;
    case Key::Up: MoveCursor(0, 1); break;
    case Key::Down: MoveCursor(0, -1); break;
    case Key::Back:
      if (!repeat && back_) back_();
      break;
    case Key::Action: {
      if (repeat || keyHeld_) break;
      SceneObject* c = Cursor();
      if (!c) {
        MoveCursor(0, 0);  // shows the cursor; the next press acts
        break;
      }
      const InputTarget* t = Find(c);
      keyHeld_ = true;
      keyCollider_ = t && t->collider;
      keyButton_ = t && t->button ? c : nullptr;
      if (keyCollider_) engine_.PointerDown(c);
      break;
    }
  }
}

void InputRouter::KeyUp(Key k) {
  if (k != Key::Action || !keyHeld_) return;
  keyHeld_ = false;
  if (keyCollider_) engine_.PointerUp();
  keyCollider_ = false;
  SceneObject* b = keyButton_;
  keyButton_ = nullptr;
  if (b && b == Cursor()) engine_.PressButton(b);
}

}  // namespace lr
