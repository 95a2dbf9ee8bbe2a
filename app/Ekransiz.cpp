#include "app/Ekransiz.h"

#include <vector>

#include "app/Oyun.h"
#include "engine/Engine.h"
#include "engine/TextInput.h"
#include "progress/GeriTus.h"

#include "engine/Input.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "look/Look.h"

namespace lr {

void GeriTusu(OyunOturumu& oturum) {
  Engine& eng = oturum.Backend().Eng();
  for (auto& b : eng.GetScene().Behaviours())
    if (b->HasOp("GeriTus")) {
      b->CallOp("GeriTus");
      return;
    }
  eng.RequestQuit();
}


namespace {
// Scripts see the scene at the window size of the window tests.
constexpr int kW = 540, kH = 960;

// The scene drawn offscreen: what a window of w x h would show, and the
// targets its pointer and keyboard would find.
struct Cizim {
  Fonts fonts;
  bool fontsOk = false;
  std::unique_ptr<Renderer> renderer;
  SDL_Surface* surface = nullptr;
  CanvasMap map;
  Cizim(int w, int h) : map(CanvasMap::Fit(w, h)) {
    fontsOk = fonts.Open();
    if (!fontsOk) return;
    renderer = std::make_unique<Renderer>(look::Book(), fonts);
    renderer->SetWorldUnit(100);  // as the game's window (app/Pencere.cpp)
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  ~Cizim() {
    renderer.reset();
    if (surface) SDL_FreeSurface(surface);
  }
  bool Ok() const { return fontsOk && renderer && surface; }
  void Ciz(Scene& scene, SceneObject* odak = nullptr, SceneObject* imlec = nullptr) {
    if (!Ok()) return;
    renderer->SetFocus(odak);
    renderer->SetCursor(imlec);
    renderer->Draw(scene, surface, map);
  }
};
}  // namespace

struct BetikKlavyesi::Ic {
  OyunOturumu& oturum;
  Cizim cizim{kW, kH};
  std::vector<InputTarget> bos;
  InputRouter router;
  explicit Ic(OyunOturumu& o)
      : oturum(o), router(o.Backend().Eng(), [this]() -> const std::vector<InputTarget>& {
          return cizim.Ok() ? cizim.renderer->Targets() : bos;
        }) {
    router.SetBack([this] { GeriTusu(oturum); });
    // As in the window: a card over the screen takes every touch.
    router.SetFilter([this](const SceneObject* t) { return DokunulabilirMi(oturum.Backend().GetScene(), t); });
  }
  // The targets as the window would have them now.
  void Yenile() { cizim.Ciz(oturum.Backend().GetScene(), router.Focused(), router.Cursor()); }
  // Where the window shows `o` now (its target's middle).
  bool Yeri(const SceneObject* o, Vec3& p) {
    Yenile();
    if (!cizim.Ok()) return false;
    for (const InputTarget& t : cizim.renderer->Targets())
      if (t.obj == o) {
        p = {t.rect.CentreX(), t.rect.CentreY(), 0};
        return true;
      }
    return false;
  }
  Vec3 parmak{};
};

BetikKlavyesi::BetikKlavyesi(OyunOturumu& oturum) : ic_(std::make_unique<Ic>(oturum)) {}
BetikKlavyesi::~BetikKlavyesi() = default;

SceneObject* BetikKlavyesi::Odak() const { return ic_->router.Focused(); }

bool BetikKlavyesi::Tus(const std::string& ad, std::string* hata) {
  using K = InputRouter::Key;
  static const std::pair<const char*, K> kTuslar[] = {
      {"Escape", K::Back}, {"Enter", K::Enter}, {"Tab", K::Tab},   {"Backspace", K::Backspace}, {"Space", K::Action},
      {"Up", K::Up},       {"Down", K::Down},   {"Left", K::Left}, {"Right", K::Right},
  };
  for (const auto& [isim, k] : kTuslar) {
    if (ad != isim) continue;
    // The scene may have changed since the last drawing, so the targets are made anew before the
    // key goes down. Otherwise Tab or an arrow could go by a screen that is gone.
    ic_->Yenile();
    ic_->router.KeyDown(k);
    ic_->router.KeyUp(k);
    return true;
  }
  if (hata) *hata = "unknown key (Escape, Enter, Tab, Backspace, Space, Up, Down, Left, Right)";
  return false;
}

bool BetikKlavyesi::Bas(const SceneObject* o) {
  if (!ic_->Yeri(o, ic_->parmak)) return false;
  ic_->router.PointerDown(ic_->parmak);
  return true;
}

bool BetikKlavyesi::Gir(const SceneObject* o) {
  if (!ic_->Yeri(o, ic_->parmak)) return false;
  ic_->router.PointerMove(ic_->parmak);
  return true;
}

void BetikKlavyesi::Birak() {
  ic_->Yenile();
  ic_->router.PointerUp(ic_->parmak);
}

bool BetikKlavyesi::Yaz(const std::string& alan, const std::string& metin, std::string* hata) {
  SceneObject* f = nullptr;
  // Of several shown fields with this name the last one found is taken.
  for (SceneObject* o : ic_->oturum.Backend().GetScene().FindAll(alan))
    if (o->HasInput() && o->ActiveInHierarchy()) f = o;
  if (!f) {
    if (hata) *hata = "no input field of that name is shown";
    return false;
  }
  // TypeText is given no field, so the focus has to be set first. It stays there for later keys.
  ic_->router.Focus(f);
  ic_->router.TypeText(metin);
  return true;
}

bool SahneResmiYaz(OyunOturumu& oturum, const std::string& dosya, int w, int h, std::string* hata) {
  Cizim c(w > 0 ? w : kW, h > 0 ? h : kH);
  if (!c.Ok()) {
    if (hata) *hata = c.fontsOk ? std::string("cannot make a picture: ") + SDL_GetError() : c.fonts.Error();
    return false;
  }
  c.Ciz(oturum.Backend().GetScene());
  std::vector<uint32_t> px(static_cast<size_t>(c.surface->w) * c.surface->h);
  for (int y = 0; y < c.surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c.surface->pixels) + static_cast<size_t>(y) * c.surface->pitch);
    for (int x = 0; x < c.surface->w; ++x) px[static_cast<size_t>(y) * c.surface->w + x] = row[x] | 0xff000000u;
  }
  return WritePng(dosya, px.data(), c.surface->w, c.surface->h, hata);
}


}  // namespace lr
