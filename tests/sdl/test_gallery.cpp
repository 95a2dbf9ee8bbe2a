// Every screen state of the gallery (app/Galeri.cpp), in both editions,
// drawn by the window's renderer and checked as a demanding player would:
// everything drawn lies inside the canvas, every text with a box fits it,
// no two controls in front overlap, every button says what it does (a
// caption or an icon), and board letters and button captions stand out
// from what lies under them (contrast at least 4.5:1 on the drawn pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "look/Look.h"
#include "app/Galeri.h"
#include "app/Oyun.h"
#include "engine/Scene.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"

namespace lr {
namespace {

constexpr int kW = 540, kH = 960;

struct Frame {
  std::vector<uint32_t> px;
  std::vector<DrawnPart> drawn;
  std::vector<InputTarget> targets;
};

Frame DrawScene(Scene& scene, Fonts& fonts) {
  Renderer r(look::Book(), fonts);
  r.SetWorldUnit(100);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  Frame f;
  if (!s) return f;
  r.Draw(scene, s, CanvasMap::Fit(kW, kH));
  f.px.resize(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      f.px[static_cast<size_t>(y) * kW + x] = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
  SDL_FreeSurface(s);
  f.drawn = r.Drawn();
  f.targets = r.Targets();
  return f;
}

bool Under(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

double Luminance(uint32_t p) {
  auto ch = [](uint32_t v) {
    double c = static_cast<double>(v & 0xff) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * ch(p >> 16) + 0.7152 * ch(p >> 8) + 0.0722 * ch(p);
}

std::string Where(const std::string& edition, const std::string& state, const SceneObject* o) {
  return edition + " " + state + ": " + (o ? o->Name() : std::string("?"));
}

// Pictures that are plain shapes: a button drawing one needs a caption.
bool PlainShape(const std::string& picture) {
  for (const char* p : {"button", "panel", "chip", "balloon", "night"})
    if (picture.rfind(p, 0) == 0) return true;
  return picture.empty();
}

// Icons whose meaning a new player cannot take for granted: a button drawing
// one carries a caption too (the cross, the question mark, the arrows and
// the play triangle say what they do by themselves).
bool NeedsCaption(const std::string& picture) {
  for (const char* p : {"icon-list", "icon-home", "icon-restart", "icon-fast", "icon-sound", "icon-birds", "icon-night",
                        "icon-trophy", "icon-bell", "icon-share", "icon-coins", "icon-letter", "icon-star"})
    if (picture == p) return true;
  return false;
}

// A hidden button that support staff press sixteen times (never shown).
bool DeliberatelyHidden(const SceneObject* o) { return o->Name() == "goHileBtn"; }

void CheckState(const std::string& edition, const GaleriDurumu& d, Fonts& fonts) {
  std::string hata;
  std::unique_ptr<OyunOturumu> s = GaleriOturumu(edition, hata);
  ASSERT_TRUE(s) << hata;
  ASSERT_TRUE(d.hazirla(*s, hata)) << edition << " " << d.ad << ": " << hata;
  Scene& scene = s->Backend().GetScene();
  Frame f = DrawScene(scene, fonts);
  ASSERT_FALSE(f.px.empty());
  const CanvasMap map = CanvasMap::Fit(kW, kH);
  const int tol = 2;

  // 1. Inside the canvas; texts inside their boxes.
  for (const DrawnPart& p : f.drawn) {
    if (p.particle || p.cursor) continue;
    const SDL_Rect& r = p.rect;
    EXPECT_TRUE(r.x >= -tol && r.y >= -tol && r.x + r.w <= kW + tol && r.y + r.h <= kH + tol)
        << Where(edition, d.ad, p.obj) << " drawn at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " outside the canvas";
    if (!p.text || !p.obj->HasText()) continue;
    const TextLabel& t = p.obj->Text();
    if (t.boxW <= 0 || t.boxH <= 0) continue;
    Vec3 w = p.obj->WorldPosition(), k = p.obj->LossyScale();
    float bw = t.boxW * std::fabs(k.x) * 100 * map.scale, bh = t.boxH * std::fabs(k.y) * 100 * map.scale;
    float x = map.PxX(w.x * 100), y = map.PxY(w.y * 100);
    float left = t.align == 2 ? x : t.align == 3 ? x - bw : x - bw / 2;
    float top = t.align == 1 ? y : y - bh / 2;
    EXPECT_TRUE(r.x >= left - tol && r.y >= top - tol && r.x + r.w <= left + bw + tol && r.y + r.h <= top + bh + tol)
        << Where(edition, d.ad, p.obj) << " \"" << t.text << "\" (" << r.w << "x" << r.h << ") runs out of its box ("
        << bw << "x" << bh << ")";
  }

  // 2. The controls in front: those drawn after the last picture covering
  // the whole canvas (a panel's dimmed screen; the night curtain takes no
  // touches and dims everything, so it does not count).
  int blocker = -1;
  for (size_t i = 0; i < f.drawn.size(); ++i) {
    const DrawnPart& p = f.drawn[i];
    if (p.text || p.particle || p.obj->Name() == "goGecePerde") continue;
    if (p.rect.x <= 0 && p.rect.y <= 0 && p.rect.x + p.rect.w >= kW && p.rect.y + p.rect.h >= kH) blocker = static_cast<int>(i);
  }
  std::map<const SceneObject*, int> lastDrawn;
  for (size_t i = 0; i < f.drawn.size(); ++i)
    for (const SceneObject* o = f.drawn[i].obj; o; o = o->Parent()) lastDrawn[o] = static_cast<int>(i);
  std::vector<const InputTarget*> front;
  for (const InputTarget& t : f.targets) {
    if (!t.button || DeliberatelyHidden(t.obj)) continue;
    auto it = lastDrawn.find(t.obj);
    if (it == lastDrawn.end()) {
      ADD_FAILURE() << Where(edition, d.ad, t.obj) << ": a visible button that draws nothing";
      continue;
    }
    if (it->second > blocker) front.push_back(&t);
  }
  // 3. Every button in front says what it does.
  for (const InputTarget* t : front) {
    SceneObject* o = t->obj;
    std::string own = o->HasImage() ? o->Image().picture : o->HasSprite() ? o->Sprite().picture : "";
    bool caption = false, icon = !PlainShape(own);
    for (const DrawnPart& p : f.drawn) {
      if (!Under(p.obj, o)) continue;
      if (p.text) caption = true;
      if (!p.text && p.obj != o && !PlainShape(p.obj->HasImage() ? p.obj->Image().picture : p.obj->HasSprite() ? p.obj->Sprite().picture : ""))
        icon = true;
    }
    // A card that is also pressed (the pop-up's background) holds captions.
    EXPECT_TRUE(caption || icon) << Where(edition, d.ad, o) << ": a button with neither a caption nor an icon";
    EXPECT_TRUE(caption || !NeedsCaption(own)) << Where(edition, d.ad, o) << ": the icon " << own << " without a caption";
  }
  // 4. No two controls in front overlap (a control inside another, such as
  // a pop-up's buttons on its card, is not an overlap).
  for (size_t i = 0; i < front.size(); ++i)
    for (size_t j = i + 1; j < front.size(); ++j) {
      const InputTarget& a = *front[i];
      const InputTarget& b = *front[j];
      if (Under(a.obj, b.obj) || Under(b.obj, a.obj)) continue;
      float ix = std::min(a.rect.x1, b.rect.x1) - std::max(a.rect.x0, b.rect.x0);
      float iy = std::min(a.rect.y1, b.rect.y1) - std::max(a.rect.y0, b.rect.y0);
      EXPECT_FALSE(ix > 4 && iy > 4) << edition << " " << d.ad << ": " << a.obj->Name() << " and " << b.obj->Name() << " overlap";
    }

  // 4b. No text in front touches a control it does not belong to (a count
  // touching the button under it, a note over a neighbouring button): a gap
  // of at least 4 pixels. Captions placed beside their own button (the rank
  // name under the rank picture, the level under Play, the word being traced
  // where the topic stands) belong to it. Board letters count too: no
  // balloon lies over the board the player traces.
  static const std::map<std::string, std::string> kBeside = {{"seviyeMenuTx", "seviyeResimMenu"},
                                                             {"bolumMenuTx", "goPlayButon"},
                                                             {"cevap", "txKonuButon"}};
  for (size_t i = 0; i < f.drawn.size(); ++i) {
    const DrawnPart& p = f.drawn[i];
    if (!p.text || static_cast<int>(i) < blocker || !p.obj->HasText() || p.obj->Text().text.empty()) continue;
    auto beside = kBeside.find(p.obj->Name());
    for (const InputTarget* t : front) {
      if (Under(p.obj, t->obj) || (beside != kBeside.end() && beside->second == t->obj->Name())) continue;
      const CanvasRect& r = t->rect;  // canvas units, y up: to pixels
      float x0 = map.PxX(r.x0), x1 = map.PxX(r.x1), y0 = std::min(map.PxY(r.y0), map.PxY(r.y1)),
            y1 = std::max(map.PxY(r.y0), map.PxY(r.y1));
      float ix = std::min(x1, static_cast<float>(p.rect.x + p.rect.w)) - std::max(x0, static_cast<float>(p.rect.x));
      float iy = std::min(y1, static_cast<float>(p.rect.y + p.rect.h)) - std::max(y0, static_cast<float>(p.rect.y));
      EXPECT_FALSE(ix > -4 && iy > -4) << Where(edition, d.ad, p.obj) << " \"" << p.obj->Text().text << "\" touches "
                                       << t->obj->Name() << " (text at " << p.rect.x << "," << p.rect.y << " " << p.rect.w
                                       << "x" << p.rect.h << ", control " << x0 << "," << y0 << " to " << x1 << "," << y1
                                       << " pixels)";
    }
  }

  // 4c. A speech balloon covers no text drawn before it (the gauge's caption
  // under the hint's balloon, a count under an envelope's balloon).
  for (size_t i = 0; i < f.drawn.size(); ++i) {
    const DrawnPart& b = f.drawn[i];
    const std::string& bn = b.obj->Name();
    if (b.text || (bn != "balon" && bn != "goExtraBalon" && bn != "goYardimBalon")) continue;
    for (size_t j = 0; j < i; ++j) {
      const DrawnPart& p = f.drawn[j];
      if (!p.text || !p.obj->HasText() || p.obj->Text().text.empty() || Under(p.obj, b.obj)) continue;
      int ix = std::min(b.rect.x + b.rect.w, p.rect.x + p.rect.w) - std::max(b.rect.x, p.rect.x);
      int iy = std::min(b.rect.y + b.rect.h, p.rect.y + p.rect.h) - std::max(b.rect.y, p.rect.y);
      EXPECT_FALSE(ix > 2 && iy > 2) << Where(edition, d.ad, p.obj) << " \"" << p.obj->Text().text << "\" lies under "
                                     << bn;
    }
  }

  // 5. Contrast of board letters and button captions with what is under
  // them: the same frame drawn without any text is the background.
  std::vector<std::pair<SceneObject*, Color>> saved;
  for (const auto& o : scene.Objects())
    if (o->HasText()) saved.push_back({o.get(), o->Text().color}), o->Text().color.a = 0;
  Frame bg = DrawScene(scene, fonts);
  for (auto& [o, c] : saved) o->Text().color = c;
  for (size_t i = 0; i < f.drawn.size(); ++i) {
    const DrawnPart& p = f.drawn[i];
    if (!p.text || !p.obj->HasText() || static_cast<int>(i) < blocker) continue;
    SceneObject* parent = p.obj->Parent();
    bool letter = p.obj->Name() == "harf";
    bool caption = parent && parent->HasButton() && parent->HasImage() && parent->Image().picture.rfind("button", 0) == 0;
    if (!letter && !caption) continue;
    std::vector<double> glyph, under;
    for (int y = std::max(0, p.rect.y); y < std::min(kH, p.rect.y + p.rect.h); ++y)
      for (int x = std::max(0, p.rect.x); x < std::min(kW, p.rect.x + p.rect.w); ++x) {
        size_t k = static_cast<size_t>(y) * kW + x;
        uint32_t a = f.px[k], b = bg.px[k];
        int diff = 0;
        for (int sh : {0, 8, 16}) diff = std::max(diff, std::abs(static_cast<int>((a >> sh) & 0xff) - static_cast<int>((b >> sh) & 0xff)));
        (diff > 24 ? glyph : under).push_back(Luminance(diff > 24 ? a : b));
      }
    if (glyph.size() < 12 || under.empty()) continue;
    std::sort(glyph.begin(), glyph.end());
    std::sort(under.begin(), under.end());
    double back = under[under.size() / 2];
    // The glyph's strongest tenth: its fill or its outline, whichever stands out.
    double dark = glyph[glyph.size() / 10], light = glyph[glyph.size() * 9 / 10];
    double ratio = std::max((std::max(back, dark) + 0.05) / (std::min(back, dark) + 0.05),
                            (std::max(back, light) + 0.05) / (std::min(back, light) + 0.05));
    EXPECT_GE(ratio, 4.5) << Where(edition, d.ad, p.obj) << " \"" << p.obj->Text().text << "\": contrast " << ratio << " back " << back << " dark " << dark << " light " << light << " n " << glyph.size() << "/" << under.size();
  }
  s->Backend().Eng().Quit();
}

struct Gallery : ::testing::TestWithParam<std::string> {};

TEST_P(Gallery, EveryScreenFitsReadsAndSaysWhatItDoes) {
  Fonts fonts;
  ASSERT_TRUE(fonts.Open()) << fonts.Error();
  std::vector<GaleriDurumu> states = GaleriDurumlari(GetParam());
  std::set<std::string> names;
  for (const GaleriDurumu& d : states) names.insert(d.ad);
  // The states the gallery must show (every screen a player can reach).
  for (const char* must : {"menu", "popup-0", "popup-1", "popup-2", "popup-3", "balloon-topic", "balloon-hint", "board-3x4",
                           "board-7x8", "garden", "envelope-closed", "envelope-open", "rank", "account-save", "leaderboard",
                           "consent", "message", "correction", "rate-us", "share", "video"})
    EXPECT_TRUE(names.count(must)) << must;
  for (const GaleriDurumu& d : states) {
    SCOPED_TRACE(d.ad);
    CheckState(GetParam(), d, fonts);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, Gallery, ::testing::Values("ENG", "TUR"));

}  // namespace
}  // namespace lr
