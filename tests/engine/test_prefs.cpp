#include "engine/Prefs.h"
#include "engine/FilePrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "engine/Files.h"
#include "tests/engine/temp_dir.h"

namespace lr {
namespace {

using test::TempDir;

enum class Type { Int, Float, String };

// Each type stores the same value, 7, so a store that converted between types would answer a
// wrong-type read with 7 instead of the default that ExpectOnlyType looks for.
void Write(Prefs& p, const std::string& key, Type t) {
  switch (t) {
    case Type::Int: p.SetInt(key, 7); break;
    case Type::Float: p.SetFloat(key, 7.0f); break;
    case Type::String: p.SetString(key, "7"); break;
  }
}

// Reads `key` under each type and checks that only the written type yields
// the stored value; the others yield the default given with the read.
void ExpectOnlyType(const Prefs& p, const std::string& key, Type written) {
  SCOPED_TRACE("key " + key);
  EXPECT_TRUE(p.HasKey(key));
  EXPECT_EQ(p.GetInt(key, -1), written == Type::Int ? 7 : -1);
  EXPECT_EQ(p.GetFloat(key, -1.5f), written == Type::Float ? 7.0f : -1.5f);
  EXPECT_EQ(p.GetString(key, "def"), written == Type::String ? "7" : "def");
}

// ---------------------------------------------------------------------------
// Behaviour both stores share, checked on each.

class PrefsContract : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter is true for SQLite. prefs_ is declared after dir_ and so destroyed first, which
  // closes the database before its folder's object goes.
  void SetUp() override {
    if (GetParam())
      prefs_ = std::make_unique<SqlitePrefs>(dir_ / "prefs.db");
    else
      prefs_ = std::make_unique<MemoryPrefs>();
  }
  TempDir dir_;
  std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsContract, ReadUnderAnotherTypeYieldsTheDefault) {
  Prefs& p = *prefs_;
  Write(p, "i", Type::Int);
  Write(p, "f", Type::Float);
  Write(p, "s", Type::String);
  ExpectOnlyType(p, "i", Type::Int);
  ExpectOnlyType(p, "f", Type::Float);
  ExpectOnlyType(p, "s", Type::String);
  EXPECT_FALSE(p.HasKey("missing"));
  EXPECT_EQ(p.GetInt("missing", 3), 3);

  // Writing a key under a new type replaces the old type entirely.
  p.SetString("i", "7");
  ExpectOnlyType(p, "i", Type::String);
}

TEST_P(PrefsContract, DeleteKeyAndDeleteAll) {
  Prefs& p = *prefs_;
  p.SetInt("a", 1);
  p.SetInt("b", 2);
  p.DeleteKey("a");
  p.DeleteKey("never-there");
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_EQ(p.GetInt("a", 9), 9);
  EXPECT_EQ(p.GetInt("b"), 2);
  p.DeleteAll();
  EXPECT_FALSE(p.HasKey("b"));
  p.SetInt("c", 3);
  EXPECT_EQ(p.GetInt("c"), 3);
  EXPECT_TRUE(p.Save());
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// ---------------------------------------------------------------------------
// The SQLite store on disk.

class SqlitePrefsFile : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_ / "prefs.db";
};

TEST_F(SqlitePrefsFile, ValuesAndTypesSurviveReopen) {
  // The length is given because the constructor would otherwise stop at the zero byte and leave
  // just "a".
  const std::string nul("a\0b", 3);
  const float tiny = std::numeric_limits<float>::denorm_min();
  {
    SqlitePrefs p(path_);
    EXPECT_EQ(p.OpenError(), "");
    p.SetInt("int.max", std::numeric_limits<int32_t>::max());
    p.SetInt("int.min", std::numeric_limits<int32_t>::min());
    p.SetFloat("float.whole", 3.0f);  // must not come back as an int
    p.SetInt("int.three", 3);         // must not come back as a float
    p.SetFloat("float.tiny", tiny);
    p.SetFloat("float.inf", -std::numeric_limits<float>::infinity());
    p.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    p.SetString("str.empty", "");
    p.SetString("str.utf8", "Harf Yağmuru — ğüşöçıİ 🌧");
    p.SetString("str.nul", nul);
    p.SetString("str.big", std::string(200000, 'x'));
    // Keys are data, never SQL.
    p.SetString("'); DROP TABLE prefs; --", "q");
    p.SetString("", "empty key");
    p.SetString("anahtar ğüş", "tr");
    p.SetString(nul, "nul key");
    ASSERT_TRUE(p.Save());
  }
  SqlitePrefs p(path_);
  EXPECT_EQ(p.OpenError(), "");
  EXPECT_EQ(p.GetInt("int.max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p.GetInt("int.min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(p.GetFloat("float.whole"), 3.0f);
  EXPECT_EQ(p.GetInt("float.whole", -1), -1);
  EXPECT_EQ(p.GetInt("int.three"), 3);
  EXPECT_EQ(p.GetFloat("int.three", -1.0f), -1.0f);
  EXPECT_EQ(p.GetFloat("float.tiny"), tiny);
  EXPECT_EQ(p.GetFloat("float.inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so an equality check could not pass.
  EXPECT_TRUE(std::isnan(p.GetFloat("float.nan")));
  EXPECT_TRUE(p.HasKey("str.empty"));
  EXPECT_EQ(p.GetString("str.empty", "def"), "");
  EXPECT_EQ(p.GetString("str.utf8"), "Harf Yağmuru — ğüşöçıİ 🌧");
  EXPECT_EQ(p.GetString("str.nul"), nul);
  EXPECT_EQ(p.GetString("str.big").size(), 200000u);
  EXPECT_EQ(p.GetString("'); DROP TABLE prefs; --"), "q");
  EXPECT_EQ(p.GetString(""), "empty key");
  EXPECT_EQ(p.GetString("anahtar ğüş"), "tr");
  EXPECT_EQ(p.GetString(nul), "nul key");
  EXPECT_FALSE(p.HasKey("a"));  // the NUL key is not cut short
}

// The destructor must not save: "kept" is 1 on reopening, not 100. Deletions wait for Save as
// writes do, and a DeleteAll followed by a write must keep that order, or the new value would be
// erased too.
TEST_F(SqlitePrefsFile, OnlySavedChangesReachTheDisk) {
  {
    SqlitePrefs p(path_);
    p.SetInt("kept", 1);
    p.SetInt("deleted", 2);
    ASSERT_TRUE(p.Save());
    p.SetInt("kept", 100);  // never saved
    p.SetInt("unsaved", 3);
  }
  {
    SqlitePrefs p(path_);
    EXPECT_EQ(p.GetInt("kept"), 1);
    EXPECT_FALSE(p.HasKey("unsaved"));
    p.DeleteKey("deleted");
    ASSERT_TRUE(p.Save());
  }
  {
    SqlitePrefs p(path_);
    EXPECT_FALSE(p.HasKey("deleted"));
    EXPECT_EQ(p.GetInt("kept"), 1);
    // DeleteAll then new writes: only the new writes are left.
    p.DeleteAll();
    p.SetString("after", "x");
    ASSERT_TRUE(p.Save());
  }
  SqlitePrefs p(path_);
  EXPECT_FALSE(p.HasKey("kept"));
  EXPECT_EQ(p.GetString("after"), "x");
}

// "Delete all" with nothing else pending is a change of its own: the
// deleted values do not come back at the next start, in either store on
// disk, whether they were written in this run or read from the file.
TEST(PrefsOnDisk, DeleteAllAloneIsWritten) {
  struct Store {
    const char* name;
    std::function<std::unique_ptr<Prefs>(const std::string&)> open;
  };
  const Store stores[] = {
      {"SQLite", [](const std::string& p) { return std::make_unique<SqlitePrefs>(p); }},
      {"file", [](const std::string& p) { return std::make_unique<FilePrefs>(p); }},
  };
  for (const Store& s : stores) {
    for (bool reopened : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (reopened ? ", values read from the file" : ", values of this run"));
      TempDir dir;
      const std::string path = dir / "prefs";
      auto p = s.open(path);
      p->SetInt("level", 12);
      p->SetString("name", "Ada");
      ASSERT_TRUE(p->Save());
      if (reopened) p = s.open(path);
      ASSERT_EQ(p->GetInt("level"), 12);
      p->DeleteAll();
      ASSERT_TRUE(p->Save());
      p = s.open(path);
      EXPECT_FALSE(p->HasKey("level"));
      EXPECT_FALSE(p->HasKey("name"));
    }
  }
}

TEST_F(SqlitePrefsFile, SaveWithNothingPendingSucceedsAndChangesNothing) {
  {
    SqlitePrefs fresh(path_);
    EXPECT_TRUE(fresh.Save());
    fresh.SetInt("a", 1);
    ASSERT_TRUE(fresh.Save());
    EXPECT_TRUE(fresh.Save());
    EXPECT_TRUE(fresh.Save());
  }
  SqlitePrefs p(path_);
  EXPECT_EQ(p.GetInt("a"), 1);
  EXPECT_TRUE(p.Save());
}

// A failed Save must not forget what it tried to write. Nothing is set again after the rollback,
// so the 2 and 3 read at the end can only come from changes kept through the refusal.
TEST_F(SqlitePrefsFile, RefusedSaveKeepsChangesPending) {
  SqlitePrefs p(path_);
  p.SetInt("a", 1);
  ASSERT_TRUE(p.Save());

  // Another connection holds the write lock, so the save cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  p.SetInt("a", 2);
  p.SetInt("b", 3);
  EXPECT_FALSE(p.Save());
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(p.Save());
  SqlitePrefs reopened(path_);
  EXPECT_EQ(reopened.GetInt("a"), 2);
  EXPECT_EQ(reopened.GetInt("b"), 3);
}

// Replaces the same number of old bytes, so the file keeps its length. The range must lie within
// the file: an offset past its end makes replace throw, and bytes running over the end would
// lengthen it.
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
  std::string data = files::ReadAll(path).value();
  data.replace(offset, bytes.size(), bytes);
  ASSERT_TRUE(files::WriteAll(path, data));
}

// Saves in a child process that is then killed at once: no destructor, no
// close, so the journal is left as a crash would leave it.
void SaveAndDie(const std::string& path, const std::function<void(Prefs&)>& fill) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SqlitePrefs p(path);
    fill(p);
    // SIGKILL cannot be caught, so no destructor or exit handler runs after the save. If Save
    // fails, _Exit skips them too but ends the child without a signal, which the parent's check
    // reports.
    if (p.Save()) ::kill(::getpid(), SIGKILL);
    std::_Exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child could not save";
}

TEST_F(SqlitePrefsFile, CommittedSaveSurvivesAKilledProcess) {
  SaveAndDie(path_, [](Prefs& p) { p.SetString("level", "42"); });
  SqlitePrefs p(path_);
  EXPECT_EQ(p.OpenError(), "");
  EXPECT_EQ(p.GetString("level"), "42");
}

// ---------------------------------------------------------------------------
// Damaged files: start empty, report it, keep the old file beside.

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

// The values alone take 200 * 100 = 20000 bytes, so the file reaches well past offset 8192 and
// damage done at 4096 falls on existing data. The store is closed on return, before a caller edits
// the file.
void WriteGoodStore(const std::string& path) {
  SqlitePrefs p(path);
  for (int i = 0; i < 200; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(p.Save());
}


const Damage kDamages[] = {
    {"NotSqlite", [](const std::string& p) { ASSERT_TRUE(files::WriteAll(p, "{\"json\": 1}\n")); }},
    {"BadHeader",
     [](const std::string& p) {
       WriteGoodStore(p);
       // Changes a single character, the 3 of the header "SQLite format 3", and leaves the rest of
       // the file as it was.
       Overwrite(p, 0, "SQLite format 2");
     }},
    {"BadPage",
     [](const std::string& p) {
       WriteGoodStore(p);
       // Bytes 4096 to 8191 are overwritten while the header stays intact, so the start of the
       // file does not give the damage away.
       Overwrite(p, 4096, std::string(4096, '\xff'));
     }},
    {"Truncated",
     [](const std::string& p) {
       WriteGoodStore(p);
       std::string data = files::ReadAll(p).value();
       // Keeps 4196 bytes: the header still looks right, but the file is shorter than its contents
       // need.
       ASSERT_TRUE(files::WriteAll(p, data.substr(0, 4096 + 100)));
     }},
    {"ForeignTable",
     [](const std::string& p) {
       // A sound database whose prefs table has other columns, so the store has to notice the
       // shape of the table and not just that of the file.
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
       sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, number INTEGER);", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
     }},
};

class DamagedPrefs : public ::testing::TestWithParam<Damage> {
 protected:
  TempDir dir_;
  std::string path_ = dir_ / "prefs.db";
};

// The bytes are copied before the store opens the file, to compare with the one moved aside. The
// second opening reports no error, because the path now holds the new store with "fresh" in it.
TEST_P(DamagedPrefs, StartsEmptyAndMovesTheFileAside) {
  GetParam().apply(path_);
  const std::string damaged = files::ReadAll(path_).value();
  {
    SqlitePrefs p(path_);
    EXPECT_NE(p.OpenError(), "");
    EXPECT_FALSE(p.HasKey("key1"));
    EXPECT_TRUE(files::ReadAll(path_ + ".damaged") == damaged) << "the damaged file was changed";
    p.SetInt("fresh", 1);
    EXPECT_TRUE(p.Save());
  }
  SqlitePrefs p(path_);
  EXPECT_EQ(p.OpenError(), "");
  EXPECT_EQ(p.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPrefs, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// An earlier damaged file must stay as it was, so the next one gets the suffix .damaged.2 instead.
TEST_F(SqlitePrefsFile, ASecondDamagedFileDoesNotReplaceTheFirst) {
  ASSERT_TRUE(files::WriteAll(path_, "first damaged file"));
  { SqlitePrefs p(path_); }
  ASSERT_TRUE(files::WriteAll(path_, "second damaged file"));
  { SqlitePrefs p(path_); }
  EXPECT_EQ(files::ReadAll(path_ + ".damaged"), "first damaged file");
  EXPECT_EQ(files::ReadAll(path_ + ".damaged.2"), "second damaged file");
}

// One path lies in a folder that does not exist, the other is itself a folder. Both stores still
// take and return values in memory, but Save must return false since nothing reaches the disk, and
// the missing folders are not created.
TEST_F(SqlitePrefsFile, UnusablePlaceReportsAndRunsInMemory) {
  const std::string cases[] = {dir_ / "no/such/folder/prefs.db", dir_.path()};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    SqlitePrefs p(path);
    EXPECT_NE(p.OpenError(), "");
    p.SetInt("a", 5);
    EXPECT_EQ(p.GetInt("a"), 5);
    EXPECT_FALSE(p.Save());
  }
  // A folder standing where the file should be is left alone.
  EXPECT_FALSE(files::Exists(dir_.path() + ".damaged"));
  EXPECT_FALSE(files::Exists(dir_ / "no"));
}

}  // namespace
}  // namespace lr
