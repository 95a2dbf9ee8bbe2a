#pragma once
// Where the 1080 x 1920 design canvas (origin at its centre, y up) lands in a
// window of any size, and which window size to open on a given display.
#include <algorithm>

#include "engine/Input.h"
#include "engine/Math.h"

namespace lr {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// The canvas scaled uniformly to fit the window and centred in it; the
// bands left over (when the window is not 9:16) show the backdrop.
struct CanvasMap {
  int winW = 1080, winH = 1920;
  float scale = 1.0f;  // window pixels per canvas unit

  static CanvasMap Fit(int w, int h) {
    CanvasMap m;
    m.winW = std::max(w, 1);
    m.winH = std::max(h, 1);
    m.scale = std::min(static_cast<float>(m.winW) / kCanvasWidth, static_cast<float>(m.winH) / kCanvasHeight);
    return m;
  }
  // The canvas units a window taller than 9:16 shows above the design
  // canvas (and as many below); 0 in a 9:16 or wider window.
  float ExtraHeight() const {
    return std::max(0.0f, (static_cast<float>(winH) / scale - kCanvasHeight) * 0.5f);
  }
  float PxX(float cx) const { return static_cast<float>(winW) * 0.5f + cx * scale; }
  float PxY(float cy) const { return static_cast<float>(winH) * 0.5f - cy * scale; }
  Vec3 ToCanvas(float px, float py) const {
    return {(px - static_cast<float>(winW) * 0.5f) / scale, (static_cast<float>(winH) * 0.5f - py) / scale, 0};
  }
};

struct WindowSize {
  int w = 0, h = 0;
  constexpr bool operator==(const WindowSize&) const = default;
};

// A portrait window at 0.75 of the display's resolution when the display
// itself is portrait; otherwise the largest 9:16 window that fits in the
// usable area. Sizes are even so the canvas scales cleanly.
inline WindowSize ChooseWindowSize(int displayW, int displayH, int usableW, int usableH) {
  if (displayW <= 0 || displayH <= 0) return {810, 1440};
  if (usableW <= 0 || usableH <= 0) usableW = displayW, usableH = displayH;
  int w = displayW * 3 / 4, h = displayH * 3 / 4;
  if (h >= w && w <= usableW && h <= usableH) return {w & ~1, h & ~1};
  // Largest portrait 9:16 size inside the usable area.
  h = std::min(usableH, usableW * 16 / 9);
  w = h * 9 / 16;
  return {std::max(w & ~1, 2), std::max(h & ~1, 2)};
}

}  // namespace lr
