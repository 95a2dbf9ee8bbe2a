#pragma once
// The scene: every object and behaviour of the game, made once when the scene
// is built and kept for the run. Lookups by name return the first object of
// that name in creation order.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class Engine;

class Scene {
 public:
  explicit Scene(Engine* engine) : engine_(engine) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  SceneObject* Find(const std::string& name) const;
  // The object of that name; when the scene lacks it (a fault of the scene
  // description) a hidden, detached stand-in is made and logged, so the
  // code that holds the reference never meets a null.
  SceneObject* FindOrStandIn(const std::string& name);
  std::vector<SceneObject*> FindAll(const std::string& name) const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  std::vector<SceneObject*> Roots() const;
  // A screen taller than the 9:16 design canvas shows `extra` more world
  // units above it and as many below: the objects anchored to the top or
  // bottom edge (SceneObject::anchor) move out by that much.
  void SetScreenExtra(float extra) { screenExtra_ = extra > 0 ? extra : 0; }
  float ScreenExtra() const { return screenExtra_; }

  template <class B, class... Args>
  B* Add(SceneObject* obj, Args&&... args) {
    auto b = std::make_unique<B>(std::forward<Args>(args)...);
    B* raw = b.get();
    Attach(obj, std::move(b));
    return raw;
  }
  void Attach(SceneObject* obj, std::unique_ptr<Behaviour> b);

  template <class B>
  B* FindBehaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<B*>(b.get())) return t;
    return nullptr;
  }
  Behaviour* FindBehaviour(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  Engine* GetEngine() const { return engine_; }

 private:
  friend class SceneObject;
  Engine* engine_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_multimap<std::string, SceneObject*> byName_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  float screenExtra_ = 0;
};

}  // namespace lr
