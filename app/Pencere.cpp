#include "app/Pencere.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/Oyun.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "extras/DilKod.h"
#include "progress/GeriTus.h"

#include "backends/sdl/Desktop.h"
#include "backends/sdl/SdlWindow.h"
#include "look/Look.h"

namespace lr {

void OyunGorunusuVer(WindowOptions& o) {
  o.pictures = &look::Book();
  o.sounds = &look::Sounds();
}

bool PencereVar() {
  return true;
}


void PencereYazilariniCevir(Scene& scene, const std::string& edition) {
  // The captions carry both languages in the scene (DilKod, see
  // scene/look.py); this shows the edition's one on every one of them.
  for (auto& b : scene.Behaviours())
    if (auto* d = dynamic_cast<DilKod*>(b.get()); d && d->gameObject && d->gameObject->HasText())
      d->gameObject->Text().Set(edition == "TUR" ? d->s[0] : d->s[1]);
}

bool PencereSecenegiOku(int argc, char** argv, int& i, PencereAyarlari& ayar, std::string& hata) {
  std::string a = argv[i];
  auto deger = [&]() -> const char* {
    if (i + 1 >= argc) {
      hata = a + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  if (a == "--window") {
    const char* v = deger();
    if (!v) return true;
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
      hata = std::string("--window needs a size like 540x960, not ") + v;
      return true;
    }
    ayar.genislik = w, ayar.yukseklik = h;
    return true;
  }
  if (a == "--fullscreen") {
    ayar.tamEkran = true;
    return true;
  }
  if (a == "--screenshot") {
    const char* v = deger();
    if (v && !*v) hata = "--screenshot needs a file name";
    if (v) ayar.ekranGoruntusu = v;
    return true;
  }
  if (a == "--offscreen") {
    ayar.ekransiz = true;
    return true;
  }
  return false;
}

int Pencerede(OyunOturumu& oturum, const PencereAyarlari& ayar, long long kareSayisi,
              const std::function<void()>& herKare) {
  Engine& eng = oturum.Backend().Eng();
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool x11 = display && *display, wl = wayland && *wayland;
  const bool ekransiz = ayar.ekransiz;
  if (ekransiz) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  } else {
    // Without a display SDL would quietly draw offscreen, a window nobody
    // sees that runs for ever; that is only ever asked for with --offscreen.
    if (!x11 && !wl) {
      std::fprintf(stderr,
                   "letterrain: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "--headless runs without a window, --offscreen draws without a display\n");
      return 1;
    }
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, wl && x11 ? "wayland,x11" : wl ? "wayland" : "x11");
  }

  WindowOptions o;
  OyunGorunusuVer(o);
  o.width = ayar.genislik;
  o.height = ayar.yukseklik;
  o.fullscreen = ayar.tamEkran;
  o.title = oturum.Ayarlar().edition == "TUR" ? "Harf Yağmuru" : "Letter Rain";
  o.screenshot = ayar.ekranGoruntusu;
  o.frames = kareSayisi >= 0 ? kareSayisi : (ayar.ekranGoruntusu.empty() ? -1 : 120);
  o.fixedFrameTime = !ayar.ekranGoruntusu.empty();
  o.hidden = ekransiz;
  o.worldUnit = 100;  // the scene counts the world in units of 100 design pixels
  // The font the installed data names (fonts.txt: the first of its files found).
  if (auto liste = files::ReadAll(files::Join(oturum.Kok().veriKoku, "fonts.txt"))) {
    for (size_t at = 0, end; at < liste->size(); at = end + 1) {
      end = liste->find('\n', at);
      if (end == std::string::npos) end = liste->size();
      const std::string l = liste->substr(at, end - at);
      if (!l.empty() && l[0] != '#' && files::Exists(l)) {
        o.fontFile = l;
        break;
      }
    }
  }
  // A card over a dimmed screen takes every touch: nothing under it is pressed.
  o.allowTarget = [&eng](const SceneObject* t) { return DokunulabilirMi(eng.GetScene(), t); };
  o.onBack = [&eng] {
    for (auto& b : eng.GetScene().Behaviours())
      if (b->HasOp("GeriTus")) {
        b->CallOp("GeriTus");
        return;
      }
    eng.RequestQuit();
  };
  return RunWindow(eng, o, herKare);
}

void PencereMasaustu(OyunAyarlari& ayar) {
  static SdlLinks links;
  static SdlClipboard clipboard;
  ayar.links = &links;
  ayar.clipboard = &clipboard;
}

}  // namespace lr
