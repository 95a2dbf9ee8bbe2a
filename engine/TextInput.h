#pragma once
// Typing into the scene's input fields, the same way for every backend: the
// window's keyboard and the script runner's `type` and `key` commands.
// Text is UTF-8; a field's character limit and Backspace count whole
// characters (a Turkish "ş" is one character, two bytes). The caret stands
// at the end of the text.
#include <string>
#include <string_view>

namespace lr {

class Scene;
class SceneObject;

// Appends `utf8` to the field of `field` (an object with an input field),
// dropping control characters (line breaks, tabs) and invalid bytes, up to
// the field's character limit. True when the text changed.
bool TypeInto(SceneObject& field, std::string_view utf8);
// Removes the last whole character. True when the text changed.
bool EraseLastCharacter(SceneObject& field);
// The number of characters of a UTF-8 text.
size_t CharacterCount(std::string_view utf8);

// The next shown input field after `from` in scene order, going round;
// `from` itself when it is the only one, null when none is shown.
SceneObject* NextField(Scene& scene, const SceneObject* from);
// The button a field's Enter presses: the first shown button among the
// objects of the field's form (its parent), in scene order.
SceneObject* ConfirmButton(const SceneObject& field);

}  // namespace lr
