#pragma once
// A running server on a fresh database of the storage under test ("sqlite"
// or "postgresql"), with its mail folder and page folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Harness.h"

namespace lr::srv::test {

// A fresh storage of `kind`; on PostgreSQL trouble it reports a failure
// with the reason and returns an empty string.
std::string FreshDatabase(const std::string& kind, const TempDir& dir);

class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  void StartServer();
  // Stops the server (closing this test's connections first) and starts it
  // again on the same storage.
  void RestartServer();
  std::string Register(const std::string& email, const std::string& password = "482913",
                       const std::string& title = "letterrain");
  // A token; fails the test when login does not answer 200.
  std::string Login(const std::string& email, const std::string& password = "482913",
                    const std::string& title = "letterrain");
  std::string NewPlayer(const std::string& email, const std::string& title = "letterrain");
  // Runs letterrain-admin on this test's storage and page folder.
  int Admin(std::vector<std::string> args, std::string* out = nullptr);

  TempDir dir_;
  std::string db_, mailDir_, pagesDir_;
  std::vector<std::string> extraArgs_;  // more server options for StartServer
  ServerProcess server_;
  std::unique_ptr<Client> api_;
};

std::string StorageName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace lr::srv::test
