// Bad save files and a data folder that refuses writes: nothing hangs or
// crashes, nothing the player had is destroyed, and the player is told when
// progress cannot be saved until it can be again.
//
// The test program provides open(): while a fault is armed, opening a file
// for writing in the armed folder fails with the armed error, as on a
// read-only folder or a full disk (which root, running the tests, would not
// otherwise meet).
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>

#include "../support/GameFixture.h"
#include "progress/KayitHatasi.h"

namespace {

struct OpenFault {
  std::atomic<bool> armed{false};
  std::string folder;
  int error = 0;
};

OpenFault& Fault() {
  static OpenFault f;
  return f;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static auto real = reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, "open"));
  int mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, int);
    va_end(ap);
  }
  OpenFault& f = Fault();
  if (f.armed && (flags & (O_WRONLY | O_RDWR | O_CREAT)) && std::strncmp(path, f.folder.c_str(), f.folder.size()) == 0) {
    errno = f.error;
    return -1;
  }
  return real(path, flags, mode);
}

namespace lr {
namespace {

using test::Game;

class ArmedFault {
 public:
  ArmedFault(const std::string& folder, int error) {
    Fault().folder = folder;
    Fault().error = error;
    Fault().armed = true;
  }
  ~ArmedFault() { Fault().armed = false; }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A start over a save file that is not one: the run goes on from the backups.
struct BadSaveCase {
  const char* name;
  std::function<void(const std::string& save)> make;
  bool keptAside;  // a regular file is kept beside under another name
};

TEST(BadSaveFiles, NeverHangOrCrashAndTheBackupsTakeOver) {
  const BadSaveCase cases[] = {
      {"a FIFO", [](const std::string& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0); }, false},
      {"a link to the zero device", [](const std::string& s) { ASSERT_EQ(::symlink("/dev/zero", s.c_str()), 0); },
       false},
      {"a folder", [](const std::string& s) { ASSERT_TRUE(files::MakeDirs(s)); }, false},
      {"a file of several GB",
       [](const std::string& s) {
         // Sparse: it takes no room on the disk, and the game must not read it.
         int fd = ::open(s.c_str(), O_WRONLY | O_CREAT, 0600);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
         ::close(fd);
       },
       true},
      {"just over 1 MB", [](const std::string& s) { ASSERT_TRUE(files::WriteAll(s, std::string((1 << 20) + 1, 'x'))); },
       true},
      {"garbage", [](const std::string& s) { ASSERT_TRUE(files::WriteAll(s, "not a save")); }, true},
  };
  ::alarm(120);  // a start that waits on the FIFO for ever ends the test program
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    c.make(g.SaveFile());
    g.Make();
    g.P().SetInt("blmXsglm", Gizle(8));
    g.P().SetInt("jtnXsglm", Gizle(240));
    g.session->Boot();
    g.session->MenuyeKadar();
    EXPECT_TRUE(Contains(g.ErrorLabel(), "* Data read Error\n")) << g.ErrorLabel();
    EXPECT_TRUE(Contains(g.ErrorLabel(), "* Backup\n")) << g.ErrorLabel();
    EXPECT_EQ(g.O().veri.Level(), 8);
    EXPECT_EQ(g.O().veri.Coins(), 240);
    EXPECT_EQ(files::Exists(g.SaveFile() + ".damaged"), c.keptAside);
    if (c.keptAside) {
      // What stood there is kept whole; the next save is a fresh file.
      EXPECT_TRUE(g.O().VeriYaz());
      EXPECT_EQ(VeriCoz(*files::ReadAll(g.SaveFile())).veri.Level(), 8);
      EXPECT_TRUE(files::Exists(g.SaveFile() + ".damaged"));
    }
  }
  ::alarm(0);
}

TEST(BadSaveFiles, ADamagedSaveRebuiltFromTheBackupsIsKeptAsideNotOverwritten) {
  Game g;
  const std::string first = "damaged once" + std::string(100, '\x01');
  ASSERT_TRUE(files::WriteAll(g.SaveFile(), first));
  g.Make();
  g.P().SetInt("blmXsglm", Gizle(5));
  g.session->Boot();
  g.session->MenuyeKadar();
  ASSERT_TRUE(g.O().VeriYaz());
  g.Close();
  EXPECT_EQ(files::ReadAll(g.SaveFile() + ".damaged"), first);
  // A second damaged save does not take the first one's place.
  ASSERT_TRUE(files::WriteAll(g.SaveFile(), "damaged twice"));
  g.StartToMenu();
  EXPECT_EQ(g.O().veri.Level(), 5);
  EXPECT_EQ(files::ReadAll(g.SaveFile() + ".damaged"), first);
  EXPECT_EQ(files::ReadAll(g.SaveFile() + ".damaged.2"), "damaged twice");
}

TEST(BadSaveFiles, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
  Game g;
  // A process that has ended: its unfinished writes are garbage.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) std::_Exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string g1 = ".lrveri01.json.tmp." + std::to_string(gone) + ".0.77";
  const std::string live = ".lrveri01.json.tmp." + std::to_string(::getppid()) + ".1.77";   // a writer still at work
  const std::string old = ".lrveri01.json.tmp." + std::to_string(::getppid()) + ".2.77";    // but not for an hour
  const std::string other = ".hy-device.key.tmp." + std::to_string(gone) + ".3.77";
  for (const std::string& n : {g1, live, old, other, std::string("notes.tmp.1.2.3"), std::string(".x.tmp.abc")})
    ASSERT_TRUE(files::WriteAll(g.dir / n, "half"));
  struct timespec times[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (g.dir / old).c_str(), times, 0), 0);
  g.StartToMenu();
  EXPECT_FALSE(files::Exists(g.dir / g1));
  EXPECT_FALSE(files::Exists(g.dir / other));
  EXPECT_FALSE(files::Exists(g.dir / old));
  EXPECT_TRUE(files::Exists(g.dir / live));
  EXPECT_TRUE(files::Exists(g.dir / "notes.tmp.1.2.3"));
  EXPECT_TRUE(files::Exists(g.dir / ".x.tmp.abc"));
}

