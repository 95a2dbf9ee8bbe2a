// Frame cost of the window backend: a play-screen-like scene (56 lettered
// boxes with a column falling, 20 flying sprites, 10 labels) at 810 x 1440 in
// an Xvfb display through SDL's software framebuffer. The CPU column is the
// main thread's time per frame: events, the engine frame, drawing and
// pushing the changed rectangles to the X server (the server's own copy
// runs in its process and shows in the xvfb_ms counter).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/VirtualDisplay.h"
#include "backends/sdl/bench/BoardScene.h"

namespace {

// CPU seconds (user + system) of another process, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct World {
  lr::VirtualDisplay display;
  lr::MemoryPrefs prefs;
  lr::SystemClock clock;
  lr::Random random{1};
  lr::RecordingLinks links;
  lr::FixedNetwork network;
  std::unique_ptr<lr::Engine> engine;
  std::unique_ptr<lr::SdlWindow> window;
  lr::demo::BoardScene scene;
  std::string error;

  World() {
    if (!display.Start(1080, 1920, &error)) return;
    setenv("DISPLAY", display.Name().c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    lr::Services s;
    s.prefs = &prefs, s.clock = &clock, s.random = &random, s.links = &links, s.network = &network;
    engine = std::make_unique<lr::Engine>(s);
    engine->GetScreen().targetFrameRate = 40;
    scene = lr::demo::BuildBoardScene(*engine);
    lr::WindowOptions o;
    o.width = 810, o.height = 1440, o.fixedFrameTime = true;
    window = std::make_unique<lr::SdlWindow>(*engine, o);
    if (!window->Open()) {
      error = window->Error();
      window.reset();
    }
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void RunFrames(benchmark::State& state, bool partial) {
  World& w = TheWorld();
  if (!w.window) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  w.window->Draws().SetPartialRedraw(partial);
  double t = 0;
  auto step = [&] {
    t += 0.025;
    w.window->Step([&] { lr::demo::AnimateBoardScene(w.scene, t); });
  };
  for (int i = 0; i < 80; ++i) step();  // caches warm, every column has fallen once
  long long pixels = 0;
  double xvfb0 = ProcessCpuSeconds(w.display.Pid());
  for (auto _ : state) {
    step();
    pixels += w.window->Draws().Stats().dirtyPixels;
  }
  double xvfbMs = (ProcessCpuSeconds(w.display.Pid()) - xvfb0) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["xvfb_ms"] = xvfbMs;
  state.counters["redrawn_px_per_frame"] = benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(state.iterations()));
  state.counters["items"] = w.window->Draws().Stats().items;
}

void BM_WindowFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_WindowFrameFullRedraw(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowFrameFullRedraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
