// Where the program finds its shipped data: share/letterrain beside the
// binary's folder or a parent of it, or the folder given with --data-root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "temp_dir.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

TEST(DataRoot, FoundBesideTheBinarysFolderOrAParent) {
  test::TempDir t;
  const fs::path top = t.path();
  fs::create_directories(top / "usr/bin");
  fs::create_directories(top / "usr/games");
  fs::create_directories(top / "usr/share/letterrain/content");
  fs::create_directories(top / "build/tools/icon");
  fs::create_directories(top / "build/share/letterrain/content");
  fs::create_directories(top / "empty/share/letterrain");  // no content: not a data root
  fs::create_directories(top / "empty/bin");
  struct Case {
    const char* binary;
    fs::path root;
  } cases[] = {
      {"usr/bin/letterrain", top / "usr/share/letterrain"},
      {"usr/games/letterrain", top / "usr/share/letterrain"},  // the Debian package's place
      {"build/tools/icon/letterrain-icon", top / "build/share/letterrain"},
      {"empty/bin/letterrain", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary);
    EXPECT_EQ(files::DataRootBeside((top / c.binary).string()), c.root.string());
  }
}

TEST(DataRoot, ThisProgramFindsTheBuildTrees) {
  // The program's composition root takes this one unless --data-root names
  // another (handed to the sessions: tests/app/test_offline.cpp).
  const std::string found = files::DataRoot();
  EXPECT_FALSE(found.empty());
  EXPECT_TRUE(fs::is_directory(fs::path(found) / "content"));
}

}  // namespace
}  // namespace lr