// Saving fails: the player is told why in the edition's language, the state
// line's "saveError" holds the same text, nothing is lost, and the record is
// written by itself once writing works again.
struct SaveFaultCase {
  const char* name;
  const char* edition;
  files::WriteFault fault;
  int error;  // injected on opening for writing; 0: a folder stands where the save goes
};

TEST(SaveErrors, ThePlayerIsToldAndTheRecordIsWrittenOnceWritingWorks) {
  const SaveFaultCase cases[] = {
      {"read-only data folder", "ENG", files::WriteFault::ReadOnly, EROFS},
      {"read-only data folder", "TUR", files::WriteFault::ReadOnly, EACCES},
      {"full disk", "ENG", files::WriteFault::NoSpace, ENOSPC},
      {"save file that cannot be replaced", "ENG", files::WriteFault::CannotReplace, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.edition);
    Game g(c.edition);
    g.WriteSave(test::VeriAt(5, 100));
    g.StartToMenu();
    OyunYK& o = g.O();
    EXPECT_TRUE(Contains(g.session->DurumSatiri(), "\"saveError\":\"\""));
    o.veri.bolum = Gizle(9);  // progress made in this run
    const std::string expected = KayitHataMetni(c.edition, c.fault, false);
    {
      std::unique_ptr<ArmedFault> armed;
      std::string aside;
      if (c.error) {
        armed = std::make_unique<ArmedFault>(g.dir.path(), c.error);
      } else {
        aside = g.SaveFile() + ".moved";
        std::filesystem::rename(g.SaveFile(), aside);
        ASSERT_TRUE(files::MakeDirs(g.SaveFile()));
      }
      EXPECT_FALSE(o.VeriYaz());
      EXPECT_EQ(o.sKayitHatasi, expected);
      EXPECT_TRUE(Contains(g.session->DurumSatiri(), "\"saveError\":\"" + expected.substr(0, 20)));
      // Seen over the menu.
      g.H().RunFrames(2);
      EXPECT_TRUE(o.goExtraBalon->ActiveInHierarchy());
      EXPECT_EQ(o.txExtraBalon->Text().text, expected);
      // Still failing a while later: still said, and kept in memory.
      g.H().RunGameSeconds(6);
      EXPECT_EQ(o.sKayitHatasi, expected);
      EXPECT_EQ(o.veri.Level(), 9);
      if (!c.error) {
        std::filesystem::remove(g.SaveFile());
        std::filesystem::rename(aside, g.SaveFile());
      }
    }
    // Writing works again: the record reaches the disk without another
    // save occasion, and the message goes.
    g.H().RunGameSeconds(6);
    EXPECT_EQ(o.sKayitHatasi, "");
    EXPECT_TRUE(Contains(g.session->DurumSatiri(), "\"saveError\":\"\""));
    EXPECT_EQ(VeriCoz(*files::ReadAll(g.SaveFile())).veri.Level(), 9);
    EXPECT_EQ(g.P().GetInt("blmXsglm", 0), Gizle(9));
  }
}

TEST(SaveErrors, DamagedPreferencesSetAsideAreToldToThePlayer) {
  for (const char* edition : {"ENG", "TUR"}) {
    SCOPED_TRACE(edition);
    Game g(edition);
    const std::string prefs = g.dir / (std::string(edition) == "TUR" ? "hytercih.sqlite" : "lrtercih.sqlite");
    ASSERT_TRUE(files::WriteAll(prefs, std::string(4096, '\x07')));
    g.StartToMenu();
    g.H().RunFrames(2);
    OyunYK& o = g.O();
    EXPECT_TRUE(files::Exists(prefs + ".damaged"));
    ASSERT_TRUE(o.goExtraBalon->ActiveInHierarchy());
    const std::string& text = o.txExtraBalon->Text().text;
    EXPECT_TRUE(Contains(text, std::string(edition) == "TUR" ? "Ayar dosyası bozuktu" : "settings file was damaged"))
        << text;
    EXPECT_TRUE(Contains(text, ".sqlite.damaged")) << text;
  }
  // A healthy store says nothing.
  Game g;
  g.StartToMenu();
  g.H().RunFrames(2);
  EXPECT_FALSE(g.O().goExtraBalon->ActiveInHierarchy());
}

}  // namespace
}  // namespace lr
