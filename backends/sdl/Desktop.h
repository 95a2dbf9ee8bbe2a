#pragma once
// The window's own ways to the desktop: links opened with SDL_OpenURL and
// texts put on SDL's clipboard, with no helper programs of our own.
#include <string>

#include "engine/Platform.h"

namespace lr {

// Opens http, https and mailto links with SDL_OpenURL. On Linux SDL hands
// the link to xdg-open in a child process and cannot tell whether that
// started, so a link counts as not opened when xdg-open is not on PATH.
class SdlLinks : public Links {
 public:
  void Open(const std::string& url) override { TryOpen(url); }
  bool TryOpen(const std::string& url) override;
};

class SdlClipboard : public Clipboard {
 public:
  bool Copy(const std::string& text) override;
};

// True for the links the game may open: http, https and mailto.
bool OpenableLink(const std::string& url);

}  // namespace lr
