#pragma once
// Builds the scene from its description file (scene/scene.json): a tree of
// named objects with their transforms, parts, behaviours and button bindings.
//
//   {"name": "goPlayButon", "pos": [0, -300, 0], "scale": [1, 1, 1],
//    "button": {"onClick": "OyunYK.PlayButon"}, "text": {"text": "PLAY"},
//    "children": [...]}
//
// "repeat": N makes N copies of an object, "{n}" in names standing for the
// copy's number; a child with "below": K is made only in copies below K.
// A button binding "Type.Operation[:arg]" calls that operation of the first
// behaviour of that type when pressed.
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace lr {

using BehaviourFactory = std::function<std::unique_ptr<Behaviour>(const std::string& type)>;

struct SceneBuildResult {
  bool ok = false;
  std::string error;
  int objects = 0;
};

SceneBuildResult BuildScene(Scene& scene, const std::string& descriptionJson, const BehaviourFactory& factory);

// Path of the shipped description under the data root (or LR_SCENE_FILE).
std::string DefaultSceneFile(const std::string& dataRoot);

}  // namespace lr
