#include "engine/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "tests/engine/temp_dir.h"

namespace lr {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs `body` with the permissions of an ordinary user. As root every
// permission check passes, so root switches its effective ids to "nobody"
// for the duration; returns false when that is not possible.
bool AsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return true;
  }
  if (::setegid(65534) != 0) return false;
  if (::seteuid(65534) != 0) {
    (void)::setegid(0);
    return false;
  }
  body();
  bool restored = ::seteuid(0) == 0 && ::setegid(0) == 0;
  if (!restored) std::abort();  // the rest of the run would be wrong
  return true;
}

// ---------------------------------------------------------------------------

TEST(Files, WriteThenReadGivesTheSameBytes) {
  TempDir dir;
  const std::string path = dir / "save.bin";
  const std::string cases[] = {std::string("a\0b\xff\n", 5), "", std::string(1 << 20, 'z'),
                               "Yağmur ☔"};
  for (const std::string& bytes : cases) {
    std::string err;
    ASSERT_TRUE(files::WriteAll(path, bytes, &err)) << err;
    std::optional<std::string> back = files::ReadAll(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == bytes) << "size " << bytes.size();
  }
  // Only the target is left: no temporary files beside it.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"save.bin"});
}

TEST(Files, ReadAllOfWhatIsNotAReadableFile) {
  TempDir dir;
  EXPECT_EQ(files::ReadAll(dir / "missing"), std::nullopt);
  EXPECT_EQ(files::ReadAll(dir.path()), std::nullopt);
  EXPECT_EQ(files::ReadAll(""), std::nullopt);
  // A content or settings file that is a link to a device is refused, not
  // read until memory runs out.
  const std::string zero = dir / "zero.json";
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  EXPECT_EQ(files::ReadAll(zero), std::nullopt);
  // A FIFO is refused at once, not waited on for a writer. (Should it block,
  // a writer opened and closed here ends the read, so the test fails
  // instead of hanging.)
  const std::string fifo = dir / "levels.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] { return files::ReadAll(fifo); });
  const bool atOnce = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!atOnce) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  EXPECT_TRUE(atOnce) << "ReadAll waited on a FIFO";
  EXPECT_EQ(read.get(), std::nullopt);
}

// A failed write reports why and leaves the old file as it was.
class FailedWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_ / "data";
    target_ = folder_ + "/save.bin";
    ASSERT_TRUE(files::MakeDirs(folder_));
    ASSERT_TRUE(files::WriteAll(target_, "old contents"));
  }
  void ExpectOldFileKept() {
    EXPECT_EQ(files::ReadAll(target_), "old contents");
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"save.bin"});
  }
  TempDir dir_;
  std::string folder_, target_;
};

TEST_F(FailedWrite, FolderIsReadOnly) {
  // The test folder must be reachable by the ordinary user; only the data
  // folder itself refuses new files.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  bool ok = true;
  std::string err;
  if (!AsOrdinaryUser([&] { ok = files::WriteAll(target_, "new contents", &err); }))
    GTEST_SKIP() << "cannot drop root permissions here";
  EXPECT_FALSE(ok);
  EXPECT_NE(err, "");
  ::chmod(folder_.c_str(), 0755);
  ExpectOldFileKept();
}

TEST_F(FailedWrite, TargetIsAFolder) {
  const std::string sub = folder_ + "/sub";
  ASSERT_TRUE(files::MakeDirs(sub));
  ASSERT_TRUE(files::WriteAll(sub + "/inside", "x"));
  std::string err;
  EXPECT_FALSE(files::WriteAll(sub, "new contents", &err));
  EXPECT_NE(err, "");
  EXPECT_TRUE(fs::is_directory(sub));
  EXPECT_EQ(files::ReadAll(sub + "/inside"), "x");
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"save.bin", "sub"}));
}

TEST_F(FailedWrite, FolderIsMissingOrAFile) {
  for (const std::string& path : {folder_ + "/nope/save.bin", target_ + "/child"}) {
    std::string err;
    EXPECT_FALSE(files::WriteAll(path, "new contents", &err)) << path;
    EXPECT_NE(err, "") << path;
  }
  ExpectOldFileKept();
}

TEST(Files, ConcurrentWritersEachReplaceTheWholeFile) {
  // Writers racing on one target must not share a temporary file: the result
  // is always one writer's complete contents.
  TempDir dir;
  const std::string path = dir / "shared.bin";
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < 8; ++w) {
    writers.emplace_back([&, w] {
      const std::string bytes(64 * 1024, static_cast<char>('a' + w));
      for (int i = 0; i < 20; ++i)
        if (!files::WriteAll(path, bytes)) ++failures;
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::string back = files::ReadAll(path).value();
  ASSERT_EQ(back.size(), 64u * 1024);
  EXPECT_EQ(back.find_first_not_of(back[0]), std::string::npos);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shared.bin"});
}

TEST(Files, MakeDirsCreatesEveryLevel) {
  TempDir dir;
  EXPECT_TRUE(files::MakeDirs(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(files::MakeDirs(dir / "a/b/c/"));  // already there
  EXPECT_TRUE(files::MakeDirs(dir / "a//b"));
  ASSERT_TRUE(files::WriteAll(dir / "file", "x"));
  EXPECT_FALSE(files::MakeDirs(dir / "file"));
  EXPECT_FALSE(files::MakeDirs(dir / "file/below"));
  EXPECT_FALSE(files::MakeDirs(""));
}

TEST(Files, Join) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"/data", "prefs.db", "/data/prefs.db"}, {"/data/", "prefs.db", "/data/prefs.db"},
      {"/data", "/prefs.db", "/data/prefs.db"}, {"/data/", "/prefs.db", "/data/prefs.db"},
      {"", "prefs.db", "prefs.db"},          {"/data", "", "/data"},
      {"rel", "a/b", "rel/a/b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files::Join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// DataFolder reads the environment; each case sets it and restores it.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  TempDir dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, ChoosesAndCreatesTheFolder) {
  const std::string home = dir_ / "home", xdg = dir_ / "xdg";
  struct Case {
    const char* name;
    std::string override;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"override wins", dir_ / "custom/place", xdg, dir_ / "custom/place"},
      {"XDG_DATA_HOME", "", xdg, xdg + "/letterrain"},
      {"no XDG_DATA_HOME", "", std::nullopt, home + "/.local/share/letterrain"},
      {"empty XDG_DATA_HOME", "", "", home + "/.local/share/letterrain"},
      {"relative XDG_DATA_HOME", "", "rel/xdg", home + "/.local/share/letterrain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("HOME", home);
    Set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(files::DataFolder(c.override), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  EXPECT_FALSE(fs::exists("rel"));
}

}  // namespace
}  // namespace lr
