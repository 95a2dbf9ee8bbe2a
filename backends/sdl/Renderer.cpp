#include "backends/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "backends/sdl/Blit.h"
#include "engine/Random.h"
#include "engine/Task.h"

namespace lr {

namespace {

constexpr float kPi = 3.14159265358979f;

enum Part : uint64_t { kImage = 0, kSprite = 1, kText = 2, kLine = 3, kCursor = 4, kInput = 5, kParticle = 16 };

uint64_t KeyOf(const SceneObject* o, uint64_t part) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o)) ^ (part << 48);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The places of `seq` outside one longest increasing run of it (values
// kept in their order), by patience sorting.
std::vector<size_t> OutOfOrder(const std::vector<size_t>& seq) {
  std::vector<size_t> tails;                  // index in seq of the smallest tail of each run length
  std::vector<long> before(seq.size(), -1);   // the previous element of the run ending here
  for (size_t i = 0; i < seq.size(); ++i) {
    size_t lo = 0, hi = tails.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (seq[tails[mid]] < seq[i]) lo = mid + 1;
      else hi = mid;
    }
    if (lo > 0) before[i] = static_cast<long>(tails[lo - 1]);
    if (lo == tails.size()) tails.push_back(i);
    else tails[lo] = i;
  }
  std::vector<char> keep(seq.size(), 0);
  for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = before[static_cast<size_t>(i)]) keep[static_cast<size_t>(i)] = 1;
  std::vector<size_t> out;
  for (size_t i = 0; i < seq.size(); ++i)
    if (!keep[i]) out.push_back(i);
  return out;
}

// Whether `a`, grown by `by` pixels on every side, overlaps `b`.
inline bool Near(const SDL_Rect& a, const SDL_Rect& b, int by) {
  return a.x - by < b.x + b.w && b.x < a.x + a.w + by && a.y - by < b.y + b.h && b.y < a.y + a.h + by;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

SDL_Surface* SurfaceFrom(const gfx::Raster& r) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.W(), r.H(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < r.H(); ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, r.Pixels().data() + static_cast<size_t>(y) * r.W(),
                static_cast<size_t>(r.W()) * 4);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// Keeps a drawn picture in `c`: its surface lies over the raster's own
// pixels, taken over, so a large picture is never held twice while it is
// made (a picture of the whole screen is 8 MB).
void KeepDrawn(std::vector<uint32_t>& pixels, SDL_Surface*& surf, gfx::Raster& r) {
  pixels = std::move(r.Pixels());
  surf = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), r.W(), r.H(), 32, r.W() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surf) SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
}

// Breaks each line of `text` at spaces so no line is longer than `share`
// of the longest one (counted in letters: close enough for one font).
std::string WrapWords(const std::string& text, double share) {
  std::u32string all = DecodeUtf8(text);
  size_t longest = 0, start = 0;
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == U'\n') longest = std::max(longest, i - start), start = i + 1;
  size_t limit = std::max<size_t>(8, static_cast<size_t>(static_cast<double>(longest) * share * 0.95));
  std::u32string out;
  size_t lineLen = 0;
  for (size_t i = 0; i < all.size();) {
    if (all[i] == U'\n') {
      out += all[i++];
      lineLen = 0;
      continue;
    }
    size_t end = i;
    while (end < all.size() && all[end] != U' ' && all[end] != U'\n') ++end;
    size_t word = end - i;
    if (lineLen > 0 && lineLen + 1 + word > limit) {
      out += U'\n';
      lineLen = 0;
    } else if (lineLen > 0) {
      out += U' ';
      ++lineLen;
    }
    out.append(all, i, word);
    lineLen += word;
    i = end;
    while (i < all.size() && all[i] == U' ') ++i;
  }
  return EncodeUtf8(out);
}

}  // namespace

struct Renderer::Cached {
  std::vector<uint32_t> pixels;  // a drawn picture's own pixels, which `surf` lies over
  SDL_Surface* surf = nullptr;
  uint64_t id = 0;
  uint64_t lastUsed = 0;
  Cached() = default;
  Cached(const Cached&) = delete;  // one owner frees the surface
  Cached& operator=(const Cached&) = delete;
  ~Cached() {
    if (surf) SDL_FreeSurface(surf);
  }
};

struct Renderer::TextEntry {
  uint64_t version = ~0ull;
  std::string text;
  int px = 0, align = 0, boxW = 0, boxH = 0;
  uint32_t rgb = 0;
  Cached c;
};

struct Renderer::LineEntry {
  uint64_t shape = 0;
  int x = 0, y = 0;  // where the surface's corner goes
  Cached c;
};

struct Renderer::Node {
  SceneObject* obj;
  Vec3 world, scale;
  int index;
  int order;
  bool sized = false;  // scale holds the canvas size (a rectangle laid out by size)
  CanvasRect clip{-1e9f, -1e9f, 1e9f, 1e9f};  // drawn only inside (canvas)
};

Renderer::Renderer(const PictureBook& book, Fonts& fonts) : book_(book), fonts_(fonts) {}

Renderer::~Renderer() {
  if (backdrop_) SDL_FreeSurface(backdrop_);
}

std::vector<DrawnPart> Renderer::Drawn() const {
  std::vector<DrawnPart> out;
  out.reserve(prev_.size());
  for (const Item& it : prev_)
    out.push_back({it.obj, it.dst, it.part == kText || it.part == kInput, it.part >= kParticle, it.part == kCursor});
  return out;
}

