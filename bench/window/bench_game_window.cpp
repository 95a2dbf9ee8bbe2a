// Frame cost of the real game's play screen: a 7 x 8 board in a window of
// 810 x 1440 in an Xvfb display, SDL's software framebuffer. Every 40 frames
// a word is traced, so its boxes explode, the boxes above fall and the
// letters fly to the found-word list while frames are measured. CPU is the
// main thread's time per frame (events, the game's frame, drawing, pushing
// the changed rectangles); resident memory of the process is a counter.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Oyun.h"
#include "app/Pencere.h"
#include "core/OyunYK.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/VirtualDisplay.h"

namespace {

const char* kBuyukTahta =
    "0*78ANIMALS*ELEPHANT0706050403020100*KANGAROO1514131211100908*HEDGEHOG2322212019181716"
    "*SQUIRREL3130292827262524*ANTELOPE3938373635343332*REINDEER4746454443424140*FLAMINGO5554535251504948";

// The box numbers of each word of a level line, in letter order.
std::vector<std::vector<int>> WordBoxes(const std::string& line) {
  std::vector<std::vector<int>> words;
  size_t at = line.find('*', line.find('*') + 1);
  while (at != std::string::npos) {
    size_t end = line.find('*', at + 1);
    std::string w = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    size_t letters = 0;
    while (letters < w.size() && !std::isdigit(static_cast<unsigned char>(w[letters]))) ++letters;
    std::vector<int> boxes;
    for (size_t i = letters; i + 1 < w.size(); i += 2) boxes.push_back(std::atoi(w.substr(i, 2).c_str()));
    words.push_back(boxes);
    at = end;
  }
  return words;
}

double ResidentMegabytes() {
  std::ifstream f("/proc/self/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind("VmRSS:", 0) == 0) return std::atof(l.c_str() + 6) / 1024.0;
  return 0;
}

void BM_GamePlayScreenFrame(benchmark::State& state) {
  lr::VirtualDisplay display;
  std::string error;
  if (!display.Start(1080, 1920, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  lr::OyunAyarlari a;
  a.memoryOnly = true, a.seed = 3, a.offline = true, a.realNetwork = false, a.testLevel = kBuyukTahta;
  lr::OyunOturumu game(a);
  if (!game.Ok() || !game.MenuyeKadar()) {
    state.SkipWithError("the game did not reach its menu");
    return;
  }
  lr::Headless& h = game.Backend();
  lr::WindowOptions o;
  o.width = 810, o.height = 1440, o.fixedFrameTime = true, o.worldUnit = 100, o.sound = false;
  lr::SdlWindow w(h.Eng(), o);
  if (!w.Open()) {
    state.SkipWithError(w.Error().c_str());
    return;
  }
  h.Press("goPlayButon");
  for (int i = 0; i < 160; ++i) w.Step();
  if (h.Visible("panelNasilOynanir")) h.Press("btnNasilKapat");
  for (int i = 0; i < 40; ++i) w.Step();
  std::vector<std::vector<int>> words = WordBoxes(kBuyukTahta);
  lr::OyunYK& y = game.Oyun();
  size_t next = 0;
  long long frame = 0, pixels = 0;
  // A finger over one word: pressed on its first box, over one more box
  // each frame, released after the last.
  const std::vector<int>* tracing = nullptr;
  size_t traced = 0;
  auto finger = [&] {
    ++frame;
    if (!tracing && frame % 40 == 0) {
      tracing = &words[next % words.size()];
      ++next;
      traced = 0;
    }
    if (!tracing) return;
    lr::SceneObject* box = y.kutu[static_cast<size_t>((*tracing)[traced < tracing->size() ? traced : 0])];
    if (traced == 0) h.Eng().PointerDown(box);
    else if (traced < tracing->size()) h.Eng().PointerEnter(box);
    else {
      h.Eng().PointerUp();
      tracing = nullptr;
    }
    ++traced;
  };
  for (auto _ : state) {
    w.Step(finger);
    pixels += w.Draws().Stats().dirtyPixels;
  }
  state.counters["redrawn_px_per_frame"] = benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(state.iterations()));
  state.counters["words_found"] = static_cast<double>(words.size() - y.kalanKelimeler.size());
  state.counters["rss_mb"] = ResidentMegabytes();
}

}  // namespace

// Seven words, one every 40 frames and a few frames to trace each.
BENCHMARK(BM_GamePlayScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(320);
BENCHMARK_MAIN();
