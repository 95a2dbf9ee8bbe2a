// Failed logins count per account and client address, on a clock the test
// moves: a stranger cannot lock the owner out, an address that fails is
// slowed and then locked for that account, and each lock holds until its
// own end time however the attempts were spread.
#include <gtest/gtest.h>

#include "Harness.h"
#include "server/Crypto.h"
#include "server/Service.h"
#include "server/Store.h"

namespace lr::srv::test {
namespace {

constexpr int64_t kMinute = 60 * 1000;

class Lockout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptoInit());
    store_ = OpenStore("sqlite:" + (dir_ / "lockout.sqlite"), 4);
    ServiceConfig cfg;
    cfg.hashCost = HashCost::Minimal;
    service_ = std::make_unique<Service>(*store_, cfg, [this] { return now_; });
    service_->Register("letterrain", "owner@example.com", "482913", "10.9.9.9");
  }
  // The status a login answers, and its Retry-After in `retry`.
  int Login(const std::string& password, const std::string& address, int64_t* retry = nullptr) {
    try {
      service_->Login("letterrain", "owner@example.com", password, address);
      return 200;
    } catch (const ApiError& e) {
      if (retry) *retry = e.RetryAfterSeconds();
      return e.Status();
    }
  }

  TempDir dir_;
  int64_t now_ = 1'700'000'000'000;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
};

TEST_F(Lockout, AStrangerCannotLockTheOwnerOut) {
  // 40 wrong passwords from one address: slowed, then refused.
  int refused = 0;
  for (int i = 0; i < 40; ++i) refused += Login("000000", "203.0.113.5") == 429;
  EXPECT_EQ(refused, 35);
  // The owner's device, elsewhere, with the right password.
  EXPECT_EQ(Login("482913", "198.51.100.7"), 200);
  // The stranger's address stays slowed, also with the right password.
  EXPECT_EQ(Login("482913", "203.0.113.5"), 429);
}

TEST_F(Lockout, ManyAddressesSlowTheAccountOnlyForAddressesThatFailed) {
  // 120 addresses, one wrong password each: over the account's own count.
  for (int i = 0; i < 120; ++i) Login("000000", "10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200));
  int64_t retry = 0;
  EXPECT_EQ(Login("482913", "10.1.0.3", &retry), 429) << "an address that failed on the account";
  EXPECT_GT(retry, 0);
  EXPECT_EQ(Login("482913", "192.0.2.44"), 200) << "an address with no failures";
}

TEST_F(Lockout, AnAddressIsSlowedThenLockedForThatAccount) {
  const std::string a = "203.0.113.9";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Login("000000", a), 401);
  int64_t retry = 0;
  EXPECT_EQ(Login("000000", a, &retry), 429);
  EXPECT_EQ(retry, 15 * 60);
  // Slowed: after its wait the address may try again, five more in the hour.
  now_ += 15 * kMinute + 1000;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Login("000000", a), 401) << i;
  now_ += 15 * kMinute + 1000;
  // Locked: ten failures within the hour lock the address out of the account for an hour.
  EXPECT_EQ(Login("482913", a, &retry), 429);
  EXPECT_EQ(retry, 60 * 60);
  EXPECT_EQ(Login("482913", "198.51.100.7"), 200) << "the owner elsewhere";
  // A success elsewhere does not lift this address's lock.
  EXPECT_EQ(Login("482913", a), 429);
}

// Failures spread over 40 minutes, never five within one 15-minute window:
// the hour lock starts at the eleventh attempt and holds for its whole hour,
// also after the window the failures were counted in has passed.
TEST_F(Lockout, TheLockHoldsUntilItsOwnEndWhenAttemptsAreSpreadOverTime) {
  const std::string a = "203.0.113.77";
  const int64_t start = now_;
  const int at[] = {0, 3, 6, 9, 16, 19, 22, 32, 35, 38};
  for (int m : at) {
    now_ = start + m * kMinute;
    EXPECT_EQ(Login("000000", a), 401) << "minute " << m;
  }
  now_ = start + 41 * kMinute;
  int64_t retry = 0;
  EXPECT_EQ(Login("000000", a, &retry), 429) << "the eleventh attempt within the hour";
  EXPECT_EQ(retry, 60 * 60);
  const int64_t lockEnd = now_ + 60 * kMinute;
  for (int m : {45, 61, 75, 100}) {
    now_ = start + m * kMinute;
    EXPECT_EQ(Login("482913", a, &retry), 429) << "minute " << m << ": the lock ends at minute 101";
    EXPECT_EQ(retry, (lockEnd - now_ + 999) / 1000) << "minute " << m;
  }
  now_ = lockEnd - 1000;
  EXPECT_EQ(Login("482913", a), 429);
  now_ = lockEnd;
  EXPECT_EQ(Login("482913", a), 200);
}

}  // namespace
}  // namespace lr::srv::test
