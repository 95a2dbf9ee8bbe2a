#include "backends/sdl/Desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
  std::erase_if(running_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  if (!OnPath("xdg-open")) {
    Log("links: no xdg-open on this desktop; the link was not opened");
    return false;
  }
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  char* args[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &io, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) {
    Log(std::string("links: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // xdg-open without any way to open a link says so within a few tens of
  // milliseconds; a quarter of a second covers a slow machine.
  for (int i = 0; i < 25; ++i) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      Log("links: xdg-open could not open the link (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
      return false;
    }
    if (done < 0) return true;
    SDL_Delay(10);
  }
  running_.push_back(pid);
  return true;
#else
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log(std::string("links: cannot open the link: ") + SDL_GetError());
    return false;
  }
  return true;
#endif
}

SdlLinks::~SdlLinks() {
#if defined(__linux__)
  for (int pid : running_) ::waitpid(pid, nullptr, WNOHANG);
#endif
}

bool SdlClipboard::Copy(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log(std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace lr
