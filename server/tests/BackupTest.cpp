// letterrain-admin backup FILE / restore FILE on both storages: a backup
// taken while the server runs, later changes, a restore, and the server
// finding exactly the backed-up state; a damaged backup is refused and
// changes nothing.
#include <fstream>

#include "Fixture.h"

namespace lr::srv::test {
namespace {

using Backup = ServerTest;

std::string StatsBody(int bolum) {
  return "{\"statistics\":[{\"name\":\"Bolum\",\"value\":" + std::to_string(bolum) +
         "},{\"name\":\"Dakika\",\"value\":100}]}";
}

TEST_P(Backup, RestoreBringsBackTheBackedUpStateExactly) {
  std::string kept = NewPlayer("kept@example.com");
  ASSERT_EQ(api_->Post("/v1/me/statistics", StatsBody(50), kept).status, 200);
  ASSERT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":40}", kept).status, 200);
  ASSERT_EQ(api_->Put("/v1/me/display-name", "{\"display_name\":\"Kept\"}", kept).status, 200);

  const std::string file = dir_ / "storage.backup";
  std::string out;
  ASSERT_EQ(Admin({"backup", file}, &out), 0) << out;  // while the server runs
  EXPECT_NE(out.find("backup written to"), std::string::npos) << out;

  // Later changes, then a restore with the server stopped.
  NewPlayer("later@example.com");
  ASSERT_EQ(api_->Post("/v1/me/statistics", StatsBody(55), kept).status, 200);
  api_.reset();
  server_.Stop();
  ASSERT_EQ(Admin({"restore", file}, &out), 0) << out;
  StartServer();

  std::string again = Login("kept@example.com");
  Reply stats = api_->Get("/v1/me/statistics", again);
  EXPECT_EQ(stats.Int("/statistics/0/value"), 50) << stats.body;
  EXPECT_EQ(api_->Get("/v1/me", again).Str("/display_name"), "Kept");
  Reply top = api_->Get("/v1/titles/letterrain/boards/levels/top");
  EXPECT_EQ(top.Int("/entries/0/value"), 40) << top.body;
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", "{\"email\":\"later@example.com\",\"password\":\"482913\"}").status,
            404);
  ASSERT_EQ(Admin({"audit"}, &out), 0);
  EXPECT_NE(out.find("  restore  "), std::string::npos) << out;

  // A file that is no backup: refused, the storage stays as it is.
  const std::string junk = dir_ / "junk.backup";
  std::ofstream(junk) << "not a backup at all";
  api_.reset();
  server_.Stop();
  EXPECT_NE(Admin({"restore", junk}, &out), 0) << out;
  EXPECT_NE(Admin({"restore", dir_ / "missing.backup"}, &out), 0) << out;
  StartServer();
  EXPECT_EQ(api_->Get("/v1/me/statistics", Login("kept@example.com")).Int("/statistics/0/value"), 50);
}

INSTANTIATE_TEST_SUITE_P(Storage, Backup, ::testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace lr::srv::test