size_t Renderer::CachedSurfaces() const { return pictures_.size() + texts_.size() + lines_.size(); }

// Active objects with their world transforms, in scene order, then sorted
// back to front.
void Renderer::Walk(const Scene& scene) {
  nodes_.clear();
  const CanvasRect all{-1e9f, -1e9f, 1e9f, 1e9f};
  struct Frame {
    SceneObject* obj;
    Vec3 parentPos, parentScale;
    float parentRot;
    CanvasRect clip;
  };
  std::vector<Frame> stack;
  std::vector<SceneObject*> roots = scene.Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, {0, 0, 0}, {unit_, unit_, unit_}, 0, all});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    SceneObject* o = f.obj;
    if (!o->ActiveSelf()) continue;
    Vec3 p{o->localPosition.x * f.parentScale.x, o->localPosition.y * f.parentScale.y, o->localPosition.z * f.parentScale.z};
    if (f.parentRot != 0) {
      float r = f.parentRot * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
      p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    Vec3 world = p + f.parentPos;
    if (o->anchor != 0) world.y += o->ScreenShift().y * unit_;
    Vec3 scale{o->localScale.x * f.parentScale.x, o->localScale.y * f.parentScale.y, o->localScale.z * f.parentScale.z};
    // A rectangle laid out by size is drawn at that size; its children keep
    // the scale of the hierarchy.
    Vec3 drawn = scale;
    bool sized = o->rectSize.x != 0 || o->rectSize.y != 0;
    if (sized) drawn = {o->rectSize.x * f.parentScale.x / unit_, o->rectSize.y * f.parentScale.y / unit_, scale.z};
    int order = o->HasSprite() ? o->Sprite().order : 0;
    nodes_.push_back({o, world, drawn, static_cast<int>(nodes_.size()), order, sized, f.clip});
    CanvasRect clip = f.clip;
    if (o->clipSize.x > 0 && o->clipSize.y > 0) {
      float hw = std::fabs(o->clipSize.x * scale.x) / 2, hh = std::fabs(o->clipSize.y * scale.y) / 2;
      clip = {std::max(clip.x0, world.x - hw), std::max(clip.y0, world.y - hh), std::min(clip.x1, world.x + hw),
              std::min(clip.y1, world.y + hh)};
    }
    const auto& kids = o->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, world, scale, f.parentRot + o->localRotation.z, clip});
  }
  std::stable_sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.world.z > b.world.z;
  });
}

namespace {
// A picture that changes size gets drawn at one of these widths and heights
// (each a quarter more than the last) and scaled from there.
int LadderStep(int v) {
  float step = 16;
  while (step < static_cast<float>(v)) step *= 1.25f;
  return static_cast<int>(std::ceil(step));
}
// A picture whose size changed this many frames ago is still growing or
// shrinking.
constexpr uint64_t kStillChanging = 10;
}  // namespace

// A picture at a size, drawn once and kept. While a picture keeps changing
// size (a pulse, a grow, a particle), every frame would draw it anew, which
// costs far more than a frame has: it is then scaled from a copy drawn at
// the next step of a ladder of sizes, and drawn at its own size once it
// rests.
Renderer::Cached* Renderer::PictureSurface(const std::string& name, const Picture& pic, int w, int h, Color tint,
                                           int radialStep, bool changing) {
  char key[64];
  std::snprintf(key, sizeof key, "|%dx%d|%02x%02x%02x|%d", w, h, Byte(tint.r), Byte(tint.g), Byte(tint.b), radialStep);
  std::string k = name + key;
  auto found = pictures_.find(k);
  if (found == pictures_.end() && changing) {
    int mw = LadderStep(w), mh = LadderStep(h);
    if (mw != w || mh != h) {
      std::string scaled = k + "|scaled";
      auto& slot = pictures_[scaled];
      if (!slot) {
        // One drawing serves every tint (a tint multiplies the colours,
        // before or after scaling alike).
        Cached* master = PictureSurface(name, pic, mw, mh, {1, 1, 1, 1}, radialStep, false);
        if (!master->surf) return master;
        gfx::Raster r = gfx::Resample(static_cast<const uint32_t*>(master->surf->pixels), mw, mh, master->surf->pitch / 4, w, h);
        r.Tint({tint.r, tint.g, tint.b, 1});
        slot = std::make_unique<Cached>();
        KeepDrawn(slot->pixels, slot->surf, r);
        slot->id = nextContent_++;
        if (slot->surf) pictureBytes_ += static_cast<size_t>(slot->surf->pitch) * slot->surf->h;
        ++stats_.pictureScales;
      }
      slot->lastUsed = frame_;
      return slot.get();
    }
  }
  if (found == pictures_.end() && radialStep >= 0) {
    // A picture cut radially (a dial filling up) is cut from the whole
    // picture, drawn once, rather than drawn again for every step.
    Cached* whole = PictureSurface(name, pic, w, h, tint, -1, false);
    if (!whole->surf) return whole;
    const std::vector<float>& turn = Turns(w, h);
    float limit = static_cast<float>(radialStep) / 200.0f;
    gfx::Raster r(w, h);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(whole->surf->pixels) + static_cast<size_t>(y) * whole->surf->pitch);
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        r.Pixels()[i] = turn[i] > limit ? 0 : row[x];
      }
    }
    auto& slot = pictures_[k];
    slot = std::make_unique<Cached>();
    KeepDrawn(slot->pixels, slot->surf, r);
    slot->id = nextContent_++;
    if (slot->surf) pictureBytes_ += static_cast<size_t>(slot->surf->pitch) * slot->surf->h;
    slot->lastUsed = frame_;
    return slot.get();
  }
  auto& slot = found != pictures_.end() ? found->second : pictures_[k];
  if (!slot) {
    gfx::Raster r(w, h);
    if (pic.draw) pic.draw(r);
    r.Tint({tint.r, tint.g, tint.b, 1});
    slot = std::make_unique<Cached>();
    KeepDrawn(slot->pixels, slot->surf, r);
    slot->id = nextContent_++;
    if (slot->surf) pictureBytes_ += static_cast<size_t>(slot->surf->pitch) * slot->surf->h;
    ++stats_.pictureRenders;
  }
  slot->lastUsed = frame_;
  return slot.get();
}

