// lr_window_demo: the window backend by itself, showing a play-screen-like
// scene. Options: --window WxH, --fullscreen, --frames N, --screenshot FILE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/bench/BoardScene.h"

int main(int argc, char** argv) {
  lr::WindowOptions opts;
  opts.title = "Letter Rain — window demo";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &opts.width, &opts.height) != 2 || opts.width <= 0 || opts.height <= 0) {
        std::fprintf(stderr, "lr_window_demo: --window needs WxH, e.g. 540x960\n");
        return 2;
      }
    } else if (a == "--fullscreen") {
      opts.fullscreen = true;
    } else if (a == "--frames" && i + 1 < argc) {
      opts.frames = std::atoll(argv[++i]);
    } else if (a == "--screenshot" && i + 1 < argc) {
      opts.screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: lr_window_demo [--window WxH] [--fullscreen] [--frames N] [--screenshot FILE]\n");
      return 2;
    }
  }
  lr::MemoryPrefs prefs;
  lr::SystemClock clock;
  lr::Random random(1);
  lr::RecordingLinks links;
  lr::FixedNetwork network;
  lr::Services s;
  s.prefs = &prefs;
  s.clock = &clock;
  s.random = &random;
  s.links = &links;
  s.network = &network;
  lr::Engine engine(s);
  engine.GetScreen().targetFrameRate = 40;
  lr::demo::BoardScene scene = lr::demo::BuildBoardScene(engine);
  scene.button->ButtonPart().onClick = [&] { std::printf("button pressed\n"); };
  for (lr::SceneObject* k : scene.boxes) {
    k->Collider().onPress = [k] { std::printf("press %s\n", k->Name().c_str()); };
    k->Collider().onEnter = [k] { std::printf("enter %s\n", k->Name().c_str()); };
    k->Collider().onRelease = [k] { std::printf("release %s\n", k->Name().c_str()); };
  }
  opts.onBack = [&] { engine.RequestQuit(); };
  if (!opts.screenshot.empty() && opts.frames < 0) opts.frames = 60;
  return lr::RunWindow(engine, opts, [&] { lr::demo::AnimateBoardScene(scene, engine.RealTime()); });
}
