// A server killed in the middle of a stream of statistics updates, then
// started again on the same storage, still has every update it answered 200.
#include <atomic>
#include <thread>

#include "Fixture.h"

namespace lr::srv::test {
namespace {

using Crash = ServerTest;

TEST_P(Crash, KilledServerKeepsEveryAcknowledgedUpdate) {
  constexpr int kPlayers = 8;
  std::vector<std::string> tokens;
  for (int i = 0; i < kPlayers; ++i) tokens.push_back(NewPlayer("crash" + std::to_string(i) + "@example.com"));

  // Each player counts up "Jeton" one request at a time and remembers the
  // last value the server acknowledged and the last it sent.
  std::vector<int64_t> acked(kPlayers, 0), sent(kPlayers, 0);
  std::atomic<int64_t> total{0};
  std::vector<std::thread> clients;
  const std::string url = server_.Url();
  for (int p = 0; p < kPlayers; ++p) {
    clients.emplace_back([&, p] {
      Client c(url);
      for (int64_t v = 1;; ++v) {
        sent[p] = v;
        Reply r = c.Post("/v1/me/statistics",
                         "{\"statistics\":[{\"name\":\"Jeton\",\"value\":" + std::to_string(v) +
                             "},{\"name\":\"Bolum\",\"value\":" + std::to_string(3 + v % 5) + "}]}",
                         tokens[p]);
        if (r.status != 200) return;  // the server is gone
        acked[p] = v;
        ++total;
      }
    });
  }
  // Kill at an arbitrary moment of a steady stream, not at a quiet point.
  while (total < 3000) std::this_thread::sleep_for(std::chrono::microseconds(300));
  server_.Kill();
  for (auto& t : clients) t.join();

  StartServer();
  for (int p = 0; p < kPlayers; ++p) {
    Reply r = api_->Get("/v1/me/statistics", tokens[p]);
    ASSERT_EQ(r.status, 200) << r.body;
    int64_t stored = -1;
    for (size_t i = 0; i < r.Count("/statistics"); ++i)
      if (r.Str("/statistics/" + std::to_string(i) + "/name") == "Jeton")
        stored = r.Int("/statistics/" + std::to_string(i) + "/value");
    EXPECT_GE(stored, acked[p]) << "player " << p << " lost an acknowledged update";
    EXPECT_LE(stored, sent[p]) << "player " << p;
  }
  std::cout << "acknowledged before the kill: " << total << " updates\n";
}

INSTANTIATE_TEST_SUITE_P(Storage, Crash, ::testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace lr::srv::test
