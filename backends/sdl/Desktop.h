#pragma once
// The window's own ways to the desktop: links opened with SDL_OpenURL and
// texts put on SDL's clipboard, with no helper programs of our own.
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace lr {

// Opens http, https and mailto links. On Linux the link goes to xdg-open,
// run by the game itself so that its answer counts: a link is not opened
// when xdg-open is not on PATH or says within a moment that it found no
// way to open it (no browser on the desktop); one still busy after that
// moment is opening a browser. Elsewhere SDL_OpenURL opens it.
class SdlLinks : public Links {
 public:
  ~SdlLinks() override;
  void Open(const std::string& url) override { TryOpen(url); }
  bool TryOpen(const std::string& url) override;

 private:
  std::vector<int> running_;  // openers still busy, collected later
};

class SdlClipboard : public Clipboard {
 public:
  bool Copy(const std::string& text) override;
};

// True for the links the game may open: http, https and mailto.
bool OpenableLink(const std::string& url);

}  // namespace lr
