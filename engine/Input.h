#pragma once
// Turns pointer and keyboard input into the engine's touch routing and
// button presses. Positions are on the design canvas. The pointer presses
// the topmost box collider under it, enters each other collider it moves
// onto while pressed, and releases; a button is clicked when the pointer
// goes down and up on it (the topmost button that takes the press wins).
// The keyboard moves a cursor over the colliders and buttons with the arrow
// keys; the action key (space or enter) presses and releases there, so a
// trace can be started, extended with the arrows, and ended; Escape calls
// the "back" action.
//
// Input fields take the keyboard's text once pressed (or reached with the
// cursor and the action key): typed text goes to the focused field, Backspace
// removes its last character, Tab moves to the next shown field and Enter
// presses the form's confirm button (see engine/TextInput.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace lr {

// A rectangle on the canvas (y up): x0 <= x1, y0 <= y1.
struct CanvasRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  float CentreX() const { return (x0 + x1) / 2; }
  float CentreY() const { return (y0 + y1) / 2; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Something the pointer or the keyboard cursor can land on.
struct InputTarget {
  SceneObject* obj = nullptr;
  CanvasRect rect;       // on the canvas
  bool collider = false;  // has a box collider (rect is the collider's)
  bool button = false;    // has a button part (rect is what it draws)
  bool field = false;     // has an input field (rect is what it draws)
  bool drawn = true;      // false: nothing of it is drawn (rect is a finger-sized square)
};

// One hit test for every host: the window (backends/sdl) and the headless
// one (app/Ekransiz.h, which the scenario tests' finger uses) hand it the
// targets their drawing found.

class InputRouter {
 public:
  using TargetList = std::function<const std::vector<InputTarget>&()>;
  // Action is the space bar; Enter acts like it unless a field is focused.
  enum class Key { Left, Right, Up, Down, Action, Back, Enter, Tab, Backspace };

  InputRouter(Engine& engine, TargetList targets) : engine_(engine), targets_(std::move(targets)) {}

  void PointerDown(Vec3 canvas);
  void PointerMove(Vec3 canvas);
  void PointerUp(Vec3 canvas);
  bool PointerPressed() const { return down_; }

  void KeyDown(Key k, bool repeat = false);
  void KeyUp(Key k);
  // The object under the keyboard cursor; null until a key moved it, and
  // again once the pointer is used.
  SceneObject* Cursor() const;
  void SetCursor(SceneObject* obj) { cursor_ = obj; }

  void SetBack(std::function<void()> back) { back_ = std::move(back); }
  // Which targets may take the pointer and the cursor now (none set: all);
  // the game uses it to keep touches inside a panel over the screen.
  void SetFilter(std::function<bool(const SceneObject*)> allowed) { allowed_ = std::move(allowed); }

  // The input field taking typed text (null: none, or it is no longer shown).
  SceneObject* Focused() const;
  void Focus(SceneObject* field);
  // Text typed or pasted (UTF-8) into the focused field; false when no
  // field is focused.
  bool TypeText(const std::string& utf8);
  // The topmost active input field at the point with no button drawn over it.
  SceneObject* FieldAt(Vec3 canvas) const;

  // The topmost active collider containing the point (null: none).
  SceneObject* ColliderAt(Vec3 canvas) const;
  // Active buttons containing the point, topmost first.
  std::vector<SceneObject*> ButtonsAt(Vec3 canvas) const;

 private:
  const InputTarget* Find(const SceneObject* o) const;
  void MoveCursor(float dx, float dy);

  Engine& engine_;
  TargetList targets_;
  std::function<void()> back_;
  std::function<bool(const SceneObject*)> allowed_;
  bool Allowed(const SceneObject* o) const { return !allowed_ || allowed_(o); }
  bool down_ = false;
  SceneObject* over_ = nullptr;
  std::vector<SceneObject*> downButtons_;
  SceneObject* cursor_ = nullptr;
  SceneObject* focus_ = nullptr;
  bool keyHeld_ = false, keyCollider_ = false;
  SceneObject* keyButton_ = nullptr;
};

}  // namespace lr
