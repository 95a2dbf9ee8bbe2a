/*
 * Keeps the scene's objects and behaviours alive and finds them by name or type. Create appends to
 * objects_, so its order is creation order, and indexes the same object in byName_ by raw pointer.
 * Attach makes the scene the owner of a behaviour, while the object it sits on keeps only a plain
 * pointer.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace lr {

Scene::~Scene() {
  // Sequences may refer to objects; end them before anything is freed.
  for (auto& b : behaviours_) b->StopAllSequences();
  behaviours_.clear();
  objects_.clear();
}

SceneObject* Scene::Create(const std::string& name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(this, name));
  SceneObject* o = objects_.back().get();
  byName_.emplace(name, o);
  if (parent) o->SetParent(parent);
  return o;
}

SceneObject* Scene::Find(const std::string& name) const {
  // The multimap keeps no order, so pick the earliest made.
  SceneObject* best = nullptr;
  size_t bestIndex = 0;
  auto [lo, hi] = byName_.equal_range(name);
  for (auto it = lo; it != hi; ++it) {
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (objects_[i].get() == it->second) {
        if (!best || i < bestIndex) {
          best = it->second;
          bestIndex = i;
        }
        break;
      }
    }
  }
  return best;
}

SceneObject* Scene::FindOrStandIn(const std::string& name) {
  if (SceneObject* o = Find(name)) return o;
  Log("scene: missing object " + name);
  SceneObject* stand = Create(name);
  stand->Hide();
  return stand;
}

std::vector<SceneObject*> Scene::FindAll(const std::string& name) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->Name() == name) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->Parent()) out.push_back(o.get());
  return out;
}

void Scene::Attach(SceneObject* obj, std::unique_ptr<Behaviour> b) {
  // Both links are set after the behaviour's constructor has run, so a constructor cannot rely on
  // them.
  b->gameObject = obj;
  b->engine = engine_;
  obj->behaviours_.push_back(b.get());
  behaviours_.push_back(std::move(b));
}

Behaviour* Scene::FindBehaviour(const std::string& typeName) const {
  for (auto& b : behaviours_)
    if (typeName == b->TypeName()) return b.get();
  return nullptr;
}

}  // namespace lr
