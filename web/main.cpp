// The web edition's entry: the game session on the SDL2 window backend in a
// page's canvas, one frame each time the browser draws (requestAnimationFrame).
// The page (web/index.html) loads the content and the data folder before this
// runs, sizes the canvas and reads the game through the lr_* functions below
// (window.letterrain); none of them changes the game.
#include <emscripten.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Ayarlar.h"
#include "app/Oyun.h"
#include "app/Pencere.h"
#include "core/OyunYK.h"
#include "core/SozlukOzeti.h"
#include "common/JsonText.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/TextInput.h"
#include "backends/sdl/SdlWindow.h"
#include "progress/GeriTus.h"
#include "backends/web/Browser.h"

namespace {

struct WebGame {
  std::unique_ptr<lr::OyunOturumu> session;
  std::unique_ptr<lr::SdlWindow> window;
  lr::BrowserLinks links;
  double lastFrameMs = 0;
  std::vector<double> frameMs;  // main-thread milliseconds of each frame since the page last asked
  // What each frame drew since the page last asked (window.letterrain.frameStats).
  struct FrameRecord {
    double ms;
    long long pixels;
    bool full;
    int pictures, texts;
  };
  std::vector<FrameRecord> frames;
  bool announcedReady = false;
  std::string reply;  // the last answer handed to the page
};

WebGame* gGame = nullptr;

extern "C" int lr_ready();

void Frame() {
  double t0 = emscripten_get_now();
  bool more = gGame->window->Step();
  gGame->lastFrameMs = emscripten_get_now() - t0;
  if (gGame->frameMs.size() < 100000) gGame->frameMs.push_back(gGame->lastFrameMs);
  if (gGame->frames.size() < 100000) {
    const lr::FrameStats& st = gGame->window->Draws().Stats();
    gGame->frames.push_back({gGame->lastFrameMs, st.dirtyPixels, st.full, st.pictureRenders, st.textRenders});
  }
  if (!gGame->announcedReady) {
    // The page marks the first frame and the menu's readiness (Performance API).
    gGame->announcedReady = lr_ready() != 0;
    EM_ASM({ if (Module.lrFrame) Module.lrFrame($0); }, gGame->announcedReady ? 1 : 0);
  }
  if (!more) {
    emscripten_cancel_main_loop();
    gGame->session->Backend().Eng().Quit();
    EM_ASM({ if (Module.lrStopped) Module.lrStopped(); });
  }
}

// A rectangle in window pixels as "x,y,w,h" ("" when there is none).
const char* RectOf(const lr::SceneObject* o) {
  gGame->reply.clear();
  if (!o || !o->ActiveInHierarchy()) return "";
  const lr::CanvasMap& map = gGame->window->Map();
  const auto& targets = gGame->window->Draws().Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->obj != o) continue;
    float x0 = map.PxX(it->rect.x0), x1 = map.PxX(it->rect.x1);
    float y0 = map.PxY(it->rect.y1), y1 = map.PxY(it->rect.y0);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f,%.1f,%.1f", x0, y0, x1 - x0, y1 - y0);
    gGame->reply = buf;
    break;
  }
  return gGame->reply.c_str();
}

// The menu's save buttons, which only the web edition shows: the save file
// goes to a file of the player's (the page offers it as a download) and
// comes back from one the player picks (the page reads it and hands it to
// lr_save_import).
void SaveButtons(lr::OyunYK& o, lr::Scene& scene) {
  o.BindOp("KayitIndirButon", [&o] {
    o.VeriYaz();  // the file holds the latest progress
    const std::string yol = o.veriDosya();
    auto bytes = yol.empty() ? std::nullopt : lr::files::ReadAll(yol);
    if (!bytes) {
      o.UstBalon(6, o.sDil == "TUR" ? "Henüz kayıtlı oyun yok." : "No saved game yet.");
      return;
    }
    const std::string name = yol.substr(yol.find_last_of('/') + 1);
    EM_ASM({ if (Module.lrSaveExport) Module.lrSaveExport(HEAPU8.slice($0, $0 + $1), UTF8ToString($2)); },
           bytes->data(), bytes->size(), name.c_str());
  });
  o.BindOp("KayitYukleButon", [] { EM_ASM({ if (Module.lrSaveImportPick) Module.lrSaveImportPick(); }); });
  for (const char* name : {"btnKayitIndir", "btnKayitYukle"})
    if (lr::SceneObject* b = scene.Find(name)) b->SetActive(true);
}

