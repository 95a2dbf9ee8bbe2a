#include "engine/Files.h"

#include "engine/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace lr::files {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* out, std::string msg) {
  if (out) *out = std::move(msg);
}

// The folder holding `path` ("." for a bare name, "/" for a file at the root).
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write() may take only part of the data, so the loop advances by what was accepted and goes on. A
// signal that interrupts the call is no failure.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Creates a new temporary file beside the target with a name no other writer
// (thread or process) can pick: pid, a counter and the time, with O_EXCL as
// the final guard.
int CreateTemp(const std::string& folder, const std::string& name, std::string* tmpPath) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string candidate = folder + "/." + name + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1)) + "." +
                            std::to_string(static_cast<unsigned long long>(ticks) & 0xffffff);
    // The temporary file sits in the target's own folder because rename() cannot move a file
    // across file systems. Mode 0666 is narrowed by the process's umask.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tmpPath = candidate;
      return fd;
    }
    // Only a name already taken is worth another try; for other errors the caller reads errno.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> ReadAll(const std::string& path) {
  // Only a regular file: a FIFO would wait for a writer for ever and a link
  // to a device such as /dev/zero would be read until memory runs out.
  return ReadRegular(path, std::numeric_limits<size_t>::max());
}

namespace {
std::function<void(const std::string&)>& WriteObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
}  // namespace

void SetWriteObserver(std::function<void(const std::string&)> observer) { WriteObserver() = std::move(observer); }

bool WriteAll(const std::string& path, const std::string& bytes, std::string* error, WriteFault* fault) {
  if (fault) *fault = WriteFault::None;
  // Errors with a clear cause override the caller's choice: ENOSPC gives NoSpace even when the
  // failing step was the rename, while an unlisted one such as EIO gives `otherwise`.
  auto setFault = [&](int err, WriteFault otherwise) {
    if (!fault) return;
    if (err == ENOSPC || err == EDQUOT) *fault = WriteFault::NoSpace;
    else if (err == EROFS || err == EACCES || err == EPERM) *fault = WriteFault::ReadOnly;
    else *fault = otherwise;
  };
  if (path.empty() || path.back() == '/') {
    SetError(error, "cannot write \"" + path + "\": not a file name");
    if (fault) *fault = WriteFault::Other;
    return false;
  }
  const std::string folder = FolderOf(path);
  std::string tmp;
  int fd = CreateTemp(folder, NameOf(path), &tmp);
  if (fd < 0) {
    setFault(errno, WriteFault::Other);
    SetError(error, ErrnoText("cannot create a temporary file in", folder, errno));
    return false;
  }

  // Common exit for steps before the target is replaced. The error number comes in as an argument
  // because close() and unlink() may change errno.
  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    setFault(err, what == "cannot replace" ? WriteFault::CannotReplace : WriteFault::Other);
    SetError(error, ErrnoText(what, path, err));
    return false;
  };

  if (!WriteFully(fd, bytes.data(), bytes.size())) return fail("cannot write", errno);
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file with missing content.
  if (::fsync(fd) != 0) return fail("cannot flush", errno);
  int rc = ::close(fd);
  // Marks the descriptor as gone even when close() failed, so that fail() does not close a number
  // another thread may have been given since.
  fd = -1;
  if (rc != 0) return fail("cannot write", errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

  // The rename is only durable once the folder entry is on disk too. Some
  // file systems cannot sync a folder (EINVAL); that is not an error.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    // The target already has its new content by now. A false result from here means that the
    // rename may not survive a crash, not that the old file is back.
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != EROFS) {
      int err = errno;
      ::close(dfd);
      setFault(err, WriteFault::Other);
      SetError(error, "wrote " + path + " but could not flush its folder: " + std::strerror(err));
      return false;
    }
    ::close(dfd);
  }
  if (WriteObserver()) WriteObserver()(path);
  return true;
}

