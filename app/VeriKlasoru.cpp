#include "app/VeriKlasoru.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/Durumlar.h"
#include "engine/Files.h"

namespace lr {

namespace {

bool Mutlak(const char* p) { return p && p[0] == '/'; }

// A relative or empty variable counts as missing. The password database is asked only when neither
// variable helps.
bool EvVarMi() {
  if (Mutlak(std::getenv("XDG_DATA_HOME")) || Mutlak(std::getenv("HOME"))) return true;
  std::vector<char> buf(16384);
  struct passwd pw;
  struct passwd* found = nullptr;
  return ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && Mutlak(found->pw_dir);
}

// A file made and removed again: the one sure test (a read-only mount, a
// folder of another user, a path through a plain file).
bool Yazilabilir(const std::string& klasor) {
  const std::string deneme = files::Join(klasor, ".yazma-denemesi." + std::to_string(::getpid()));
  // O_EXCL makes the call fail on a name that exists, so no existing file is opened or changed.
  int fd = ::open(deneme.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(deneme.c_str());
  return true;
}

}  // namespace

VeriKlasoruDurumu VeriKlasorunuDenetle(const std::string& secilen, const std::string& klasor) {
  VeriKlasoruDurumu d;
  // A missing home matters only when no folder was chosen.
  d.evYok = secilen.empty() && !EvVarMi();
  d.yazilamaz = !Yazilabilir(klasor);
  d.klasor = klasor;
  if (!klasor.empty() && klasor[0] != '/') {
    std::vector<char> cwd(4096);
    // If getcwd fails, the note shows the relative path.
    if (::getcwd(cwd.data(), cwd.size())) d.klasor = files::Join(cwd.data(), klasor);
  }
  return d;
}

std::string VeriKlasoruNotu(const VeriKlasoruDurumu& d, const std::string& sDil) {
  const bool tur = TurkceMi(sDil);
  std::string not_;
  if (d.evYok)
    not_ += tur ? "* Ev klasörü bulunamadı; oyunun verileri " + d.klasor + " klasöründe.\n"
                : "* No home folder was found; the game's data is kept in " + d.klasor + ".\n";
  if (d.yazilamaz)
    not_ += tur ? "* Veri klasörüne yazılamıyor (" + d.klasor + "); ilerleme kaydedilemeyecek.\n"
                : "* The data folder cannot be written (" + d.klasor + "); progress will not be saved.\n";
  return not_;
}

}  // namespace lr