// For each pixel of a w x h picture, the part of a turn clockwise from
// twelve o'clock at which it lies (0..1), for radial cuts.
const std::vector<float>& Renderer::Turns(int w, int h) {
  uint64_t key = (static_cast<uint64_t>(w) << 32) | static_cast<uint32_t>(h);
  auto it = turns_.find(key);
  if (it != turns_.end()) return it->second;
  if (turns_.size() >= 8) turns_.clear();
  std::vector<float>& t = turns_[key];
  t.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = std::atan2(x + 0.5f - w / 2.0f, h / 2.0f - (y + 0.5f)) / (2 * kPi);
      if (a < 0) a += 1;
      t[static_cast<size_t>(y) * w + x] = a;
    }
  return t;
}

// Cuts an item to the clipping rectangle of its node; false when nothing is left.
static bool ClipTo(SDL_Rect& src, SDL_Rect& dst, const CanvasRect& clip, const CanvasMap& map) {
  // Wholly outside the window: not drawn at all.
  if (dst.x >= map.winW || dst.y >= map.winH || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
  if (clip.x0 < -1e8f) return true;
  int cx0 = static_cast<int>(std::lround(map.PxX(clip.x0))), cx1 = static_cast<int>(std::lround(map.PxX(clip.x1)));
  int cy0 = static_cast<int>(std::lround(map.PxY(clip.y1))), cy1 = static_cast<int>(std::lround(map.PxY(clip.y0)));
  int x0 = std::max(dst.x, cx0), y0 = std::max(dst.y, cy0), x1 = std::min(dst.x + dst.w, cx1), y1 = std::min(dst.y + dst.h, cy1);
  if (x1 <= x0 || y1 <= y0) return false;
  src.x += x0 - dst.x, src.y += y0 - dst.y;
  src.w = dst.w = x1 - x0, src.h = dst.h = y1 - y0;
  dst.x = x0, dst.y = y0;
  return true;
}

void Renderer::AddPicture(const Node& n, int part, const std::string& name, Color colour, float fill, const CanvasMap& map) {
  if (name.empty() || colour.a <= 0.002f) return;
  const Picture* pic = book_.Find(name);
  if (!pic) {
    if (!missingLogged_[name]) {
      missingLogged_[name] = true;
      Log("window: no picture named \"" + name + "\" (" + n.obj->Name() + ")");
    }
    return;
  }
  // Sprites count their picture's pixels per world unit; images, texts and
  // the renderer's own marks are sized on the canvas.
  float k = part == kSprite ? map.scale / unit_ : map.scale;
  float wf = pic->width * std::fabs(n.scale.x) * k, hf = pic->height * std::fabs(n.scale.y) * k;
  if (n.sized) wf = std::fabs(n.scale.x) * unit_ * map.scale, hf = std::fabs(n.scale.y) * unit_ * map.scale;
  int w = static_cast<int>(std::lround(wf)), h = static_cast<int>(std::lround(hf));
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  int radial = -1;
  if (fill < 1.0f && pic->fill == FillMethod::Radial) radial = static_cast<int>(std::lround(fill * 200));
  uint64_t key = KeyOf(n.obj, static_cast<uint64_t>(part));
  SizeSeen& seen = sizes_[key];
  if (seen.w != w || seen.h != h) {
    // A first sighting counts as resting: a picture that appears is drawn sharp.
    seen.changed = seen.used == 0 ? 0 : frame_;
    seen.w = w, seen.h = h;
  }
  seen.used = frame_;
  // The particles of an effect live a moment and change size all along.
  bool changing = static_cast<uint64_t>(part) >= kParticle || (seen.changed != 0 && frame_ - seen.changed < kStillChanging);
  Cached* c = PictureSurface(name, *pic, w, h, colour, radial, changing);
  if (!c->surf) return;
  Item it;
  it.key = key;
  it.surf = c->surf;
  it.content = c->id;
  it.obj = n.obj;
  it.part = static_cast<uint8_t>(std::min(part, 16));
  it.alpha = Byte(colour.a);
  it.src = {0, 0, w, h};
  float px = n.scale.x < 0 ? 1 - pic->pivotX : pic->pivotX, py = n.scale.y < 0 ? 1 - pic->pivotY : pic->pivotY;
  it.dst = {static_cast<int>(std::lround(map.PxX(n.world.x) - wf * px)), static_cast<int>(std::lround(map.PxY(n.world.y) - hf * (1 - py))), w, h};
  if (fill < 1.0f && pic->fill == FillMethod::Horizontal) {
    it.src.w = it.dst.w = static_cast<int>(std::lround(w * fill));
  } else if (fill < 1.0f && pic->fill == FillMethod::Vertical) {
    int fh = static_cast<int>(std::lround(h * fill));
    it.src.y = h - fh;
    it.dst.y += h - fh;
    it.src.h = it.dst.h = fh;
  }
  if (it.src.w > 0 && it.src.h > 0 && ClipTo(it.src, it.dst, n.clip, map)) items_.push_back(it);
}

void Renderer::AddText(const Node& n, const CanvasMap& map) {
  const SceneObject* o = n.obj;
  for (int part : {kText, kInput}) {
    std::string text;
    Color colour;
    int size = 48, align = 0;
    uint64_t version = 0;
    float boxW = 0, boxH = 0;
    if (part == kText) {
      if (!o->HasText()) continue;
      const TextLabel& t = n.obj->Text();
      text = t.text, colour = t.color, size = t.fontSize, align = t.align, version = t.version;
      boxW = t.boxW, boxH = t.boxH;
    } else {
      if (!o->HasInput() || o->HasText()) continue;
      const InputField& in = n.obj->Input();
      const bool focused = o == focus_;
      if (in.text.empty() && !focused) {
        text = in.placeholder;
        colour = {1, 1, 1, 0.6f};
      } else if (in.password) {
        for (size_t i = 0, k = DecodeUtf8(in.text).size(); i < k; ++i) text += "\xE2\x80\xA2";  // •
      } else {
        text = in.text;
      }
      if (focused) text += "|";  // the caret, after the last character
      size = 40;
      version = std::hash<std::string>{}(text);
    }
    if (text.empty() || colour.a <= 0.002f) continue;
    int px = static_cast<int>(std::lround(static_cast<float>(size) * std::fabs(n.scale.y) * map.scale));
    if (px < 3) continue;
    if (px > map.winH) {  // taller than the window: a scale mistake, not a label
      if (!missingLogged_["text:" + o->Name()]) {
        missingLogged_["text:" + o->Name()] = true;
        Log("window: " + o->Name() + " would be " + std::to_string(px) + " pixels high; not drawn");
      }
      continue;
    }
    uint64_t key = KeyOf(o, static_cast<uint64_t>(part));
    auto& slot = texts_[key];
    if (!slot) slot = std::make_unique<TextEntry>();
    TextEntry& e = *slot;
    uint32_t rgb = (uint32_t{Byte(colour.r)} << 16) | (uint32_t{Byte(colour.g)} << 8) | Byte(colour.b);
    int lineAlign = align == 2 ? 0 : align == 3 ? 2 : 1;
    // The box the text must fit: its own, else nine tenths of the window.
    int maxW = map.winW * 9 / 10, maxH = map.winH;
    if (boxW > 0) maxW = std::max(1, static_cast<int>(boxW * std::fabs(n.scale.x) * map.scale));
    if (boxH > 0) maxH = std::max(1, static_cast<int>(boxH * std::fabs(n.scale.y) * map.scale));
    if (e.version != version || e.px != px || e.rgb != rgb || e.align != lineAlign || e.text != text || e.boxW != maxW ||
        e.boxH != maxH) {
      if (e.c.surf) SDL_FreeSurface(e.c.surf);
      SDL_Color sc{Byte(colour.r), Byte(colour.g), Byte(colour.b), 255};
      // Longer lines break at their spaces; a text still too large for the
      // box is drawn smaller, down to a third of its size.
      int fit = px;
      for (int tries = 0;; ++tries) {
        e.c.surf = fonts_.Render(text, fit, sc, lineAlign, true);
        double share = 1.0;
        for (int w = 0; w < 4 && e.c.surf && e.c.surf->w > maxW; ++w) {
          share *= static_cast<double>(maxW) / e.c.surf->w;
          std::string wrapped = WrapWords(text, share);
          if (wrapped == text) break;
          SDL_FreeSurface(e.c.surf);
          e.c.surf = fonts_.Render(wrapped, fit, sc, lineAlign, true);
          share *= 0.92;
        }
        if (!e.c.surf || (e.c.surf->w <= maxW && e.c.surf->h <= maxH) || fit <= std::max(3, px / 3) || tries > 12) break;
        SDL_FreeSurface(e.c.surf);
        e.c.surf = nullptr;
        fit = std::max(3, fit * 9 / 10);
      }
      e.c.id = nextContent_++;
      e.version = version, e.px = px, e.rgb = rgb, e.align = lineAlign, e.text = text, e.boxW = maxW, e.boxH = maxH;
      ++stats_.textRenders;
      ++totalTextRenders_;
    }
    e.c.lastUsed = frame_;
    if (!e.c.surf) continue;
    int w = e.c.surf->w, h = e.c.surf->h;
    float x = map.PxX(n.world.x), y = map.PxY(n.world.y);
    float left = align == 2 ? x : align == 3 ? x - w : x - w / 2.0f;
    float top = align == 1 ? y : y - h / 2.0f;
    Item it;
    it.key = key;
    it.surf = e.c.surf;
    it.content = e.c.id;
    it.obj = n.obj;
    it.part = static_cast<uint8_t>(part);
    it.alpha = Byte(colour.a);
    it.src = {0, 0, w, h};
    it.dst = {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), w, h};
    if (ClipTo(it.src, it.dst, n.clip, map)) items_.push_back(it);
  }
}

