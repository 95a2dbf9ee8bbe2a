#include "engine/Input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/TextInput.h"

namespace lr {

SceneObject* InputRouter::ColliderAt(Vec3 p) const {
  const auto& ts = targets_();
  for (auto it = ts.rbegin(); it != ts.rend(); ++it)
    if (it->collider && it->rect.Contains(p.x, p.y) && it->obj->ActiveInHierarchy() && Allowed(it->obj)) return it->obj;
  return nullptr;
}

std::vector<SceneObject*> InputRouter::ButtonsAt(Vec3 p) const {
  std::vector<SceneObject*> out;
  const auto& ts = targets_();
  for (auto it = ts.rbegin(); it != ts.rend(); ++it)
    if (it->button && it->rect.Contains(p.x, p.y) && it->obj->ActiveInHierarchy() && Allowed(it->obj)) out.push_back(it->obj);
  return out;
}

SceneObject* InputRouter::FieldAt(Vec3 p) const {
  const auto& ts = targets_();
  for (auto it = ts.rbegin(); it != ts.rend(); ++it) {
    if (!(it->button || it->field) || !it->rect.Contains(p.x, p.y) || !it->obj->ActiveInHierarchy() || !Allowed(it->obj)) continue;
    return it->field ? it->obj : nullptr;  // a button drawn over the field takes the press
  }
  return nullptr;
}

SceneObject* InputRouter::Focused() const {
  return focus_ && focus_->ActiveInHierarchy() && focus_->HasInput() ? focus_ : nullptr;
}

void InputRouter::Focus(SceneObject* field) { focus_ = field && field->HasInput() ? field : nullptr; }

bool InputRouter::TypeText(const std::string& utf8) {
  SceneObject* f = Focused();
  if (!f) return false;
  TypeInto(*f, utf8);
  return true;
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
  // A press on a field gives it the keyboard; a press anywhere else takes
  // the keyboard away (a phone hides its keyboard the same way).
  focus_ = FieldAt(p);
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
  return Find(cursor_) && cursor_->ActiveInHierarchy() && Allowed(cursor_) ? cursor_ : nullptr;
}

// Picks the nearest target in the arrow's direction, the way a phone's
// focus search does: only targets beyond the cursor that way count; one in
// line with it (overlapping it across the movement) beats one off to the
// side unless that one lies wholly nearer; otherwise the nearer wins, with
// the distance along the movement weighing most. Targets that draw nothing
// are skipped.
void InputRouter::MoveCursor(float dx, float dy) {
  const auto& ts = targets_();
  const InputTarget* from = Find(Cursor());
  if (!from) {  // the first press: start nearest the middle of the canvas
    const InputTarget* best = nullptr;
    float bestD = 1e30f;
    for (const InputTarget& t : ts) {
      if (!t.obj->ActiveInHierarchy() || t.rect.Empty() || !t.drawn || !Allowed(t.obj)) continue;
      float d = std::hypot(t.rect.CentreX(), t.rect.CentreY());
      if (d < bestD) bestD = d, best = &t;
    }
    if (best) cursor_ = best->obj;
    return;
  }
  const bool horizontal = dx != 0;
  const float sign = (dx + dy) > 0 ? 1.0f : -1.0f;
  // Edges along the movement (near and far, measured forward) and across it.
  auto lo = [&](const CanvasRect& r, bool h) { return h ? r.x0 : r.y0; };
  auto hi = [&](const CanvasRect& r, bool h) { return h ? r.x1 : r.y1; };
  const float fromFront = sign > 0 ? hi(from->rect, horizontal) : -lo(from->rect, horizontal);
  const float fromBack = sign > 0 ? lo(from->rect, horizontal) : -hi(from->rect, horizontal);
  const float fromCross = horizontal ? from->rect.CentreY() : from->rect.CentreX();
  struct Cand { const InputTarget* t; float gap, farGap, minor; bool beam; };
  std::vector<Cand> cands;
  for (const InputTarget& t : ts) {
    if (t.obj == from->obj || !t.obj->ActiveInHierarchy() || t.rect.Empty() || !t.drawn || !Allowed(t.obj)) continue;
    float nearEdge = sign > 0 ? lo(t.rect, horizontal) : -hi(t.rect, horizontal);
    float farEdge = sign > 0 ? hi(t.rect, horizontal) : -lo(t.rect, horizontal);
    // Beyond the cursor: it starts past the cursor's back and ends past its front.
    if (!(farEdge > fromFront && nearEdge > fromBack)) continue;
    float cross = horizontal ? t.rect.CentreY() : t.rect.CentreX();
    bool beam = lo(t.rect, !horizontal) < hi(from->rect, !horizontal) && hi(t.rect, !horizontal) > lo(from->rect, !horizontal);
    cands.push_back({&t, std::max(0.0f, nearEdge - fromFront), std::max(0.0f, farEdge - fromFront), std::fabs(cross - fromCross), beam});
  }
  auto better = [](const Cand& a, const Cand& b) {
    if (a.beam != b.beam) {
      const Cand& in = a.beam ? a : b;
      const Cand& out = a.beam ? b : a;
      if (in.gap < out.farGap) return a.beam;  // the one in line is not passed by the other
    }
    return 13 * a.gap * a.gap + a.minor * a.minor < 13 * b.gap * b.gap + b.minor * b.minor;
  };
  const Cand* best = nullptr;
  for (const Cand& c : cands)
    if (!best || better(c, *best)) best = &c;
  if (!best) return;
  cursor_ = best->t->obj;
  if (keyHeld_ && keyCollider_ && best->t->collider) engine_.PointerEnter(cursor_);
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
    case Key::Tab:
      if (SceneObject* next = NextField(engine_.GetScene(), Focused())) focus_ = next, cursor_ = nullptr;
      break;
    case Key::Backspace:
      if (SceneObject* f = Focused()) EraseLastCharacter(*f);
      break;
    case Key::Enter:
      if (SceneObject* f = Focused()) {
        if (repeat) break;
        if (SceneObject* b = ConfirmButton(*f)) engine_.PressButton(b);
        break;
      }
      [[fallthrough]];
    case Key::Action: {
      if (repeat || keyHeld_) break;
      SceneObject* c = Cursor();
      if (!c) {
        MoveCursor(0, 0);  // shows the cursor; the next press acts
        break;
      }
      const InputTarget* t = Find(c);
      if (t && t->field) {  // the cursor on a field: it takes the keyboard
        focus_ = c;
        break;
      }
      keyHeld_ = true;
      keyCollider_ = t && t->collider;
      keyButton_ = t && t->button ? c : nullptr;
      if (keyCollider_) engine_.PointerDown(c);
      break;
    }
  }
}

void InputRouter::KeyUp(Key k) {
  if ((k != Key::Action && k != Key::Enter) || !keyHeld_) return;
  keyHeld_ = false;
  if (keyCollider_) engine_.PointerUp();
  keyCollider_ = false;
  SceneObject* b = keyButton_;
  keyButton_ = nullptr;
  if (b && b == Cursor()) engine_.PressButton(b);
}

}  // namespace lr
