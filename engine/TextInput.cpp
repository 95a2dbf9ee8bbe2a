/*
 * Edits the text of input fields as UTF-8 and finds where the focus or a confirmation should go
 * next. Typing and erasing work on whole characters, so a multi-byte sequence is neither split nor
 * half removed. The two searches walk the object tree depth first, parents before children, and
 * consider only objects active in the hierarchy.
 */
#include "engine/TextInput.h"

#include <functional>
#include <vector>

#include "engine/Scene.h"

namespace lr {

namespace {

// Length of the UTF-8 sequence starting with `c` (0: not a lead byte).
size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and bytes above F4 would pass the end of Unicode,
  // so neither counts as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void Walk(SceneObject* o, const std::function<void(SceneObject*)>& fn) {
  fn(o);
  for (SceneObject* c : o->Children()) Walk(c, fn);
}

}  // namespace

size_t CharacterCount(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!Continuation(c)) ++n;
  return n;
}

bool TypeInto(SceneObject& field, std::string_view utf8) {
  InputField& in = field.Input();
  size_t count = CharacterCount(in.text);
  std::string before = in.text;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t len = SequenceLength(c);
    bool ok = len > 0 && i + len <= utf8.size();
    for (size_t k = 1; ok && k < len; ++k) ok = Continuation(static_cast<unsigned char>(utf8[i + k]));
    if (!ok) {  // a broken sequence: skip its lead byte
      // Continuation bytes left behind have length 0 and are skipped the same way, one by one.
      ++i;
      continue;
    }
    bool control = len == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      // A limit of 0 or less means none. With limit 5 and 4 characters present, typing "ab" adds
      // "a" and drops the rest.
      if (in.characterLimit > 0 && count >= static_cast<size_t>(in.characterLimit)) break;
      in.text.append(utf8.substr(i, len));
      ++count;
    }
    i += len;
  }
  return in.text != before;
}

bool EraseLastCharacter(SceneObject& field) {
  std::string& t = field.Input().text;
  if (t.empty()) return false;
  // Steps back to the lead byte: a one-byte letter followed by a two-byte one loses its last two
  // bytes.
  size_t i = t.size() - 1;
  while (i > 0 && Continuation(static_cast<unsigned char>(t[i]))) --i;
  t.erase(i);
  return true;
}

SceneObject* NextField(Scene& scene, const SceneObject* from) {
  std::vector<SceneObject*> fields;
  for (SceneObject* r : scene.Roots())
    Walk(r, [&](SceneObject* o) {
      if (o->HasInput() && o->ActiveInHierarchy()) fields.push_back(o);
    });
  if (fields.empty()) return nullptr;
  // The last field wraps to the first; a null, hidden or unknown start also gives the first.
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == from) return fields[(i + 1) % fields.size()];
  return fields[0];
}

SceneObject* ConfirmButton(const SceneObject& field) {
  SceneObject* form = field.Parent();
  if (!form) return nullptr;
  SceneObject* found = nullptr;
  std::function<void(SceneObject*)> look = [&](SceneObject* o) {
    if (found) return;
    // HasButton must come before ButtonPart, which would otherwise create a button on every object
    // visited.
    if (o != form && o->HasButton() && o->ActiveInHierarchy() && o->ButtonPart().interactable) {
      found = o;
      return;
    }
    for (SceneObject* c : o->Children()) look(c);
  };
  look(form);
  return found;
}

}  // namespace lr
