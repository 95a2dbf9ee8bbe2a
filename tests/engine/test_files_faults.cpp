// Whole-file writes under system calls that misbehave as real ones may: a
// write that takes fewer bytes than asked, a write interrupted by a signal.
// The test program itself provides write, fsync and rename, which pass every
// call on to the C library and, while a case is armed, cut writes short and
// record the order of the calls on the files of the case's folder.
#include <dlfcn.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "tests/engine/temp_dir.h"

namespace {

struct Injection {
  std::atomic<bool> armed{false};
  size_t longestWrite = 0;   // 0: writes are whole
  int interruptEvery = 0;    // every n-th write fails with EINTR first; 0: never
  int writes = 0;
  std::mutex m;
  std::vector<std::string> calls;  // "write", "fsync", "rename" on armed descriptors
};

Injection& Shim() {
  static Injection s;
  return s;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Only the files of the case matter: descriptors 0-2 carry the test's own output.
bool Watched(int fd) { return Shim().armed && fd > 2; }

void Record(const std::string& call) {
  std::lock_guard<std::mutex> lock(Shim().m);
  Shim().calls.push_back(call);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!Watched(fd)) return real(fd, buf, n);
  Injection& s = Shim();
  if (s.interruptEvery > 0 && ++s.writes % s.interruptEvery == 0) {
    errno = EINTR;
    return -1;
  }
  if (s.longestWrite > 0) n = std::min(n, s.longestWrite);
  const ssize_t done = real(fd, buf, n);
  if (done > 0) Record("write");
  return done;
}

extern "C" int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  if (Watched(fd)) Record("fsync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (Shim().armed) Record("rename");
  return real(from, to);
}

namespace lr {
namespace {

struct FaultCase {
  const char* name;
  size_t longestWrite;
  int interruptEvery;
};

TEST(FilesUnderFaults, ShortAndInterruptedWritesStillGiveTheWholeFileFlushedBeforeTheRename) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
  bytes += std::string(3, '\0') + "end";
  const FaultCase cases[] = {
      {"whole writes", 0, 0},
      {"seven bytes at a time", 7, 0},
      {"one byte at a time", 1, 0},
      {"every third write interrupted", 100, 3},
  };
  for (const FaultCase& c : cases) {
    test::TempDir dir;
    const std::string path = dir / "save.bin";
    ASSERT_TRUE(files::WriteAll(path, "old contents")) << c.name;
    Injection& s = Shim();
    s.calls.clear();
    s.writes = 0;
    s.longestWrite = c.longestWrite;
    s.interruptEvery = c.interruptEvery;
    s.armed = true;
    std::string error;
    const bool ok = files::WriteAll(path, bytes, &error);
    s.armed = false;
    ASSERT_TRUE(ok) << c.name << ": " << error;
    EXPECT_EQ(files::ReadAll(path).value_or(""), bytes) << c.name;
    // Every byte is written, then flushed, and only then does the new file
    // take the old one's name.
    const auto& calls = s.calls;
    const auto rename = std::find(calls.begin(), calls.end(), "rename");
    ASSERT_NE(rename, calls.end()) << c.name;
    const auto flush = std::find(calls.begin(), calls.end(), "fsync");
    ASSERT_NE(flush, calls.end()) << c.name;
    EXPECT_LT(flush, rename) << c.name << ": the data must be on disk before the rename";
    EXPECT_EQ(std::find(flush, calls.end(), "write"), calls.end()) << c.name << ": a write after the flush";
    if (c.longestWrite > 0) {
      EXPECT_GE(std::count(calls.begin(), calls.end(), "write"), static_cast<long>(bytes.size() / c.longestWrite))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace lr
