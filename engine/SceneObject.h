#pragma once
// A scene object: a named node with a local transform, a parent, children,
// an active flag and the optional parts the game uses (text, image, sprite,
// input field, line, particles, audio, box collider, button). Objects are made
// by the scene when it is built and live for the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace lr {

class Behaviour;
class Scene;
struct TaskClock;

struct TextLabel {
  std::string text;
  Color color;
  int fontSize = 48;
  int maxSize = 0;  // largest size the label may grow to when fitting (0: fontSize)
  int align = 0;    // 0 centre, 1 top centre, 2 left, 3 right
  // The box the text must fit in (width, height in the label's own units,
  // centred on its place as `align` puts the text): a window breaks longer
  // lines at spaces and shrinks the text until it fits. Zero: no box.
  float boxW = 0, boxH = 0;
  uint64_t version = 0;  // bumped on every change: renderers cache by it
  void Set(std::string t) {
    if (t != text) { text = std::move(t); ++version; }
  }
};

struct ImagePart {
  float fill = 1.0f;
  std::string picture;
  Color color;
};

struct SpritePart {
  std::string picture;
  Color color;
  int order = 0;
};

struct InputField {
  std::string text;
  std::string placeholder;
  int characterLimit = 0;
  bool password = false;
};

struct LineRenderer {
  std::vector<Vec3> points;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color color;
  bool enabled = true;
};

// Particles and sounds run for their length on the clock they are told to use.
struct ParticleEffect {
  const TaskClock* clock = nullptr;
  float duration = 1.0f;
  int maxParticles = 30;
  // How a window draws it: "burst", "firework", "fire"; anything else
  // (the default) twinkles.
  std::string style;
  double startedAt = -1e9;
  int plays = 0;
  void Play();
  void Stop() { startedAt = -1e9; }
  bool IsPlaying() const;
  int ParticleCount() const;
};

struct AudioSource {
  const TaskClock* clock = nullptr;
  std::string clip;
  float length = 1.0f;  // seconds of the clip
  float pitch = 1.0f, volume = 1.0f;
  bool loop = false;
  double startedAt = -1e9;
  int plays = 0;
  void Play();
  void Stop() {
    started = false;
    startedAt = -1e9;
  }
  bool IsPlaying() const;
  float Time() const;  // seconds into the clip
  bool started = false;
};

struct BoxCollider {
  Vec3 size{1, 1, 0};
  std::function<void()> onPress, onEnter, onRelease;
};

struct Button {
  std::string binding;  // "Behaviour.Operation" or "Behaviour.Operation:arg", for tools
  std::function<void()> onClick;
  bool interactable = true;
};

class SceneObject {
 public:
  SceneObject(Scene* scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  Scene* GetScene() const { return scene_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  void SetParent(SceneObject* p);
  // Moves this object after its siblings: drawn over them, and hit first.
  void SetAsLastSibling();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int i) const;
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* FindChild(const std::string& name) const;  // direct or deeper, first match

  // Visibility.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }

  // Transform: position, scale and rotation (degrees about z) relative to the parent.
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation;
  // The layout size of a rectangle (width, height) in its parent's units, for
  // objects laid out by size rather than by scale (lists, bars). Zero: none;
  // the object is drawn at its picture's size times its scale.
  Vec3 rectSize;
  // A window draws this object's children only inside this rectangle
  // (width, height in its own units, centred on it), as a scrolling list's
  // frame does. Zero: no clipping.
  Vec3 clipSize;
  // The screen edge an object of a top or bottom row keeps to when the
  // screen is taller than the 9:16 design canvas: +1 the top edge, -1 the
  // bottom edge, 0 (most objects) the canvas. ScreenShift() is then the
  // scene's screen extra (Scene::SetScreenExtra) up or down, in world
  // units, added to the world position of the object and its children; the
  // game's own moves of localPosition keep it.
  int anchor = 0;
  Vec3 ScreenShift() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 w);
  Vec3 LossyScale() const;

  // Parts, made on first use.
  TextLabel& Text();
  ImagePart& Image();
  SpritePart& Sprite();
  InputField& Input();
  LineRenderer& Line();
  ParticleEffect& Particles();
  AudioSource& Audio();
  BoxCollider& Collider();
  Button& ButtonPart();
  bool HasText() const { return text_ != nullptr; }
  bool HasImage() const { return image_ != nullptr; }
  bool HasSprite() const { return sprite_ != nullptr; }
  bool HasInput() const { return input_ != nullptr; }
  bool HasLine() const { return line_ != nullptr; }
  bool HasParticles() const { return particles_ != nullptr; }
  bool HasAudio() const { return audio_ != nullptr; }
  bool HasCollider() const { return collider_ != nullptr; }
  bool HasButton() const { return button_ != nullptr; }

  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }
  template <class B>
  B* GetBehaviour() const {
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<B*>(b)) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  void ActivationChanged(bool nowActive);

  Scene* scene_;
  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  bool active_ = true;
  std::vector<Behaviour*> behaviours_;
  std::unique_ptr<TextLabel> text_;
  std::unique_ptr<ImagePart> image_;
  std::unique_ptr<SpritePart> sprite_;
  std::unique_ptr<InputField> input_;
  std::unique_ptr<LineRenderer> line_;
  std::unique_ptr<ParticleEffect> particles_;
  std::unique_ptr<AudioSource> audio_;
  std::unique_ptr<BoxCollider> collider_;
  std::unique_ptr<Button> button_;
};

}  // namespace lr
