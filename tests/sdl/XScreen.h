#pragma once
// Reads what the X server shows in a window (the window tests compare the
// real game's window with pictures drawn in the test). Xlib's headers stay in
// XScreen.cpp: their macros collide with GoogleTest's names.
#include <cstdint>
#include <string>
#include <vector>

namespace lr::test {

class XScreen {
 public:
  explicit XScreen(const std::string& display);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;
  bool Ok() const { return dpy_ != nullptr; }
  // The top-left w x h pixels of the window as 0xRRGGBB (empty when the
  // window cannot be read, e.g. while it is not mapped yet).
  std::vector<uint32_t> Grab(unsigned long window, int w, int h);

 private:
  void* dpy_;
};

}  // namespace lr::test
