// letterrain-icon OUTDIR SIZE...: draws the game's icon with its own art (the
// letter box and the water drop of the picture book, on the sky of the
// backdrop) and writes OUTDIR/SIZExSIZE/apps/letterrain.png for each size, the
// layout of an icon theme. Run at build time; the PNGs are installed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Main.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"

namespace {

using lr::gfx::Raster;

// Draws picture `name` at `w` x `h` pixels and composites it over `dst` with
// its top left corner at (x, y).
void Place(Raster& dst, const lr::PictureBook& book, const char* name, int x, int y, int w, int h) {
  const lr::Picture* pic = book.Find(name);
  if (!pic || w <= 0 || h <= 0) return;
  Raster r(w, h);
  pic->draw(r);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint32_t p = r.At(i, j);
      const float a = static_cast<float>(p >> 24) / 255.0f;
      if (a <= 0) continue;
      lr::gfx::Rgba c{static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
                      static_cast<float>(p & 0xff) / 255.0f, 1.0f};
      dst.Blend(x + i, y + j, c, a);
    }
}

Raster DrawIcon(int size) {
  const lr::PictureBook& book = lr::PictureBook::Standard();
  Raster sky(size, size);
  lr::DrawBackdrop(sky);
  // The sky on a rounded square, so the icon has the usual soft corners.
  Raster icon(size, size);
  const float half = size / 2.0f;
  icon.Fill([&](float x, float y) { return lr::gfx::SdRoundBox(x, y, half, half, half - 0.5f, half - 0.5f, size * 0.18f); },
            [&](float x, float y) {
              const uint32_t p = sky.At(std::min(size - 1, std::max(0, static_cast<int>(x))),
                                        std::min(size - 1, std::max(0, static_cast<int>(y))));
              return lr::gfx::Rgba{static_cast<float>((p >> 16) & 0xff) / 255.0f,
                                   static_cast<float>((p >> 8) & 0xff) / 255.0f,
                                   static_cast<float>(p & 0xff) / 255.0f, 1.0f};
            });
  // Letter boxes falling like rain, a drop beside them.
  const int big = size * 46 / 100, small = size * 26 / 100;
  Place(icon, book, "box", size * 12 / 100, size * 14 / 100, small, small);
  Place(icon, book, "box", size * 62 / 100, size * 8 / 100, small * 8 / 10, small * 8 / 10);
  Place(icon, book, "box", size * 40 / 100, size * 44 / 100, big, big);
  // An L on the big box, drawn as two rounded bars.
  const float bx = size * 0.40f + big * 0.5f, by = size * 0.44f + big * 0.47f, u = big / 100.0f;
  const lr::gfx::Rgba ink = lr::gfx::Hex(0x8a5a2b);
  icon.Fill([&](float x, float y) { return lr::gfx::SdRoundBox(x, y, bx - 14 * u, by, 7 * u, 28 * u, 4 * u); }, ink);
  icon.Fill([&](float x, float y) { return lr::gfx::SdRoundBox(x, y, bx + 2 * u, by + 21 * u, 23 * u, 7 * u, 4 * u); }, ink);
  Place(icon, book, "drop", size * 16 / 100, size * 56 / 100, size * 16 / 100, size * 19 / 100);
  return icon;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: letterrain-icon OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "letterrain-icon: a size is 16 to 1024 pixels, not %s\n", argv[i]);
      return 2;
    }
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    std::error_code ec;
    std::filesystem::create_directories(out / dim / "apps", ec);
    const std::string file = (out / dim / "apps" / "letterrain.png").string();
    Raster icon = DrawIcon(size);
    std::string error;
    if (!lr::WritePng(file, icon.Pixels().data(), size, size, &error)) {
      std::fprintf(stderr, "letterrain-icon: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return lr::GuardedMain("letterrain-icon", [&] { return Run(argc, argv); });
}
