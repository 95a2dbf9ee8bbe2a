// C library calls a page has no use for. The desktop opens links with
// xdg-open through posix_spawnp; a page opens them with the browser
// (BrowserLinks), and no program starts from a page.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
