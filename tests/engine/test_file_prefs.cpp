// The file-backed preference store (the web edition's) and the write
// observer the web edition uses to copy its data folder to the browser.
#include "engine/FilePrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Files.h"
#include "tests/engine/temp_dir.h"

namespace lr {
namespace {

using test::TempDir;

// Comparing bit patterns tells -0.0f from 0.0f, which == treats as equal. Copying the bytes avoids
// reading a float through an integer pointer.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST(FilePrefs, ValuesOfEveryKindReadBackExactlyAfterReopening) {
  TempDir dir;
  const std::string path = dir / "p.prefs";
  // The explicit length keeps the zero byte in the middle. It also takes in the literal's closing
  // zero, since only 7 characters are written out, so the value ends with a zero byte as well.
  const std::string binary("a\0b\nc\td", 8);
  const std::vector<float> floats = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(), 3.4e38f};
  {
    FilePrefs p(path);
    EXPECT_TRUE(p.OpenError().empty());
    p.SetInt("min", INT32_MIN);
    p.SetInt("max", INT32_MAX);
    for (size_t i = 0; i < floats.size(); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
    p.SetString("binary", binary);
    p.SetString("", "empty key");
    p.SetString("empty", "");
    // A line break and numbers inside a key would mislead a reader that split the file at lines or
    // spaces; the stored lengths have to decide where a key ends.
    p.SetString("line\nkey 12 3\n", "looks like a record");
    ASSERT_TRUE(p.Save());
  }
  FilePrefs q(path);
  EXPECT_TRUE(q.OpenError().empty());
  EXPECT_EQ(q.GetInt("min"), INT32_MIN);
  EXPECT_EQ(q.GetInt("max"), INT32_MAX);
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(Bits(q.GetFloat("f" + std::to_string(i), 9.0f)), Bits(floats[i])) << i;
  EXPECT_EQ(q.GetString("binary"), binary);
  EXPECT_EQ(q.GetString(""), "empty key");
  EXPECT_TRUE(q.HasKey("empty"));
  EXPECT_EQ(q.GetString("line\nkey 12 3\n"), "looks like a record");
  // The kind is kept: an int is not read as a float.
  EXPECT_EQ(q.GetFloat("max", -1.0f), -1.0f);
}

TEST(FilePrefs, DeletionsAndClearingReachTheFile) {
  TempDir dir;
  const std::string path = dir / "p.prefs";
  {
    FilePrefs p(path);
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    ASSERT_TRUE(p.Save());
    // The key is already on disk, so the second save has to remove it there, not just from memory.
    p.DeleteKey("a");
    ASSERT_TRUE(p.Save());
  }
  {
    FilePrefs p(path);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("b"), 2);
    p.DeleteAll();
    ASSERT_TRUE(p.Save());
  }
  FilePrefs p(path);
  EXPECT_FALSE(p.HasKey("b"));
}

// A file cut short, a foreign file or a record whose length runs past the
// end: the store starts empty, says why, and keeps the bad file aside.
TEST(FilePrefs, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
  std::string good;
  {
    std::map<std::string, MemoryPrefs::Value> v = {{"level", int32_t{12}}, {"name", std::string("Ada")}};
    good = FilePrefs::Encode(v);
  }
  // A record's header gives its kind, key length and value length. "s 4 900" promises 900 bytes
  // that never come, "i 1 3" reads key "x" and value "1x2", which is no number, and "q 1 1" has
  // fitting lengths but a kind that does not exist.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut short", good.substr(0, good.size() - 3)},
      {"not this format", "SQLite format 3\0"},
      {"length past the end", "LRPREFS 1\ns 4 900\nname"},
      {"bad int", "LRPREFS 1\ni 1 3\nx1x2\n"},
      {"unknown kind", "LRPREFS 1\nq 1 1\nxy\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string path = dir / "p.prefs";
    ASSERT_TRUE(files::WriteAll(path, bytes));
    FilePrefs p(path);
    EXPECT_FALSE(p.OpenError().empty());
    // One bad record rejects the whole file: in the shortened one, the cut falls at the end, yet
    // "level" is not kept either.
    EXPECT_FALSE(p.HasKey("level"));
    // A missing copy reads as "", which matches none of the cases, so it fails here too.
    EXPECT_EQ(files::ReadAll(path + ".damaged").value_or(""), bytes);
    p.SetInt("level", 3);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(FilePrefs(path).GetInt("level"), 3);
  }
}

TEST(FilePrefs, ASaveTheDiskRefusesKeepsTheChangesForTheNextSave) {
  TempDir dir;
  const std::string folder = dir / "later";
  FilePrefs p(folder + "/p.prefs");
  p.SetInt("coins", 40);
  EXPECT_FALSE(p.Save());  // the folder is not there yet
  ASSERT_TRUE(files::MakeDirs(folder));
  // Nothing was set since the refused save, so this one must still know of the unsaved change.
  // Reopening the file proves that it was written and not merely reported as saved.
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(FilePrefs(folder + "/p.prefs").GetInt("coins"), 40);
}

TEST(WriteObserver, HearsOfEveryWholeFileWrittenAndOfNoFailedOne) {
  TempDir dir;
  std::vector<std::string> heard;
  // The observer is shared by the whole process and holds a reference to `heard`, so it has to be
  // removed before this test returns.
  files::SetWriteObserver([&](const std::string& p) { heard.push_back(p); });
  EXPECT_TRUE(files::WriteAll(dir / "a", "1"));
  EXPECT_FALSE(files::WriteAll(dir / "missing/b", "2"));
  FilePrefs prefs(dir / "p.prefs");
  prefs.SetInt("x", 1);
  EXPECT_TRUE(prefs.Save());
  files::SetWriteObserver({});
  EXPECT_TRUE(files::WriteAll(dir / "c", "3"));
  // The exact list also shows that opening a store whose file does not exist writes nothing, and
  // that a store's save is heard under its final path.
  EXPECT_EQ(heard, (std::vector<std::string>{dir / "a", dir / "p.prefs"}));
}

}  // namespace
}  // namespace lr