// The line's points are on the canvas (world) itself, not under the object.
void Renderer::AddLine(const Node& n, const CanvasMap& map) {
  const LineRenderer& l = n.obj->Line();
  if (!l.enabled || l.points.size() < 2 || l.color.a <= 0.002f) return;
  std::vector<gfx::Pt> pts;
  float k = map.scale * unit_;
  float maxW = std::max(l.startWidth, l.endWidth) * k;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  uint32_t h = 0x9e3779b9u;
  for (const Vec3& p : l.points) {
    gfx::Pt q{map.PxX(p.x * unit_), map.PxY(p.y * unit_)};
    pts.push_back(q);
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    h = Mix32(h ^ static_cast<uint32_t>(std::lround(q.x * 4))) ^ Mix32(static_cast<uint32_t>(std::lround(q.y * 4)) + h);
  }
  float wStart = std::max(1.0f, l.startWidth * k), wEnd = std::max(1.0f, l.endWidth * k);
  maxW = std::max({maxW, wStart, wEnd});
  uint64_t shape = (uint64_t{h} << 32) ^ (uint64_t{Mix32(static_cast<uint32_t>(wStart * 16) * 31 + static_cast<uint32_t>(wEnd * 16))} << 8) ^
                   (uint64_t{Byte(l.color.r)} << 16 | uint64_t{Byte(l.color.g)} << 8 | Byte(l.color.b)) ^ pts.size();
  int ox = static_cast<int>(std::floor(x0 - maxW)), oy = static_cast<int>(std::floor(y0 - maxW));
  int w = static_cast<int>(std::ceil(x1 + maxW)) - ox, hh = static_cast<int>(std::ceil(y1 + maxW)) - oy;
  if (w < 1 || hh < 1 || w > 8192 || hh > 8192) return;
  auto& slot = lines_[n.obj];
  if (!slot) slot = std::make_unique<LineEntry>();
  LineEntry& e = *slot;
  if (e.shape != shape || !e.c.surf || e.x != ox || e.y != oy) {
    // Coverage of the thick polyline (round joints and ends), then colour.
    std::vector<float> cover(static_cast<size_t>(w) * hh, 0.0f);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
      float half = (wStart + (wEnd - wStart) * t) / 2;
      gfx::Pt a{pts[i].x - ox, pts[i].y - oy}, b{pts[i + 1].x - ox, pts[i + 1].y - oy};
      int bx0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - half - 1)), by0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - half - 1));
      int bx1 = std::min(w, static_cast<int>(std::max(a.x, b.x) + half + 2)), by1 = std::min(hh, static_cast<int>(std::max(a.y, b.y) + half + 2));
      for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x) {
          float c = std::clamp(half + 0.5f - gfx::SdSegment(x + 0.5f, y + 0.5f, a, b), 0.0f, 1.0f);
          float& dst = cover[static_cast<size_t>(y) * w + x];
          dst = std::max(dst, c);
        }
    }
    gfx::Raster r(w, hh);
    uint32_t rgb = (uint32_t{Byte(l.color.r)} << 16) | (uint32_t{Byte(l.color.g)} << 8) | Byte(l.color.b);
    for (size_t i = 0; i < cover.size(); ++i)
      if (cover[i] > 0) r.Pixels()[i] = (static_cast<uint32_t>(std::lround(cover[i] * 255)) << 24) | rgb;
    if (e.c.surf) SDL_FreeSurface(e.c.surf);
    e.c.surf = SurfaceFrom(r);
    e.c.id = nextContent_++;
    e.shape = shape, e.x = ox, e.y = oy;
  }
  e.c.lastUsed = frame_;
  if (!e.c.surf) return;
  Item it;
  it.key = KeyOf(n.obj, kLine);
  it.surf = e.c.surf;
  it.content = e.c.id;
  it.obj = n.obj;
  it.alpha = Byte(l.color.a);
  it.src = {0, 0, w, hh};
  it.dst = {ox, oy, w, hh};
  items_.push_back(it);
}

