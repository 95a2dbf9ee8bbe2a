#include "Fixture.h"

#include <filesystem>

namespace lr::srv::test {

std::string FreshDatabase(const std::string& kind, const TempDir& dir) {
  if (kind == "sqlite") return "sqlite:" + (dir / "server.sqlite");
  // The first PostgreSQL test pays for starting the cluster; later ones only add a database to it.
  PgCluster& pg = PgCluster::Get();
  if (!pg.Ok()) {
    ADD_FAILURE() << "PostgreSQL could not be started for the tests: " << pg.Error();
    return {};
  }
  std::string dbUrl = pg.NewDatabase();
  if (dbUrl.empty()) ADD_FAILURE() << "cannot make a PostgreSQL test database: " << pg.Error();
  return dbUrl;
}

std::string StorageName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

void ServerTest::SetUp() {
  mailDir_ = dir_ / "mail";
  pagesDir_ = dir_ / "pages";
  std::filesystem::create_directories(mailDir_);
  std::filesystem::create_directories(pagesDir_);
  db_ = FreshDatabase(GetParam(), dir_);
  // The failure recorded by FreshDatabase still fails the test; the skip just keeps its body from
  // running without a server.
  if (db_.empty()) GTEST_SKIP_("no storage (failure reported above)");
  StartServer();
}

void ServerTest::TearDown() {
  api_.reset();
  if (server_.Running()) {
    server_.Stop();
    // A clean stop on SIGTERM (and, in the sanitizer build, no leaks).
    EXPECT_EQ(server_.ExitStatus(), 0) << "server did not stop cleanly";
  }
  if (HasFailure()) std::cerr << "--- server log:\n" << server_.Log() << "---\n";
}

void ServerTest::RestartServer() {
  api_.reset();
  server_.Stop();
  StartServer();
}

void ServerTest::StartServer() {
  std::vector<std::string> args = {"--db", db_, "--hash-cost", "minimal", "--mail-dir", mailDir_, "--pages",
                                   pagesDir_};
  args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
  ASSERT_TRUE(server_.Start(args, dir_ / "server.log"))
      << "server did not start:\n" << server_.Log();
  api_ = std::make_unique<Client>(server_.Url());
}

std::string ServerTest::Register(const std::string& email, const std::string& password,
                                 const std::string& title) {
  // The values go into the JSON unescaped, so they must not contain quotes or backslashes.
  Reply r = api_->Post("/v1/titles/" + title + "/register",
                       "{\"email\":\"" + email + "\",\"password\":\"" + password + "\"}");
  EXPECT_EQ(r.status, 201) << r.body;
  return std::to_string(r.Int("/player_id"));
}

std::string ServerTest::Login(const std::string& email, const std::string& password,
                              const std::string& title) {
  Reply r = api_->Post("/v1/titles/" + title + "/login",
                       "{\"email\":\"" + email + "\",\"password\":\"" + password + "\"}");
  EXPECT_EQ(r.status, 200) << r.body;
  return r.Str("/token");
}

std::string ServerTest::NewPlayer(const std::string& email, const std::string& title) {
  Register(email, "482913", title);
  return Login(email, "482913", title);
}

int ServerTest::Admin(std::vector<std::string> args, std::string* out) {
  // Global options come before the subcommand: {"backup", file} runs as --db URL --pages DIR
  // backup FILE.
  std::vector<std::string> argv = {AdminBinary(), "--db", db_, "--pages", pagesDir_};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, out);
}

}  // namespace lr::srv::test