// Quitting on the web: the page has no window of its own to close, and a
// game that stopped would leave a canvas that draws nothing. The menu's X is
// not shown (a page is left with the browser's back, or closed with its
// tab), and "yes" to the back key's quit question saves and hands over to
// the page, which goes back past the game (web/app.js, lrLeave) while the
// game stays at the menu for when the player comes back.
void WebQuit(lr::OyunYK& o, lr::Scene& scene) {
  auto leave = [&o] {
    o.VeriYaz();
    EM_ASM({ if (Module.lrLeave) Module.lrLeave(); });
  };
  o.BindOp("KapatButon", leave);
  if (lr::GeriTusKod* g = scene.FindBehaviour<lr::GeriTusKod>()) {
    g->BindOp("CikisEvet", [g, leave] {
      g->panelCikis->Hide();
      leave();
    });
  }
  if (lr::SceneObject* x = scene.Find("btnKapat")) x->SetActive(false);
}

// The shown input field of that name, or null.
lr::SceneObject* FieldNamed(const char* name) {
  if (!gGame || !name) return nullptr;
  const auto& targets = gGame->window->Draws().Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->field && it->obj && it->obj->Name() == name && it->obj->ActiveInHierarchy() && it->obj->HasInput())
      return it->obj;
  return nullptr;
}

}  // namespace

extern "C" {

// A save file the player picked: "" when the game took it, else the
// player's message why not (shown in the game as well).
EMSCRIPTEN_KEEPALIVE const char* lr_save_import(const char* bytes, int size) {
  if (!gGame || !bytes || size < 0) return "";
  gGame->reply = gGame->session->Oyun().KayitIceAl(std::string_view(bytes, static_cast<size_t>(size)));
  return gGame->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lr_state() {
  if (!gGame) return "{}";
  gGame->reply = gGame->session->DurumSatiri();
  return gGame->reply.c_str();
}

// The dictionary arrives after the menu is playable (web/app.js sends the
// files Play needs first and puts an empty compact dictionary in its place
// until then): the file at `path`, in the compact form, becomes the game's
// dictionary. 1 when it did; else the game keeps the one it has and the
// page's console says why.
EMSCRIPTEN_KEEPALIVE int lr_dictionary_arrived(const char* path) {
  if (!gGame || !path) return 0;
  auto bytes = lr::files::ReadAll(path);
  std::string text = bytes ? std::move(*bytes) : std::string();
  size_t words = 0;
  const std::string err = bytes ? lr::sozluk_ozeti::Denetle(text, &words) : "it could not be read";
  if (!err.empty()) {
    lr::Log(std::string("the dictionary ") + path + " was not taken: " + err);
    return 0;
  }
  lr::OyunYK& o = gGame->session->Oyun();
  o.sozluk = lr::Sozluk();
  o.sozluk.ozet = std::move(text);
  o.sozluk.ozetKelimeSayisi = words;
  o.SozlukYenilendi();
  return 1;
}

EMSCRIPTEN_KEEPALIVE int lr_ready() {
  return gGame && gGame->session->Ok() && !gGame->session->Oyun().goYukleniyor->ActiveInHierarchy() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* lr_box_rect(int n) {
  if (!gGame || n < 0 || n >= 63) return "";
  return RectOf(gGame->session->Oyun().kutu[static_cast<size_t>(n)]);
}

// The topmost drawn object of that name (the renderer lists its targets
// back to front).
EMSCRIPTEN_KEEPALIVE const char* lr_rect(const char* name) {
  if (!gGame || !name) return "";
  const auto& targets = gGame->window->Draws().Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->obj && it->obj->Name() == name && it->obj->ActiveInHierarchy()) return RectOf(it->obj);
  return "";
}

// The text the object of that name shows ("" when it is hidden or has none).
EMSCRIPTEN_KEEPALIVE const char* lr_text(const char* name) {
  if (!gGame || !name) return "";
  gGame->reply.clear();
  const lr::SceneObject* o = gGame->session->Backend().Eng().GetScene().Find(name);
  if (o && o->ActiveInHierarchy() && o->HasText()) gGame->reply = const_cast<lr::SceneObject*>(o)->Text().text;
  return gGame->reply.c_str();
}

// The names of the objects a touch can land on, topmost first, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* lr_targets() {
  if (!gGame) return "[]";
  std::string s = "[";
  const auto& targets = gGame->window->Draws().Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (!it->obj || !it->obj->ActiveInHierarchy()) continue;
    if (s.size() > 1) s += ',';
    lr::json::AppendQuoted(s, it->obj->Name());
  }
  gGame->reply = s + "]";
  return gGame->reply.c_str();
}