namespace {

// How an effect looks, by the style the scene gives it: bursts, fireworks
// that open into a coloured ball with short trails, fires that flicker
// upwards, and the rest twinkle.
enum class ParticleLook { Burst, Firework, Fire, Sparkle };

ParticleLook LookOf(const std::string& style) {
  if (style == "burst") return ParticleLook::Burst;
  if (style == "firework") return ParticleLook::Firework;
  if (style == "fire") return ParticleLook::Fire;
  return ParticleLook::Sparkle;
}

// Sizes in steps of two pixels, so a shrinking spark reuses a few cached pictures.
float Stepped(float px) { return std::max(2.0f, std::round(px / 2) * 2); }

float Unit01(uint32_t h) { return static_cast<float>(h & 0xffff) / 65536.0f; }

}  // namespace

// The effect's particles while it plays; each is a small cached picture.
void Renderer::AddParticles(const Node& n, const CanvasMap& map) {
  const ParticleEffect& p = n.obj->Particles();
  if (!p.IsPlaying() || !p.clock) return;
  float elapsed = static_cast<float>(p.clock->gameTime - p.startedAt);
  float t = std::clamp(elapsed / std::max(p.duration, 0.01f), 0.0f, 1.0f);
  // The effect's own scale: a world object's scale counts in world units, an
  // object on the canvas (a hundredth of a unit a pixel) is drawn in pixels.
  float k = std::fabs(n.scale.x) / unit_;
  if (k < 0.05f) k *= unit_;
  k = std::max(k, 0.2f);
  ParticleLook look = LookOf(p.style);
  int count = std::min(p.ParticleCount(), 120);
  // One particle: a picture of `px` canvas pixels at an offset from the object.
  auto put = [&](int slot, const char* picture, float dx, float dy, float px, Color c) {
    const Picture* pic = book_.Find(picture);
    if (!pic || c.a <= 0.01f) return;
    float size = Stepped(px * k);
    Node spark{n.obj, {n.world.x + dx * k, n.world.y + dy * k, n.world.z}, {size / pic->width, size / pic->width, 1}, n.index, n.order, false, n.clip};
    AddPicture(spark, static_cast<int>(kParticle + static_cast<uint64_t>(slot)), picture, c, 1.0f, map);
  };
  uint32_t play = static_cast<uint32_t>(p.plays) * 40503u;
  switch (look) {
    case ParticleLook::Burst: {
      static const Color kSparks[] = {{1, 0.84f, 0.25f, 1}, {1, 0.55f, 0.3f, 1}, {1, 0.4f, 0.5f, 1},
                                      {0.5f, 0.85f, 1, 1},  {0.6f, 1, 0.55f, 1},  {1, 1, 1, 1}};
      if (t < 0.35f) put(0, "particle-ring", 0, 0, 40 + 600 * t, {1, 1, 1, 0.7f * (1 - t / 0.35f)});
      for (int i = 0; i < count; ++i) {
        uint32_t h = Mix32(static_cast<uint32_t>(i) * 2654435761u + play);
        float angle = Unit01(h) * 2 * kPi;
        float speed = 220.0f + static_cast<float>((h >> 16) & 0xff) * 1.6f;
        float dist = speed * elapsed * (1.0f - 0.45f * t);
        Color c = kSparks[(h >> 24) % 6];
        c.a = 1.0f - t * t;
        put(1 + i, (h >> 20) % 3 == 0 ? "particle-star" : "particle", std::cos(angle) * dist,
            std::sin(angle) * dist - 160.0f * elapsed * elapsed, 28.0f - 16.0f * t, c);
      }
      break;
    }
    case ParticleLook::Firework: {
      // Two colours a shell; the ball opens fast, then drifts down and fades.
      static const Color kShells[] = {{1, 0.35f, 0.45f, 1}, {1, 0.8f, 0.25f, 1}, {0.45f, 0.8f, 1, 1},
                                      {0.6f, 1, 0.5f, 1},   {0.85f, 0.5f, 1, 1}, {1, 0.6f, 0.25f, 1}};
      uint32_t shell = Mix32(play + 7);
      Color a = kShells[shell % 6], b = kShells[(shell / 6 + 1 + shell % 6) % 6];
      float open = 1 - std::exp(-elapsed * 3.2f);
      for (int i = 0; i < count; ++i) {
        uint32_t h = Mix32(static_cast<uint32_t>(i) * 2246822519u + play);
        float angle = (static_cast<float>(i) + Unit01(h) * 0.5f) / static_cast<float>(std::max(count, 1)) * 2 * kPi;
        float reach = 300.0f + Unit01(h >> 8) * 60.0f;
        Color c = i % 2 ? a : b;
        float fade = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        for (int j = 0; j < 3; ++j) {  // the spark and two fading points of its trail
          float back = static_cast<float>(j) * 0.06f;
          float o = 1 - std::exp(-std::max(elapsed - back, 0.0f) * 3.2f);
          float drop = 60.0f * std::max(elapsed - back, 0.0f) * std::max(elapsed - back, 0.0f);
          Color cj = c;
          cj.a = fade * (j == 0 ? 1.0f : j == 1 ? 0.5f : 0.25f);
          if (j == 0 && t > 0.5f && (h >> 28) % 2 == static_cast<uint32_t>(elapsed * 12) % 2) cj.a *= 0.5f;  // twinkling at the end
          put(1 + i * 3 + j, "particle", std::cos(angle) * reach * o, std::sin(angle) * reach * o - drop, (j == 0 ? 22.0f : 14.0f) * (1 - 0.3f * open * t), cj);
        }
      }
      break;
    }
    case ParticleLook::Fire: {
      // Flames born at the base rise, sway and cool from yellow to red.
      float life = 0.7f;
      float fade = t > 0.85f ? (1 - t) / 0.15f : std::min(1.0f, elapsed * 4);
      for (int i = 0; i < count; ++i) {
        uint32_t h = Mix32(static_cast<uint32_t>(i) * 3266489917u + play);
        float age = std::fmod(elapsed + Unit01(h) * life, life) / life;  // 0 born, 1 gone
        float x0 = (Unit01(h >> 8) - 0.5f) * 70.0f;
        float sway = std::sin((elapsed + Unit01(h >> 4)) * 9.0f) * 8.0f * age;
        Color c{1, 0.95f - 0.6f * age, 0.35f - 0.3f * age, fade * (1 - age) * 0.85f};
        put(1 + i, "particle-flame", x0 * (1 - 0.6f * age) + sway, 170.0f * age, 64.0f * (1 - 0.55f * age), c);
      }
      break;
    }
    case ParticleLook::Sparkle: {
      // Stars around the object, each blinking on its own beat.
      for (int i = 0; i < count; ++i) {
        uint32_t h = Mix32(static_cast<uint32_t>(i) * 668265263u + play);
        float angle = Unit01(h) * 2 * kPi, rad = 30.0f + Unit01(h >> 8) * 110.0f;
        float beat = std::sin(kPi * std::fmod(elapsed * 1.6f + Unit01(h >> 4), 1.0f));
        Color c = (h >> 24) % 3 ? Color{1, 0.92f, 0.55f, 1} : Color{1, 1, 1, 1};
        c.a = beat * (1 - t * t);
        put(1 + i, "particle-star", std::cos(angle) * rad, std::sin(angle) * rad + 30.0f * elapsed, 16.0f + 20.0f * beat, c);
      }
      break;
    }
  }
}

