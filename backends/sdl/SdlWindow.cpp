#include "backends/sdl/SdlWindow.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "backends/sdl/Png.h"

namespace lr {

SdlWindow::SdlWindow(Engine& engine, WindowOptions opts)
    : engine_(engine), opts_(std::move(opts)), audio_(opts_.sounds) {}

SdlWindow::~SdlWindow() {
  input_.reset();
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Open() {
  // The plain framebuffer: SDL would otherwise go through OpenGL, which on
  // a machine without a GPU is Mesa's rasteriser on several threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Touches arrive as touches only; no second, synthesised mouse click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // SIGINT and SIGTERM stay the game's own (engine/Stop.h): SDL would turn
  // them into a window close and leave SIGHUP out.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  SDL_DisableScreenSaver();  // the screen never sleeps while the game is open

  int w = opts_.width, h = opts_.height;
  if (w <= 0 || h <= 0) {
    SDL_DisplayMode mode{};
    SDL_Rect usable{};
    int dw = 0, dh = 0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) dw = mode.w, dh = mode.h;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, dw, dh};
    WindowSize s = ChooseWindowSize(dw, dh, usable.w, usable.h);
    w = s.w, h = s.h;
  }
#ifdef __EMSCRIPTEN__
  // In a page the page sizes the canvas and sets the window's size to it.
  Uint32 flags = opts_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
#else
  Uint32 flags = SDL_WINDOW_RESIZABLE | (opts_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
#endif
  if (opts_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  fullscreenNow_ = opts_.fullscreen;
  if (!fonts_.Open(opts_.fontFile)) {
    error_ = fonts_.Error();
    return false;
  }
  renderer_ = std::make_unique<Renderer>(opts_.pictures ? *opts_.pictures : PictureBook::Standard(), fonts_);
  input_ = std::make_unique<InputRouter>(engine_, [this]() -> const std::vector<InputTarget>& { return renderer_->Targets(); });
  input_->SetBack(opts_.onBack);
  input_->SetFilter(opts_.allowTarget);
  renderer_->SetWorldUnit(opts_.worldUnit);
  SurfaceChanged();
  if (!surface_) {
    error_ = std::string("the window has no drawing surface: ") + SDL_GetError();
    return false;
  }
  Screen& screen = engine_.GetScreen();
  screen.width = map_.winW;
  screen.height = map_.winH;
  screen.fullScreen = fullscreenNow_;
  screen.neverSleep = true;
  // Sound is a pleasure, not a need: without a device the game plays silently.
  if (opts_.sound && !audio_.Open()) Log("window: " + audio_.Error() + "; playing silently");
  SDL_StopTextInput();  // until a field takes the keyboard
  textInputOn_ = false;
  lastTick_ = SDL_GetPerformanceCounter();
  nextDue_ = lastTick_;
  return true;
}

void SdlWindow::SurfaceChanged() {
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) {
    Log(std::string("window: no surface: ") + SDL_GetError());
    return;
  }
  map_ = CanvasMap::Fit(surface_->w, surface_->h);
  // A screen taller than 9:16 shows more canvas above and below the
  // design's: the top and bottom rows keep to its edges.
  engine_.GetScene().SetScreenExtra(map_.ExtraHeight() / opts_.worldUnit);
  if (renderer_) renderer_->Invalidate();
  exposed_ = true;
}

double SdlWindow::FramePeriod() const {
  int fps = engine_.GetScreen().targetFrameRate;
  return 1.0 / (fps > 0 ? fps : 40);
}

// The game may ask for a resolution or full screen through the engine's
// screen (a phone's way of lowering its drawing size). On a desktop the
// window's size and full screen are the player's choice (--window,
// --fullscreen, resizing), so the request is noted and the screen keeps
// reporting the window as it is.
void SdlWindow::ApplyScreen() {
  Screen& s = engine_.GetScreen();
  if (s.width != map_.winW || s.height != map_.winH || s.fullScreen != fullscreenNow_) {
    if (!screenAskLogged_) {
      screenAskLogged_ = true;
      Log("window: the game asked for " + std::to_string(s.width) + "x" + std::to_string(s.height) +
          (s.fullScreen ? " full screen" : "") + "; the window keeps its size");
    }
    s.width = map_.winW;
    s.height = map_.winH;
    s.fullScreen = fullscreenNow_;
  }
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
  auto canvasAt = [&](float px, float py) { return map_.ToCanvas(px, py); };
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: SurfaceChanged(); break;
        case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: engine_.Pause(true); break;
        case SDL_WINDOWEVENT_RESTORED: engine_.Pause(false); break;
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input_->PointerDown(canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
        input_->PointerMove(canvasAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input_->PointerUp(canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      // One finger plays; others are ignored until it lifts.
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input_->PointerDown(canvasAt(e.tfinger.x * map_.winW, e.tfinger.y * map_.winH));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) input_->PointerMove(canvasAt(e.tfinger.x * map_.winW, e.tfinger.y * map_.winH));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        input_->PointerUp(canvasAt(e.tfinger.x * map_.winW, e.tfinger.y * map_.winH));
      }
      break;
    case SDL_TEXTINPUT:
      input_->TypeText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      InputRouter::Key k;
      const bool typing = input_->Focused() != nullptr;
      switch (e.key.keysym.sym) {
        case SDLK_LEFT: k = InputRouter::Key::Left; break;
        case SDLK_RIGHT: k = InputRouter::Key::Right; break;
        case SDLK_UP: k = InputRouter::Key::Up; break;
        case SDLK_DOWN: k = InputRouter::Key::Down; break;
        case SDLK_SPACE:
          if (typing) return;  // a space typed into the field (SDL_TEXTINPUT)
          k = InputRouter::Key::Action;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: k = InputRouter::Key::Enter; break;
        case SDLK_TAB: k = InputRouter::Key::Tab; break;
        case SDLK_BACKSPACE: k = InputRouter::Key::Backspace; break;
        case SDLK_v:
          // Paste: the clipboard's text into the focused field.
          if (e.type == SDL_KEYDOWN && typing && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) && SDL_HasClipboardText()) {
            if (char* clip = SDL_GetClipboardText()) {
              input_->TypeText(clip);
              SDL_free(clip);
            }
          }
          return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: k = InputRouter::Key::Back; break;
        default: return;
      }
      if (e.type == SDL_KEYDOWN) input_->KeyDown(k, e.key.repeat != 0);
      else input_->KeyUp(k);
      break;
    }
    default: break;
  }
}