// The box numbers of each word still to find, as a JSON array of arrays.
EMSCRIPTEN_KEEPALIVE const char* lr_words() {
  if (!gGame) return "[]";
  std::string& s = gGame->reply;
  s = "[";
  const auto& words = gGame->session->Oyun().kalanKelimeNolar;
  for (size_t w = 0; w < words.size(); ++w) {
    if (w) s += ',';
    s += '[';
    for (size_t i = 0; i + 1 < words[w].size(); i += 2) {
      if (i) s += ',';
      s += std::to_string(lr::OyunYK::SayiOku(words[w].substr(i, 2)));
    }
    s += ']';
  }
  s += ']';
  return s.c_str();
}

// The browser's back button (or a phone's back gesture): what Escape does
// in the window.
EMSCRIPTEN_KEEPALIVE void lr_back() {
  if (!gGame) return;
  for (auto& b : gGame->session->Backend().Eng().GetScene().Behaviours())
    if (b->HasOp("GeriTus")) {
      b->CallOp("GeriTus");
      return;
    }
}

// The input fields a touch can reach now, for the page to lay a real input
// element over each (so a phone raises its keyboard): a JSON array of
// {"name", "rect": "x,y,w,h" in canvas pixels, "password", "limit", "text",
// "focused"}.
EMSCRIPTEN_KEEPALIVE const char* lr_fields() {
  if (!gGame) return "[]";
  std::string s = "[";
  const lr::SceneObject* focused = gGame->window->Input().Focused();
  const lr::Scene& scene = gGame->session->Backend().Eng().GetScene();
  const auto& targets = gGame->window->Draws().Targets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    lr::SceneObject* o = it->obj;
    if (!it->field || !o || !o->ActiveInHierarchy() || !o->HasInput() || !lr::DokunulabilirMi(scene, o)) continue;
    std::string rect = RectOf(o);
    if (rect.empty()) continue;
    if (s.size() > 1) s += ',';
    s += "{\"name\":";
    lr::json::AppendQuoted(s, o->Name());
    s += ",\"rect\":";
    lr::json::AppendQuoted(s, rect);
    s += ",\"password\":";
    s += o->Input().password ? "true" : "false";
    s += ",\"limit\":" + std::to_string(o->Input().characterLimit) + ",\"text\":";
    lr::json::AppendQuoted(s, o->Input().text);
    s += ",\"focused\":";
    s += o == focused ? "true" : "false";
    s += '}';
  }
  gGame->reply = s + "]";
  return gGame->reply.c_str();
}