std::optional<std::string> ReadRegular(const std::string& path, size_t maxBytes, std::string* error) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    SetError(error, ErrnoText("cannot open", path, errno));
    return std::nullopt;
  }
  // The checks use the open descriptor rather than the path, so they describe the very file that
  // is read below, even if the path is replaced meanwhile.
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    SetError(error, ErrnoText("cannot read", path, errno));
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, path + " is not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    SetError(error, path + " holds " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes));
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      SetError(error, ErrnoText("cannot read", path, errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) {  // it grew while being read
      SetError(error, path + " holds more than " + std::to_string(maxBytes) + " bytes");
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

std::string MoveAside(const std::string& path) {
  struct stat st;
  std::string name = path + ".damaged";
  // lstat also counts a dangling link as a taken name. With ".damaged" and ".damaged.2" present
  // the result is ".damaged.3"; the search ends at ".damaged.999".
  for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 1000; ++n) name = path + ".damaged." + std::to_string(n);
  if (::rename(path.c_str(), name.c_str()) != 0) {
    Log("files: cannot move " + path + " aside: " + std::strerror(errno));
    return "";
  }
  return name;
}

int RemoveStaleTemps(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  const time_t now = ::time(nullptr);
  int removed = 0;
  while (struct dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // ".<target>.tmp.<pid>.<counter>.<ticks>", as CreateTemp names them.
    const size_t tmp = name.rfind(".tmp.");
    // The last ".tmp." is the one that counts, since the target's own name may contain that text.
    // ".save.tmp.412.7.99" gives tmp 5, rest "412.7.99" and pid 412.
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp == 0) continue;
    const std::string rest = name.substr(tmp + 5);
    const size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || rest.find_first_not_of("0123456789.") != std::string::npos) continue;
    const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
    const std::string full = Join(folder, name);
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Signal 0 sends nothing and only tests whether the process exists. ESRCH alone proves it
    // gone; EPERM means it runs under another user.
    const bool writerGone = pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    // The age test catches leftovers whose pid now belongs to an unrelated process.
    const bool old = now - st.st_mtime > 3600;
    if ((writerGone || old) && ::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  // Create each prefix in turn; an existing folder is fine, and so is one
  // made by someone else between our check and our mkdir.
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading slash. "/a/b" yields "/a" and then, when no slash is
    // left, the whole "/a/b", which also ends the loop.
    pos = path.find('/', pos + 1);
    std::string prefix = path.substr(0, pos);
    if (prefix.empty() || prefix == "/") continue;
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  // EEXIST may also have come from a plain file of that name, so the final check decides whether a
  // folder is there.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Puts exactly one slash at the seam: "/a/" and "/b" give "/a/b". A name with a leading slash
// therefore stays below the folder, and an empty part adds no slash.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  bool folderSlash = folder.back() == '/';
  bool nameSlash = name.front() == '/';
  if (folderSlash && nameSlash) return folder + name.substr(1);
  if (folderSlash || nameSlash) return folder + name;
  return folder + "/" + name;
}

// The path is returned even if the folder could not be created; that failure is only logged.
std::string DataFolder(const std::string& overridePath) {
  std::string folder;
  if (!overridePath.empty()) {
    folder = overridePath;
  } else {
    // Relative values of these variables are ignored, as the XDG rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') {
      folder = Join(xdg, "letterrain");
    } else {
      std::string h = home && home[0] == '/' ? home : "";
      if (h.empty()) {
        // No usable $HOME: ask the password database.
        std::vector<char> buf(16384);
        // The strings in pw point into buf, so the home folder is copied into h before buf goes
        // out of scope.
        struct passwd pw;
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
          h = found->pw_dir;
      }
      // With no home folder at all, the data goes to a folder relative to the working directory.
      folder = h.empty() ? std::string("letterrain-data") : Join(h, ".local/share/letterrain");
    }
  }
  if (!MakeDirs(folder))
    Log("files: cannot create the data folder " + folder + ": " + std::strerror(errno));
  return folder;
}

// Climbs from the binary's folder and accepts a root only if it has a content folder. For
// /usr/bin/letterrain it tries /usr/bin/share/letterrain, then /usr/share/letterrain.
std::string DataRootBeside(const std::string& exe) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path dir = fs::path(exe).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    fs::path root = dir / "share" / "letterrain";
    if (fs::is_directory(root / "content", ec)) return root.string();
    // The parent of the root folder is the root itself, so without this the loop would not end.
    if (dir == dir.root_path()) break;
  }
  return "";
}

std::string DataRoot() {
  static const std::string found = [] {
    std::error_code ec;
    std::string root = DataRootBeside(std::filesystem::read_symlink("/proc/self/exe", ec).string());
#ifdef LR_SOURCE_DIR
    // A build without a binary's folder to look in (the web edition's files
    // sit under this folder in the source layout).
    if (root.empty()) root = LR_SOURCE_DIR;
#endif
    return root;
  }();
  return found;
}

}  // namespace lr::files