void SdlWindow::Present() {
  if (!surface_) SurfaceChanged();
  if (!surface_) return;
  uint64_t t0 = SDL_GetPerformanceCounter();
  renderer_->SetCursor(input_->Cursor());
  renderer_->SetFocus(input_->Focused());
  const std::vector<SDL_Rect>& rects = renderer_->Draw(engine_.GetScene(), surface_, map_);
  int rc = 0;
  if (exposed_) {
    rc = SDL_UpdateWindowSurface(window_);
    exposed_ = false;
  } else if (!rects.empty()) {
    rc = SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  if (rc != 0) {  // the surface went stale (a resize we have not heard of yet)
    SurfaceChanged();
  }
  lastDraw_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// SDL delivers typed text (and shows an input method, where there is one)
// only while a field has the keyboard.
void SdlWindow::KeepTextInput() {
  bool want = input_ && input_->Focused();
  if (want == textInputOn_) return;
  textInputOn_ = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void SdlWindow::Redraw() {
  if (window_ && renderer_) Present();
}

bool SdlWindow::Step(const std::function<void()>& beforeFrame) {
  if (closed_ || !window_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (closed_) return false;
  KeepTextInput();
  ApplyScreen();
  double period = FramePeriod();
  uint64_t now = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double dt = frames_ == 0 || opts_.fixedFrameTime ? period : static_cast<double>(now - lastTick_) / freq;
  lastTick_ = now;
  if (beforeFrame) beforeFrame();
  engine_.Frame(dt);
  ++frames_;
  if (audio_.IsOpen()) audio_.Update(engine_.GetScene());
  ApplyScreen();
  Present();
  if (engine_.QuitRequested()) closed_ = true;
#ifndef __EMSCRIPTEN__  // in a page the browser calls each frame when the screen is ready for it
  if (!opts_.fixedFrameTime) {
    // Hold the frame rate at the cap; after a long stall start afresh
    // rather than rushing to catch up.
    uint64_t periodTicks = static_cast<uint64_t>(period * freq);
    nextDue_ += periodTicks;
    uint64_t after = SDL_GetPerformanceCounter();
    if (after > nextDue_ + periodTicks) nextDue_ = after;
    else if (after < nextDue_) SDL_Delay(static_cast<Uint32>(static_cast<double>(nextDue_ - after) * 1000.0 / freq));
  }
#endif
  return !closed_;
}

int SdlWindow::Run(const std::function<void()>& beforeFrame) {
  while ((opts_.frames < 0 || frames_ < opts_.frames) && Step(beforeFrame)) {
  }
  if (!opts_.screenshot.empty()) {
    std::string why;
    if (!Screenshot(opts_.screenshot, &why)) {
      std::fprintf(stderr, "letterrain: %s\n", why.c_str());
      return 1;
    }
  }
  return 0;
}

bool SdlWindow::Screenshot(const std::string& path, std::string* error) {
  if (!surface_) {
    if (error) *error = "no window to take a picture of";
    return false;
  }
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copy) {
    if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  std::vector<uint32_t> px(static_cast<size_t>(copy->w) * copy->h);
  for (int y = 0; y < copy->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) + static_cast<size_t>(y) * copy->pitch);
    for (int x = 0; x < copy->w; ++x) px[static_cast<size_t>(y) * copy->w + x] = row[x] | 0xff000000u;  // the window is opaque
  }
  int w = copy->w, h = copy->h;
  SDL_FreeSurface(copy);
  return WritePng(path, px.data(), w, h, error);
}

int RunWindow(Engine& engine, const WindowOptions& opts, std::function<void()> beforeFrame) {
  SdlWindow window(engine, opts);
  if (!window.Open()) {
    std::fprintf(stderr, "letterrain: %s\n", window.Error().c_str());
    return 1;
  }
  return window.Run(beforeFrame);
}

}  // namespace lr