// The page's input element over a field took the keyboard (1) or gave it
// up (0): the field has the keyboard as if it had been tapped.
EMSCRIPTEN_KEEPALIVE void lr_field_focus(const char* name, int on) {
  if (!gGame) return;
  lr::InputRouter& in = gGame->window->Input();
  if (on) in.Focus(FieldNamed(name));
  else if (in.Focused() && in.Focused() == FieldNamed(name)) in.Focus(nullptr);
}

// What the player typed, pasted or composed in the page's input element:
// the field's whole text becomes `utf8` (as typing it would make it: control
// characters dropped, cut at the field's limit). Its text afterwards.
EMSCRIPTEN_KEEPALIVE const char* lr_field_set(const char* name, const char* utf8) {
  lr::SceneObject* f = FieldNamed(name);
  if (!f || !utf8) return "";
  f->Input().text.clear();
  lr::TypeInto(*f, utf8);
  gGame->reply = f->Input().text;
  return gGame->reply.c_str();
}

// Enter (a phone keyboard's Go) in the field: presses the form's button.
EMSCRIPTEN_KEEPALIVE int lr_field_enter(const char* name) {
  lr::SceneObject* f = FieldNamed(name);
  if (!f) return 0;
  lr::SceneObject* b = lr::ConfirmButton(*f);
  return b && gGame->session->Backend().Eng().PressButton(b) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int lr_settled() { return gGame && gGame->session->TahtaDurgunMu() ? 1 : 0; }

// Bytes the game holds allocated now (its WebAssembly memory only grows; this
// is what of it is in use), and of those the cached pictures' surfaces.
EMSCRIPTEN_KEEPALIVE double lr_heap_used() { return static_cast<double>(mallinfo().uordblks); }
EMSCRIPTEN_KEEPALIVE double lr_picture_bytes() {
  return gGame ? static_cast<double>(gGame->window->Draws().CachedPictureBytes()) : 0;
}

EMSCRIPTEN_KEEPALIVE double lr_frame_ms() { return gGame ? gGame->lastFrameMs : 0; }

// The frames' times since the last call, as a JSON array of milliseconds.
// [[milliseconds, pixels painted, whole window (0/1), pictures drawn,
// labels rendered], ...] for each frame since the last call.
EMSCRIPTEN_KEEPALIVE const char* lr_frame_stats() {
  if (!gGame) return "[]";
  std::string& s = gGame->reply;
  s = "[";
  char buf[96];
  for (size_t i = 0; i < gGame->frames.size(); ++i) {
    const WebGame::FrameRecord& f = gGame->frames[i];
    std::snprintf(buf, sizeof buf, "%s[%.3f,%lld,%d,%d,%d]", i ? "," : "", f.ms, f.pixels, f.full ? 1 : 0, f.pictures, f.texts);
    s += buf;
  }
  s += ']';
  gGame->frames.clear();
  return s.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lr_frame_times() {
  if (!gGame) return "[]";
  std::string& s = gGame->reply;
  s = "[";
  char buf[32];
  for (size_t i = 0; i < gGame->frameMs.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? ",%.3f" : "%.3f", gGame->frameMs[i]);
    s += buf;
  }
  s += ']';
  gGame->frameMs.clear();
  return s.c_str();
}

// The canvas's size in device pixels, set by the page when it changes.
EMSCRIPTEN_KEEPALIVE void lr_resize(int w, int h) {
  if (gGame && gGame->window->Handle() && w >= 16 && h >= 16) SDL_SetWindowSize(gGame->window->Handle(), w, h);
}

// The page was hidden (another app, the home screen, a reload) or shown
// again: the game's pause, as on a phone, which saves the game.
EMSCRIPTEN_KEEPALIVE void lr_pause(int paused) {
  if (gGame) gGame->window->Eng().Pause(paused != 0);
}

// The player touched the page for the first time: browsers let a page make
// sound only from then on.
EMSCRIPTEN_KEEPALIVE void lr_sound_on() {
  if (!gGame || gGame->window->Sound().IsOpen()) return;
  if (!gGame->window->Sound().Open()) lr::Log("web: " + gGame->window->Sound().Error() + "; playing silently");
}

}  // extern "C"

