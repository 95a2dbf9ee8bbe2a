// The storage's files on disk, over real HTTP on 127.0.0.1: a full disk
// (a small tmpfs) answers 503 "Storage full" and /health says the instance
// cannot write, until space returns; player data files are for the
// server's user alone whatever the umask; the audit trail names the real
// user.
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Fixture.h"

namespace lr::srv::test {
namespace {

namespace fs = std::filesystem;

std::string Credentials(const std::string& email) {
  return "{\"email\":\"" + email + "\",\"password\":\"482913\"}";
}

// A size-limited file system mounted for the test (root only).
struct SmallDisk {
  explicit SmallDisk(const fs::path& at, const char* options = "size=2m,mode=0700") : path(at) {
    fs::create_directories(at);
    mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
  }
  ~SmallDisk() {
    if (mounted) umount2(path.c_str(), MNT_DETACH);
  }
  fs::path path;
  bool mounted = false;
};

// Writes into `file` until the file system is full; the bytes written.
size_t FillUp(const fs::path& file) {
  std::ofstream f(file, std::ios::binary);
  std::string block(4096, 'x');
  size_t n = 0;
  while (f.write(block.data(), std::streamsize(block.size())) && f.flush()) n += block.size();
  return n;
}

TEST(DiskFull, WritesAnswer503AndHealthSaysSoUntilSpaceReturns) {
  TempDir dir;
  SmallDisk disk(dir.Path() / "disk");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", "sqlite:" + (disk.path / "server.sqlite").string(), "--hash-cost", "minimal"},
                           dir / "server.log"))
      << server.Log();
  {
    Client api(server.Url());
    ASSERT_EQ(api.Post("/v1/titles/letterrain/register", Credentials("full@example.com")).status, 201);
    std::string token = api.Post("/v1/titles/letterrain/login", Credentials("full@example.com")).Str("/token");
    auto save = [&](int v) {
      return api.Post("/v1/me/statistics",
                      "{\"statistics\":[{\"name\":\"Jeton\",\"value\":" + std::to_string(v) + "}]}", token);
    };
    ASSERT_EQ(save(1).status, 200);

    FillUp(disk.path / "filler");
    // Writes until the log needs room it cannot get (a few may still fit).
    Reply r;
    for (int v = 2; v < 400 && (r = save(v)).status == 200; ++v) {
    }
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_EQ(r.Str("/error/code"), "storage_full") << r.body;
    EXPECT_EQ(r.Str("/error/message"), "Storage full") << r.body;
    EXPECT_FALSE(r.header("Retry-After").empty());
    Reply health = api.Get("/health");
    EXPECT_EQ(health.status, 503) << health.body;
    EXPECT_EQ(health.Str("/status"), "cannot_write") << health.body;
    EXPECT_EQ(api.Get("/v1/me/statistics", token).status, 200) << "reads go on";

    // Space returns: the instance finds out by itself.
    fs::remove(disk.path / "filler");
    bool healthy = false;
    for (int i = 0; i < 60 && !healthy; ++i) {
      healthy = api.Get("/health").status == 200;
      if (!healthy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(healthy) << "/health did not recover after space returned";
    EXPECT_EQ(save(1000).status, 200);
    Reply got = api.Get("/v1/me/statistics", token);
    EXPECT_EQ(got.Int("/statistics/0/value"), 1000) << got.body;
  }
  server.Stop();
  EXPECT_EQ(server.ExitStatus(), 0);
  if (::testing::Test::HasFailure()) std::cerr << "--- server log:\n" << server.Log() << "---\n";
}

// The same on PostgreSQL: the database lives in a tablespace on a small
// tmpfs (its log stays on the cluster's own disk, as a database's log
// usually sits apart from its tables), which is then filled up.
TEST(DiskFull, PostgresWritesAnswer503AndHealthSaysSoUntilSpaceReturns) {
  PgCluster& pg = PgCluster::Get();
  ASSERT_TRUE(pg.Ok()) << pg.Error();
  TempDir dir;
  chmod(dir.Path().c_str(), 0711);  // the cluster's user reaches its folder in there
  SmallDisk disk(dir.Path() / "pgdisk", "size=24m,mode=0755");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const fs::path space = disk.path / "space";
  fs::create_directories(space);
  if (passwd* pw = getpwnam(pg.User().c_str())) {
    ASSERT_EQ(chown(space.c_str(), pw->pw_uid, pw->pw_gid), 0);
  }
  const std::string tablespace = "lr_small_" + std::to_string(getpid());
  ASSERT_TRUE(pg.Sql("CREATE TABLESPACE " + tablespace + " LOCATION '" + space.string() + "'")) << pg.Error();
  const std::string db = pg.NewDatabase(tablespace);
  ASSERT_FALSE(db.empty()) << pg.Error();
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", db, "--hash-cost", "minimal"}, dir / "server.log")) << server.Log();
  {
    Client api(server.Url());
    std::vector<std::string> tokens;
    for (int p = 0; p < 8; ++p) {
      std::string email = "pgfull" + std::to_string(p) + "@example.com";
      ASSERT_EQ(api.Post("/v1/titles/letterrain/register", Credentials(email)).status, 201);
      tokens.push_back(api.Post("/v1/titles/letterrain/login", Credentials(email)).Str("/token"));
    }
    // 32 long new names at a time: new rows that soon need new pages.
    auto save = [&](int player, int part) {
      std::string body = "{\"statistics\":[";
      for (int i = 0; i < 32; ++i)
        body += std::string(i ? "," : "") + "{\"name\":\"counter_with_a_long_name_" + std::to_string(part * 32 + i) +
                "\",\"value\":" + std::to_string(i) + "}";
      return api.Post("/v1/me/statistics", body + "]}", tokens[size_t(player)]);
    };
    FillUp(disk.path / "filler");
    Reply r;
    for (int k = 0; k < 16 && (r = save(k / 2, k % 2)).status == 200; ++k) {
    }
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_EQ(r.Str("/error/code"), "storage_full") << r.body;
    EXPECT_FALSE(r.header("Retry-After").empty());
    Reply health = api.Get("/health");
    EXPECT_EQ(health.status, 503) << health.body;
    EXPECT_EQ(health.Str("/status"), "cannot_write") << health.body;
    EXPECT_EQ(api.Get("/v1/me/statistics", tokens[7]).status, 200) << "reads go on";

    fs::remove(disk.path / "filler");
    bool healthy = false;
    for (int i = 0; i < 60 && !healthy; ++i) {
      healthy = api.Get("/health").status == 200;
      if (!healthy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(healthy) << "/health did not recover after space returned";
    EXPECT_EQ(save(7, 1).status, 200);
    EXPECT_EQ(api.Get("/v1/me/statistics", tokens[7]).Count("/statistics"), 32u);
  }
  server.Stop();
  EXPECT_EQ(server.ExitStatus(), 0);
  // The database and its tablespace go before the disk does.
  const size_t at = db.find("@/") + 2;
  const std::string name = db.substr(at, db.find('?') - at);
  EXPECT_TRUE(pg.Sql("DROP DATABASE " + name + " WITH (FORCE)")) << pg.Error();
  EXPECT_TRUE(pg.Sql("DROP TABLESPACE " + tablespace)) << pg.Error();
  if (::testing::Test::HasFailure()) std::cerr << "--- server log:\n" << server.Log() << "---\n";
}

mode_t ModeOf(const fs::path& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

// Under umask 022 (files 0644 otherwise) the database, its log and shared
// memory files, and a backup are 0600, in folders made 0700.
TEST(DataFiles, AreForTheServersUserAloneWhateverTheUmask) {
  TempDir dir;
  mode_t old = umask(022);
  const fs::path db = dir.Path() / "data" / "lr" / "server.sqlite";
  ServerProcess server;
  bool started = server.Start({"--db", "sqlite:" + db.string(), "--hash-cost", "minimal"}, dir / "server.log");
  umask(old);
  ASSERT_TRUE(started) << server.Log();
  Client api(server.Url());
  ASSERT_EQ(api.Post("/v1/titles/letterrain/register", Credentials("private@example.com")).status, 201);
  EXPECT_EQ(ModeOf(dir.Path() / "data"), 0700u);
  EXPECT_EQ(ModeOf(db.parent_path()), 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path f = db.string() + suffix;
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(ModeOf(f), 0600u) << f;
  }
  umask(022);
  std::string out;
  const fs::path backup = dir.Path() / "backups" / "today.sqlite";
  int rc = RunProgram({AdminBinary(), "--db", "sqlite:" + db.string(), "backup", backup.string()}, &out);
  umask(old);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(ModeOf(backup), 0600u);
  EXPECT_EQ(ModeOf(backup.parent_path()), 0700u);

  // A database left readable by an older version is narrowed at start.
  server.Stop();
  chmod(db.c_str(), 0644);
  ASSERT_TRUE(server.Start({"--db", "sqlite:" + db.string(), "--hash-cost", "minimal"}, dir / "server.log"));
  EXPECT_EQ(ModeOf(db), 0600u);
}

// SUDO_USER is whatever the environment says: the audit names the real
// user and records the claim beside it, marked as a claim.
TEST(Audit, NamesTheRealUserAndTheSudoClaimOnlyBesideIt) {
  TempDir dir;
  const std::string db = "sqlite:" + (dir / "server.sqlite");
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", db, "--hash-cost", "minimal"}, dir / "server.log")) << server.Log();
  Client api(server.Url());
  int64_t id = api.Post("/v1/titles/letterrain/register", Credentials("audited@example.com")).Int("/player_id");
  setenv("SUDO_USER", "mallory", 1);
  std::string out;
  int rc = RunProgram({AdminBinary(), "--db", db, "ban", "--id", std::to_string(id)}, &out);
  unsetenv("SUDO_USER");
  ASSERT_EQ(rc, 0) << out;
  ASSERT_EQ(RunProgram({AdminBinary(), "--db", db, "audit"}, &out), 0) << out;
  passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string real = std::string(pw->pw_name) + " (uid " + std::to_string(getuid()) + ")";
  EXPECT_NE(out.find(real + ", SUDO_USER claims mallory"), std::string::npos) << out;
  EXPECT_EQ(out.find("  mallory  "), std::string::npos) << "the claim is not recorded as the operator:\n" << out;
}

}  // namespace
}  // namespace lr::srv::test