void Renderer::BuildTargets(const CanvasMap& map) {
  targets_.clear();
  drawnRects_.clear();
  for (const Item& it : items_) drawnRects_[it.obj] = Union(drawnRects_[it.obj], it.dst);
  // What a button draws, its own parts and its active children's.
  std::function<SDL_Rect(const SceneObject*)> drawn = [&](const SceneObject* o) {
    SDL_Rect r{0, 0, 0, 0};
    if (auto it = drawnRects_.find(const_cast<SceneObject*>(o)); it != drawnRects_.end()) r = it->second;
    for (const SceneObject* c : o->Children())
      if (c->ActiveSelf()) r = Union(r, drawn(c));
    return r;
  };
  for (const Node& n : nodes_) {
    bool collider = n.obj->HasCollider(), button = n.obj->HasButton(), field = n.obj->HasInput();
    if (!collider && !button && !field) continue;
    InputTarget t;
    t.obj = n.obj;
    t.collider = collider;
    t.button = button;
    t.field = field;
    if (collider) {
      const Vec3& s = n.obj->Collider().size;
      float hw = std::fabs(s.x * n.scale.x) / 2, hh = std::fabs(s.y * n.scale.y) / 2;
      float cx = n.world.x, cy = n.world.y;
      if (n.obj->HasSprite())
        if (const Picture* pic = book_.Find(n.obj->Sprite().picture)) {  // the collider sits on what is drawn
          cx += (0.5f - pic->pivotX) * 2 * hw;
          cy += (0.5f - pic->pivotY) * 2 * hh;
        }
      t.rect = {cx - hw, cy - hh, cx + hw, cy + hh};
    } else {
      SDL_Rect r = drawn(n.obj);
      if (r.w > 0 && r.h > 0) {
        Vec3 a = map.ToCanvas(static_cast<float>(r.x), static_cast<float>(r.y + r.h));
        Vec3 b = map.ToCanvas(static_cast<float>(r.x + r.w), static_cast<float>(r.y));
        t.rect = {a.x, a.y, b.x, b.y};
      } else {  // nothing drawn yet: a finger-sized square around it
        t.drawn = false;
        t.rect = {n.world.x - 80, n.world.y - 80, n.world.x + 80, n.world.y + 80};
      }
    }
    targets_.push_back(t);
  }
}

