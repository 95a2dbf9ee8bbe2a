#include "backends/sdl/Desktop.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/Log.h"

namespace lr {

namespace {

#if defined(__linux__)
// Whether PATH holds an executable PROGRAM (the desktop's link opener).
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  for (size_t start = 0; start <= p.size();) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
#endif

}  // namespace

bool OpenableLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
  return false;
}

bool SdlLinks::TryOpen(const std::string& url) {
  if (!OpenableLink(url)) {
    Log("links: refused to open a link that is not http, https or mailto: " + url.substr(0, 200));
    return false;
  }
#if defined(__linux__)
  if (!OnPath("xdg-open")) {
    Log("links: no xdg-open on this desktop; the link was not opened");
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log(std::string("links: cannot open the link: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlClipboard::Copy(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log(std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace lr
