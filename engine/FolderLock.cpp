/*
 * Guards a folder with a non-blocking flock on a file inside it. The file is left in place
 * afterwards: its presence means nothing, only the lock held through fd_ counts.
 */
#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Files.h"

namespace lr {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

FolderLock::Result FolderLock::Take(const std::string& folder, std::string* why) {
  // An object that already holds a lock reports success without looking at `folder`.
  if (fd_ >= 0) return Result::Locked;
  const std::string path = files::Join(folder, ".lock");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A folder that cannot be written may still hold a lock file from before.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Unlockable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int e = errno;
    ::close(fd);
    // Busy leaves `why` untouched; only Unlockable fills it in.
    if (e == EWOULDBLOCK) return Result::Busy;
    if (why) *why = "cannot lock " + path + ": " + std::strerror(e);
    return Result::Unlockable;
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace lr
