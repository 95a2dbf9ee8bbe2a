/*
 * Copies a window's pixels from the X server: the constructor opens the connection, Grab fetches
 * an image and packs its colour channels, and a missing connection or image gives an empty result.
 */
#include "tests/sdl/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace lr::test {

namespace {

// Xlib reports failed requests through this handler; the default one ends
// the program. A window that went away simply reads as nothing.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Shifts the mask down to bit 0, then scales the value to 0..255: pixel 0x8000 with mask 0xF800
// gives 16 * 255 / 31 = 131. A zero mask gives 0.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return static_cast<uint32_t>(((pixel >> shift) & mask) * 255 / std::max(mask, 1ul));
}

}  // namespace

// The error handler is set for the whole process, not for this connection alone.
XScreen::XScreen(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) { XSetErrorHandler(IgnoreXError); }

XScreen::~XScreen() {
  if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

std::vector<uint32_t> XScreen::Grab(unsigned long window, int w, int h) {
  std::vector<uint32_t> px;
  if (!dpy_) return px;
  Display* d = static_cast<Display*>(dpy_);
  XSync(d, False);
  XImage* img = XGetImage(d, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return px;
  px.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      px[static_cast<size_t>(y) * w + x] = (Channel(p, img->red_mask) << 16) | (Channel(p, img->green_mask) << 8) | Channel(p, img->blue_mask);
    }
  XDestroyImage(img);
  return px;
}

}  // namespace lr::test