void Renderer::AddCursor(const CanvasMap& map) {
  if (!cursor_ || !cursor_->ActiveInHierarchy()) return;
  for (const InputTarget& t : targets_) {
    if (t.obj != cursor_) continue;
    const Picture* pic = book_.Find("cursor");
    if (!pic) return;
    float pad = 14;
    float w = t.rect.x1 - t.rect.x0 + 2 * pad, h = t.rect.y1 - t.rect.y0 + 2 * pad;
    Node n{cursor_, {t.rect.CentreX(), t.rect.CentreY(), 0}, {w / pic->width, h / pic->height, 1}, 0, 0};
    AddPicture(n, kCursor, "cursor", {1, 1, 1, 1}, 1.0f, map);
    return;
  }
}

void Renderer::BuildItems(const CanvasMap& map) {
  items_.clear();
  for (const Node& n : nodes_) {
    SceneObject* o = n.obj;
    if (o->HasImage()) AddPicture(n, kImage, o->Image().picture, o->Image().color, o->Image().fill, map);
    if (o->HasSprite()) AddPicture(n, kSprite, o->Sprite().picture, o->Sprite().color, 1.0f, map);
    if (o->HasText() || o->HasInput()) AddText(n, map);
    if (o->HasLine()) AddLine(n, map);
    if (o->HasParticles()) AddParticles(n, map);
  }
}

void Renderer::EnsureBackdrop(SDL_Surface* target) {
  if (backdrop_ && backdrop_->w == target->w && backdrop_->h == target->h && backdrop_->format->format == target->format->format) return;
  if (backdrop_) SDL_FreeSurface(backdrop_);
  backdrop_ = nullptr;
  gfx::Raster r(target->w, target->h);
  DrawBackdrop(r);
  if (target->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The window's own format: one copy (the backdrop fills the screen).
    backdrop_ = SurfaceFrom(r);
  } else if (SDL_Surface* s = SurfaceFrom(r)) {
    backdrop_ = SDL_ConvertSurface(s, target->format, 0);
    SDL_FreeSurface(s);
  }
  if (backdrop_) SDL_SetSurfaceBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  invalidated_ = true;
}

