// Password hashing under a flood of logins, over real HTTP on 127.0.0.1
// with the real (interactive) Argon2id cost: hashing has threads and a
// queue of its own and refuses what does not fit with 503, so /health
// keeps answering; a login for a missing account costs a hash too.
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>

#include "Fixture.h"

namespace lr::srv::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

class LoginLoad : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--db", "sqlite:" + (dir_ / "db.sqlite"), "--hash-cost", "interactive",
                                     "--max-connections-per-address", "0", "--trust-forwarded"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(server_.Start(args, dir_ / "server.log")) << server_.Log();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log:\n" << server_.Log() << "---\n";
  }
  // A login from `address` (as a reverse proxy on loopback reports it).
  static Reply Login(Client& c, const std::string& email, const std::string& password, const std::string& address) {
    return c.Raw("POST", "/v1/titles/letterrain/login",
                 "{\"email\":\"" + email + "\",\"password\":\"" + password + "\"}", {{"X-Forwarded-For", address}},
                 "application/json");
  }
  TempDir dir_;
  ServerProcess server_;
};

TEST_F(LoginLoad, AFullHashQueueAnswers503WhileHealthKeepsAnswering) {
  Start({"--hash-threads", "1", "--hash-queue", "1"});
  Client api(server_.Url());
  ASSERT_EQ(api.Post("/v1/titles/letterrain/register", "{\"email\":\"many@example.com\",\"password\":\"482913\"}").status,
            201);
  constexpr int kLogins = 24;
  std::vector<Reply> replies(kLogins);
  std::atomic<bool> running{true};
  std::vector<double> healthMs;
  std::thread health([&] {
    Client c(server_.Url());
    while (running) {
      auto t0 = SteadyClock::now();
      int status = c.Get("/health").status;
      healthMs.push_back(status == 200 ? std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count()
                                       : 1e9);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::barrier start(kLogins);
  std::vector<std::thread> logins;
  for (int i = 0; i < kLogins; ++i)
    logins.emplace_back([&, i] {
      Client c(server_.Url());
      c.Get("/health");
      start.arrive_and_wait();
      replies[i] = Login(c, "many@example.com", "482913", "198.51.100." + std::to_string(i + 1));
    });
  for (auto& t : logins) t.join();
  running = false;
  health.join();

  int ok = 0, busy = 0;
  for (const Reply& r : replies) {
    if (r.status == 200) ++ok;
    if (r.status == 503) {
      ++busy;
      EXPECT_EQ(r.Str("/error/message"), "Service unavailable") << r.body;
      EXPECT_FALSE(r.header("Retry-After").empty());
    }
    EXPECT_TRUE(r.status == 200 || r.status == 503) << r.status << " " << r.body;
  }
  EXPECT_GE(ok, 1);
  EXPECT_GE(busy, 1) << "one hashing thread and a queue of one took " << kLogins << " logins at once";
  ASSERT_FALSE(healthMs.empty());
  EXPECT_LT(*std::max_element(healthMs.begin(), healthMs.end()), 1000) << "/health waited behind the hashing";
  // The flood over, logins go through again.
  EXPECT_EQ(Login(api, "many@example.com", "482913", "203.0.113.1").status, 200);
}

// Right passwords count as well: 30 logins an hour per account, 300 in 15
// minutes per client address, then 429 with Retry-After.
TEST_F(LoginLoad, RightPasswordsAreLimitedPerAccountAndPerAddress) {
  Start({"--hash-cost", "minimal"});
  Client api(server_.Url());
  auto email = [](int i) { return "right" + std::to_string(i) + "@example.com"; };
  for (int i = 0; i < 14; ++i)
    ASSERT_EQ(api.Post("/v1/titles/letterrain/register", "{\"email\":\"" + email(i) + "\",\"password\":\"482913\"}")
                  .status,
              201);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Login(api, email(0), "482913", "192.0.2.1").status, 200) << i;
  Reply over = Login(api, email(0), "482913", "192.0.2.9");
  EXPECT_EQ(over.status, 429) << "the account's 31st login within the hour, from anywhere";
  EXPECT_GT(std::atoi(over.header("Retry-After").c_str()), 0);
  EXPECT_EQ(Login(api, email(1), "482913", "192.0.2.1").status, 200) << "another account from that address";

  // One address, many accounts: 300 logins (31 of them above), then that
  // address waits.
  int sent = 31;
  for (int i = 2; i < 14 && sent < 300; ++i)
    for (int k = 0; k < 25 && sent < 300; ++k, ++sent)
      ASSERT_EQ(Login(api, email(i), "482913", "192.0.2.1").status, 200) << sent;
  ASSERT_EQ(sent, 300);
  Reply busy = Login(api, email(13), "482913", "192.0.2.1");
  EXPECT_EQ(busy.status, 429) << busy.body;
  EXPECT_GT(std::atoi(busy.header("Retry-After").c_str()), 0);
  EXPECT_EQ(Login(api, email(13), "482913", "192.0.2.2").status, 200) << "other addresses go on";
}

double MedianMs(const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    auto t0 = SteadyClock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[2];
}

TEST_F(LoginLoad, AMissingAccountTakesAsLongAsAWrongPassword) {
  Start({});
  Client api(server_.Url());
  ASSERT_EQ(api.Post("/v1/titles/letterrain/register", "{\"email\":\"real@example.com\",\"password\":\"482913\"}").status,
            201);
  int n = 0;
  double wrong = MedianMs([&] { EXPECT_EQ(Login(api, "real@example.com", "000000", "192.0.2.1").status, 401); });
  double missing = MedianMs([&] {
    EXPECT_EQ(Login(api, "ghost" + std::to_string(n++) + "@example.com", "000000", "192.0.2.2").status, 404);
  });
  EXPECT_GT(missing, wrong / 2) << "wrong password " << wrong << " ms, missing account " << missing << " ms";
}

}  // namespace
}  // namespace lr::srv::test
