// The preference store under errors that say nothing against its file: the
// file is kept as it is, the store runs from memory, and a later save writes
// to the same file once writing works again. Only a file SQLite itself calls
// damaged is set aside (see test_prefs.cpp for those).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/Files.h"
#include "engine/Prefs.h"
#include "tests/engine/temp_dir.h"

namespace lr {
namespace {

using test::TempDir;

TEST(PrefsErrors, AnOpenErrorKeepsTheFileAndTheNextSaveWritesIntoIt) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  {
    SqlitePrefs p(path);
    p.SetString("kaEMail", "player@example.org");
    p.SetInt("blmXsglm", -123);
    ASSERT_TRUE(p.Save());
  }
  const std::string before = files::ReadAll(path).value();
  // The store keeps a write-ahead journal beside it; a folder where that
  // journal must go makes every open fail with an error that is not damage
  // (as a disk too full for the journal does).
  ASSERT_TRUE(files::MakeDirs(path + "-wal"));
  {
    SqlitePrefs p(path);
    EXPECT_NE(p.OpenError(), "");
    EXPECT_EQ(p.MovedAside(), "");
    EXPECT_FALSE(files::Exists(path + ".damaged")) << "a healthy file was set aside";
    EXPECT_EQ(files::ReadAll(path), before) << "the file was changed";
    // The run goes on in memory.
    p.SetInt("ses", 1);
    EXPECT_EQ(p.GetInt("ses"), 1);
    EXPECT_FALSE(p.Save());
    // Writing works again: the same save reaches the same file, and what the
    // file held before is still there.
    std::filesystem::remove(path + "-wal");
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(p.GetString("kaEMail"), "player@example.org");
  }
  SqlitePrefs reopened(path);
  EXPECT_EQ(reopened.OpenError(), "");
  EXPECT_EQ(reopened.GetInt("ses"), 1);
  EXPECT_EQ(reopened.GetString("kaEMail"), "player@example.org");
  EXPECT_EQ(reopened.GetInt("blmXsglm"), -123);
}

TEST(PrefsErrors, AValueWrittenInMemoryWinsOverTheFileWhenWritingResumes) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  {
    SqlitePrefs p(path);
    p.SetInt("ses", 0);
    p.SetInt("izsay", 4);
    ASSERT_TRUE(p.Save());
  }
  ASSERT_TRUE(files::MakeDirs(path + "-wal"));
  SqlitePrefs p(path);
  p.SetInt("ses", 1);
  p.DeleteKey("izsay");
  std::filesystem::remove(path + "-wal");
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(p.GetInt("ses"), 1);
  EXPECT_FALSE(p.HasKey("izsay"));
  SqlitePrefs reopened(path);
  EXPECT_EQ(reopened.GetInt("ses"), 1);
  EXPECT_FALSE(reopened.HasKey("izsay"));
}

TEST(PrefsErrors, ADamagedFileIsReportedAsMovedAside) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  ASSERT_TRUE(files::WriteAll(path, "not a database at all, but long enough to be read as one"));
  SqlitePrefs p(path);
  EXPECT_EQ(p.MovedAside(), path + ".damaged");
  EXPECT_TRUE(files::Exists(path + ".damaged"));
  MemoryPrefs m;
  EXPECT_EQ(m.MovedAside(), "");
}

}  // namespace
}  // namespace lr