void Renderer::FindDirty(SDL_Surface* target) {
  dirty_.clear();
  SDL_Rect screen{0, 0, target->w, target->h};
  bool full = invalidated_ || !partial_;
  if (!full) {
    std::unordered_map<uint64_t, size_t> before;
    before.reserve(prev_.size() * 2);
    for (size_t i = 0; i < prev_.size(); ++i) before[prev_[i].key] = i;
    std::vector<char> seen(prev_.size(), 0);
    std::vector<SDL_Rect> raw;
    // Items of both frames, by their place in the last one.
    std::vector<size_t> was, now;
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& it = items_[i];
      auto f = before.find(it.key);
      if (f == before.end()) {
        raw.push_back(it.dst);
        continue;
      }
      const Item& p = prev_[f->second];
      seen[f->second] = 1;
      was.push_back(f->second);
      now.push_back(i);
      if (p.content != it.content || p.alpha != it.alpha || !SameRect(p.dst, it.dst) || !SameRect(p.src, it.src)) {
        raw.push_back(p.dst);
        raw.push_back(it.dst);
      }
    }
    // Items that changed places in the drawing order: the most that kept
    // their order among themselves stay, the others are repainted where
    // they were and are (any two that swapped overlap only there).
    for (size_t k : OutOfOrder(was)) {
      raw.push_back(prev_[was[k]].dst);
      raw.push_back(items_[now[k]].dst);
    }
    for (size_t i = 0; i < prev_.size(); ++i)
      if (!seen[i]) raw.push_back(prev_[i].dst);
    // Clip to the screen, then merge rectangles that touch.
    for (SDL_Rect r : raw) {
      SDL_Rect c;
      if (SDL_IntersectRect(&r, &screen, &c)) dirty_.push_back(c);
    }
    // Until no two are within 4 pixels of each other (a rectangle that grew
    // is checked against the others again in the next pass).
    for (bool merged = true; merged && !full;) {
      merged = false;
      for (size_t i = 0; i < dirty_.size(); ++i)
        for (size_t j = i + 1; j < dirty_.size();) {
          if (!Near(dirty_[i], dirty_[j], 4)) {
            ++j;
            continue;
          }
          dirty_[i] = Union(dirty_[i], dirty_[j]);
          dirty_[j] = dirty_.back();
          dirty_.pop_back();
          merged = true;
        }
    }
    long long area = 0;
    for (const SDL_Rect& r : dirty_) area += static_cast<long long>(r.w) * r.h;
    if (area * 10 > static_cast<long long>(screen.w) * screen.h * 6) full = true;
  }
  if (full) {
    dirty_.assign(1, screen);
    stats_.full = true;
  }
  invalidated_ = false;
}

void Renderer::Paint(SDL_Surface* target, const SDL_Rect& r) {
  SDL_SetClipRect(target, &r);
  SDL_Rect s = r, d = r;
  if (backdrop_) SDL_BlitSurface(backdrop_, &s, target, &d);
  else SDL_FillRect(target, &r, SDL_MapRGB(target->format, 120, 200, 240));
  for (const Item& it : items_) {
    if (!Near(it.dst, r, 0) || it.dst.w <= 0 || it.dst.h <= 0) continue;
    if (BlendOver(it.surf, it.src, target, it.dst, r, it.alpha)) continue;
    Uint8 a = 255;
    SDL_GetSurfaceAlphaMod(it.surf, &a);
    if (a != it.alpha) SDL_SetSurfaceAlphaMod(it.surf, it.alpha);
    SDL_Rect src = it.src, dst = it.dst;
    SDL_BlitSurface(it.surf, &src, target, &dst);
  }
  SDL_SetClipRect(target, nullptr);
}

size_t Renderer::SurfaceBytes(const Cached& c) { return c.surf ? static_cast<size_t>(c.surf->pitch) * c.surf->h : 0; }

void Renderer::Evict() {
  // Pictures shown while they grow or shrink leave one size behind every
  // frame: over the budget, the ones used longest ago go first (never one
  // of this frame's).
  if (pictureBytes_ > pictureBudget_) {
    std::vector<std::pair<uint64_t, const std::string*>> byAge;
    for (auto& [k, c] : pictures_)
      if (c->lastUsed < frame_) byAge.push_back({c->lastUsed, &k});
    std::sort(byAge.begin(), byAge.end());
    std::vector<std::string> drop;
    size_t bytes = pictureBytes_;
    for (auto& [used, k] : byAge) {
      if (bytes <= pictureBudget_ * 3 / 4) break;
      bytes -= SurfaceBytes(*pictures_[*k]);
      drop.push_back(*k);
    }
    for (const std::string& k : drop) pictures_.erase(k);
    pictureBytes_ = bytes;
  }
  if (frame_ % 120 != 0) return;
  uint64_t old = frame_ > 240 ? frame_ - 240 : 0;
  std::erase_if(pictures_, [&](auto& kv) {
    if (kv.second->lastUsed >= old) return false;
    pictureBytes_ -= SurfaceBytes(*kv.second);
    return true;
  });
  std::erase_if(texts_, [&](auto& kv) { return kv.second->c.lastUsed < old; });
  std::erase_if(sizes_, [&](auto& kv) { return kv.second.used < old; });
  std::erase_if(lines_, [&](auto& kv) { return kv.second->c.lastUsed < old; });
}

const std::vector<SDL_Rect>& Renderer::Draw(const Scene& scene, SDL_Surface* target, const CanvasMap& map) {
  ++frame_;
  stats_ = {};
  dirty_.clear();
  if (!target) return dirty_;
  EnsureBackdrop(target);
  // Another surface (or the same one resized) holds none of the last frame.
  if (target != lastTarget_ || target->w != lastW_ || target->h != lastH_) invalidated_ = true;
  lastTarget_ = target, lastW_ = target->w, lastH_ = target->h;
  Walk(scene);
  BuildItems(map);
  BuildTargets(map);
  AddCursor(map);
  FindDirty(target);
  for (const SDL_Rect& r : dirty_) Paint(target, r);
  stats_.items = static_cast<int>(items_.size());
  stats_.dirtyRects = static_cast<int>(dirty_.size());
  for (const SDL_Rect& r : dirty_) stats_.dirtyPixels += static_cast<long long>(r.w) * r.h;
  prev_.swap(items_);
  // Items now live in prev_; the targets and cursor were built from them.
  Evict();
  return dirty_;
}

}  // namespace lr
