#pragma once
// The window backend: an SDL2 window that runs an engine's frames in real
// time, draws its scene on the 1080 x 1920 design canvas scaled to the
// window, and turns mouse, touch and keyboard input into the engine's touch
// routing and button presses.
//
// Drawing goes through SDL's software framebuffer (no OpenGL: on machines
// without a GPU Mesa's CPU rasteriser costs several times more), and only
// the rectangles that changed are drawn and pushed to the screen.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "backends/sdl/Audio.h"
#include "engine/Input.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"

namespace lr {

struct WindowOptions {
  int width = 0, height = 0;     // 0: chosen from the display (see ChooseWindowSize)
  bool fullscreen = false;
  std::string title = "Letter Rain";
  long long frames = -1;         // stop after this many frames (-1: until closed or quit)
  std::string screenshot;        // a PNG of the last frame, written before closing
  bool fixedFrameTime = false;   // each frame is one frame period of time, without waiting (tests)
  bool hidden = false;           // no window on screen (an offscreen video driver still draws)
  float worldUnit = 1.0f;        // canvas pixels per world unit (see Renderer::SetWorldUnit)
  std::function<void()> onBack;  // Escape
  std::function<bool(const SceneObject*)> allowTarget;  // see InputRouter::SetFilter
  std::string fontFile;          // empty: the standard fonts
  // The program's look (see GameLook.h); they must outlive the window.
  const PictureBook* pictures = nullptr;  // null: PictureBook::Standard(), the backend's own
  const SoundBook* sounds = nullptr;      // null: no clip sounds
  bool sound = true;             // play the scene's audio sources (silent without a device)
};

class SdlWindow {
 public:
  SdlWindow(Engine& engine, WindowOptions opts);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Starts SDL's video, opens the window and the fonts. False with Error()
  // saying why (no display, no font...).
  bool Open();
  const std::string& Error() const { return error_; }

  // One frame: input events, `beforeFrame`, the engine's frame with the real
  // time since the last one, drawing and presenting, then waiting out the
  // frame cap. False once the window was closed or the game asked to quit.
  bool Step(const std::function<void()>& beforeFrame = {});
  // Runs Step until it returns false or the frame count of the options is
  // reached; writes the screenshot if one was asked for. 0 on success.
  int Run(const std::function<void()>& beforeFrame = {});

  // Writes what the window shows now as a PNG.
  bool Screenshot(const std::string& path, std::string* error = nullptr);
  // Draws the scene now without running a frame (the window shows it).
  void Redraw();

  // Handles one SDL event as the frame loop would (tests inject events).
  void HandleEvent(const SDL_Event& e);

  Engine& Eng() { return engine_; }
  SDL_Window* Handle() const { return window_; }
  const CanvasMap& Map() const { return map_; }
  Renderer& Draws() { return *renderer_; }
  InputRouter& Input() { return *input_; }
  Fonts& Font() { return fonts_; }
  AudioMixer& Sound() { return audio_; }
  long long Frames() const { return frames_; }
  bool Closed() const { return closed_; }
  // Main-thread seconds spent drawing and presenting the last frame.
  double LastDrawSeconds() const { return lastDraw_; }

 private:
  void Present();
  void SurfaceChanged();
  void ApplyScreen();
  void KeepTextInput();
  double FramePeriod() const;

  Engine& engine_;
  WindowOptions opts_;
  std::string error_;
  Fonts fonts_;
  AudioMixer audio_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputRouter> input_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  CanvasMap map_;
  bool sdlStarted_ = false, closed_ = false, fullscreenNow_ = false, exposed_ = false, screenAskLogged_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool textInputOn_ = false;
  long long frames_ = 0;
  uint64_t lastTick_ = 0, nextDue_ = 0;
  double lastDraw_ = 0;
};

// Opens a window over the engine and runs it (see SdlWindow::Run). Returns
// 0 on success, 1 when the window could not be opened or the screenshot not
// written (the reason goes to standard error).
int RunWindow(Engine& engine, const WindowOptions& opts, std::function<void()> beforeFrame = {});

}  // namespace lr
