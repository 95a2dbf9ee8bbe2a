#pragma once
// Draws the scene onto a software surface (the window's framebuffer).
//
// Every active object with an image, sprite, text, line or playing particle
// part becomes one or more draw items, back to front: by sprite order, then
// by depth (larger z further away), then by scene order. Pictures and texts
// are rendered once at the exact pixel size they are shown at and cached, so
// a frame is mostly plain blits. Only what changed is drawn again: the items
// of this frame are compared with the last frame's, and only the rectangles
// where something moved, appeared, vanished or changed are repainted (the
// backdrop first, then every item crossing them). The window then pushes
// only those rectangles to the screen.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Scene.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Text.h"

namespace lr {

// One picture or text of the last frame, in window pixels.
struct DrawnPart {
  SceneObject* obj = nullptr;
  SDL_Rect rect{};
  bool text = false;      // a label's or an input field's text
  bool particle = false;  // a particle of an effect
  bool cursor = false;    // the keyboard cursor's frame
};

struct FrameStats {
  int items = 0;
  int dirtyRects = 0;
  long long dirtyPixels = 0;
  bool full = false;
  int pictureRenders = 0;  // pictures drawn into the cache this frame
  int pictureScales = 0;   // pictures scaled from another size of theirs this frame
  int textRenders = 0;     // labels rendered this frame
};

class Renderer {
 public:
  Renderer(const PictureBook& book, Fonts& fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws onto `target` and returns the rectangles of it that changed
  // (empty when nothing did).
  const std::vector<SDL_Rect>& Draw(const Scene& scene, SDL_Surface* target, const CanvasMap& map);
  // The next Draw repaints the whole surface (a new or resized window).
  void Invalidate() { invalidated_ = true; }
  // Off: every frame is painted whole (for comparison in tests).
  void SetPartialRedraw(bool on) { partial_ = on; }

  // Canvas pixels per world unit: positions, collider sizes, line points
  // and the sizes of images and texts are multiplied by it. Sprites are
  // drawn at that many pixels per unit too, so a sprite's picture keeps its
  // own pixel size at scale 1 (1 by default; the game's scene uses 100).
  void SetWorldUnit(float canvasPerUnit) {
    if (canvasPerUnit > 0 && canvasPerUnit != unit_) unit_ = canvasPerUnit, invalidated_ = true;
  }
  float WorldUnit() const { return unit_; }

  // The keyboard cursor is drawn around this object's target (null: none).
  void SetCursor(SceneObject* obj) { cursor_ = obj; }
  // The input field that takes the keyboard's text: drawn with a caret.
  void SetFocus(SceneObject* field) { focus_ = field; }

  // From the last Draw, back to front.
  const std::vector<InputTarget>& Targets() const { return targets_; }
  const FrameStats& Stats() const { return stats_; }
  // What the last Draw drew, back to front.
  std::vector<DrawnPart> Drawn() const;
  size_t CachedSurfaces() const;
  // Bytes of the cached picture surfaces, and the most kept between frames
  // (the pictures of one frame are always kept, even over it).
  size_t CachedPictureBytes() const { return pictureBytes_; }
  void SetPictureBudget(size_t bytes) { pictureBudget_ = bytes; }

  // Text textures rendered since construction (labels re-render only when
  // their text, size or colour changes).
  long long TextRenders() const { return totalTextRenders_; }

 private:
  struct Cached;
  struct TextEntry;
  struct LineEntry;
  struct Item {
    uint64_t key = 0;
    SDL_Surface* surf = nullptr;
    uint64_t content = 0;  // changes whenever the pixels do
    SDL_Rect src{}, dst{};
    uint8_t alpha = 255;
    uint8_t part = 0;
    SceneObject* obj = nullptr;
  };
  struct Node;

  void Walk(const Scene& scene);
  void BuildItems(const CanvasMap& map);
  void AddPicture(const Node& n, int part, const std::string& name, Color colour, float fill, const CanvasMap& map);
  void AddText(const Node& n, const CanvasMap& map);
  void AddLine(const Node& n, const CanvasMap& map);
  void AddParticles(const Node& n, const CanvasMap& map);
  void AddCursor(const CanvasMap& map);
  void BuildTargets(const CanvasMap& map);
  Cached* PictureSurface(const std::string& name, const Picture& pic, int w, int h, Color tint, int radialStep,
                         bool changing);
  const std::vector<float>& Turns(int w, int h);
  void EnsureBackdrop(SDL_Surface* target);
  void Paint(SDL_Surface* target, const SDL_Rect& r);
  void FindDirty(SDL_Surface* target);
  void Evict();
  static size_t SurfaceBytes(const Cached& c);

  const PictureBook& book_;
  Fonts& fonts_;
  std::vector<Node> nodes_;
  std::vector<Item> items_, prev_;
  std::vector<InputTarget> targets_;
  std::unordered_map<SceneObject*, SDL_Rect> drawnRects_;
  std::unordered_map<std::string, std::unique_ptr<Cached>> pictures_;
  std::unordered_map<uint64_t, std::unique_ptr<TextEntry>> texts_;
  std::unordered_map<const SceneObject*, std::unique_ptr<LineEntry>> lines_;
  std::unordered_map<std::string, bool> missingLogged_;
  // Each drawn picture's size, and the frame it last changed, by item.
  struct SizeSeen {
    int w = 0, h = 0;
    uint64_t changed = 0, used = 0;
  };
  std::unordered_map<uint64_t, SizeSeen> sizes_;
  std::unordered_map<uint64_t, std::vector<float>> turns_;  // Turns() by size
  std::vector<SDL_Rect> dirty_;
  SDL_Surface* backdrop_ = nullptr;
  const SDL_Surface* lastTarget_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  SceneObject* cursor_ = nullptr;
  SceneObject* focus_ = nullptr;
  FrameStats stats_;
  uint64_t frame_ = 0, nextContent_ = 1;
  long long totalTextRenders_ = 0;
  size_t pictureBytes_ = 0, pictureBudget_ = size_t{40} << 20;
  float unit_ = 1.0f;
  bool invalidated_ = true, partial_ = true;
};

}  // namespace lr
