#pragma once
// One game at a time on a data folder: a lock (flock) on the file ".lock"
// in it, held for as long as the object lives. A second game on the same
// folder would otherwise overwrite the first one's progress when it quits.
#include <string>

namespace lr {

class FolderLock {
 public:
  enum class Result { Locked, Busy, Unlockable };
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Busy: another process holds the lock. Unlockable: the lock file cannot
  // be made or opened (a folder that cannot be written); `why` says why.
  Result Take(const std::string& folder, std::string* why = nullptr);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace lr