int main(int argc, char** argv) {
  lr::OyunAyarlari ayar;
  ayar.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<uint64_t>(emscripten_random() * 4294967296.0);
  ayar.dataDir = "/data";
  std::string server;
  lr::PencereAyarlari pencere;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], hata;
    if (lr::PencereSecenegiOku(argc, argv, i, pencere, hata)) continue;
    if (a == "--edition" && i + 1 < argc) ayar.edition = argv[++i];
    else if (a == "--server" && i + 1 < argc) server = argv[++i];
    else if (a == "--test-level" && i + 1 < argc) ayar.testLevel = argv[++i];
    else if (a == "--verbose") lr::SetLogSink([](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
  }
  if (ayar.edition != "TUR") ayar.edition = "ENG";
  ayar.dataRoot = lr::files::DataRoot();
  lr::ServisAyarlari cevrimici;
  if (std::string hata; !lr::ProgramAyarlariniYukle(ayar.edition, ayar.dataRoot, "", server, cevrimici, &hata))
    std::fprintf(stderr, "letterrain: %s\n", hata.c_str());
  ayar.cevrimiciAyarlar = std::move(cevrimici);
  lr::KeepDataFolderInBrowser();

  gGame = new WebGame;
  ayar.links = &gGame->links;  // links open in a new tab of the browser
  double t0 = emscripten_get_now();
  ayar.bootLater = true;
  gGame->session = std::make_unique<lr::OyunOturumu>(ayar);
  double t1 = emscripten_get_now();
  gGame->session->Boot();
  double t2 = emscripten_get_now();
  if (!gGame->session->Ok()) {
    std::fprintf(stderr, "letterrain: %s\n", gGame->session->Error().c_str());
    return 1;
  }
  lr::Engine& eng = gGame->session->Backend().Eng();
  SaveButtons(gGame->session->Oyun(), eng.GetScene());
  WebQuit(gGame->session->Oyun(), eng.GetScene());
  lr::PencereYazilariniCevir(eng.GetScene(), ayar.edition);

  lr::WindowOptions o;
  lr::OyunGorunusuVer(o);
  o.width = pencere.genislik > 0 ? pencere.genislik : 540;
  o.height = pencere.yukseklik > 0 ? pencere.yukseklik : 960;
  o.title = ayar.edition == "TUR" ? "Harf Yağmuru" : "Letter Rain";
  o.worldUnit = 100;
  o.sound = false;  // opened on the first touch (lr_sound_on)
  o.onBack = [&eng] {
    for (auto& b : eng.GetScene().Behaviours())
      if (b->HasOp("GeriTus")) {
        b->CallOp("GeriTus");
        return;
      }
  };
  gGame->window = std::make_unique<lr::SdlWindow>(eng, o);
  if (!gGame->window->Open()) {
    std::fprintf(stderr, "letterrain: %s\n", gGame->window->Error().c_str());
    return 1;
  }
  // A phone's page has less memory to spare than a desktop's window: the
  // pictures kept drawn between frames are held to 16 MB (the pictures of
  // one frame are always kept).
  gGame->window->Draws().SetPictureBudget(size_t{16} << 20);
  double t3 = emscripten_get_now();
  gGame->window->Redraw();
  double t4 = emscripten_get_now();
  char timing[160];
  std::snprintf(timing, sizeof timing, "web: started in %.0f ms (session %.0f, creation %.0f, window %.0f, first picture %.0f)",
                t4 - t0, t1 - t0, t2 - t1, t3 - t2, t4 - t3);
  lr::Log(timing);
  EM_ASM({ if (Module.lrStarted) Module.lrStarted(); });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
