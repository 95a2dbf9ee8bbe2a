// The outbox delivery step: a mail command run without a shell with the
// message on its standard input, and what happens when it fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Harness.h"
#include "server/Mailer.h"
#include "server/Service.h"
#include "server/Text.h"

namespace lr::srv::test {
namespace {

class Outbox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptoInit());
    store_ = OpenStore("sqlite:" + (dir_ / "mail.sqlite"), 2);
    ServiceConfig cfg;
    cfg.hashCost = HashCost::Minimal;
    cfg.publicUrl = "https://play.example.com";
    service_ = std::make_unique<Service>(*store_, cfg);
    service_->Register("harfyagmuru", "ayse@example.com", "482913", "10.0.0.1");
    service_->Recover("harfyagmuru", "ayse@example.com", "10.0.0.1");
  }
  Row Message() {
    Row r;
    store_->Read([&](Db& db) {
      r = db.Query("SELECT body, attempts, sent_at, last_error, next_attempt_at FROM outbox").at(0);
    });
    return r;
  }

  TempDir dir_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
};

TEST_F(Outbox, CommandGetsTheMessageOnStandardInput) {
  // A file name with a space and shell syntax stays one argument.
  std::string target = dir_ / "out $(x).eml";
  Mailer mailer(*store_, MailConfig{{"tee", target}, "", "Harf Yağmuru <no-reply@example.com>"}, {}, false);
  EXPECT_EQ(mailer.DeliverDue(), 1);
  std::ifstream f(target, std::ios::binary);
  ASSERT_TRUE(f) << "the command did not write " << target;
  std::ostringstream text;
  text << f.rdbuf();
  const std::string m = text.str();
  EXPECT_EQ(m.rfind("From: Harf Yağmuru <no-reply@example.com>\r\nTo: ayse@example.com\r\n", 0), 0u) << m;
  EXPECT_NE(m.find("Subject: =?UTF-8?B?"), std::string::npos) << "non-ASCII subject is encoded";
  EXPECT_NE(m.find("https://play.example.com/v1/titles/harfyagmuru/reset?token="), std::string::npos) << m;
  EXPECT_NE(m.find("şifre"), std::string::npos) << "Turkish edition, Turkish text";
  Row r = Message();
  EXPECT_GT(r.Int(2), 0) << "marked sent";
  EXPECT_EQ(r.Str(0), "") << "the link does not stay in the storage";
  EXPECT_EQ(mailer.DeliverDue(), 0) << "sent once";
}

TEST_F(Outbox, FailedDeliveryIsKeptAndRetriedLater) {
  Mailer failing(*store_, MailConfig{{"false"}, "", "x@example.com"}, {}, false);
  EXPECT_EQ(failing.DeliverDue(), 0);
  Row r = Message();
  EXPECT_EQ(r.Int(1), 1);
  EXPECT_EQ(r.Int(2), 0);
  EXPECT_NE(r.Str(3).find("failed"), std::string::npos) << r.Str(3);
  EXPECT_GT(r.Int(4), NowMs() + 10000) << "the next try waits";
  EXPECT_NE(r.Str(0), "") << "the message is still there";
  EXPECT_EQ(failing.DeliverDue(), 0) << "not before its time";

  Mailer missing(*store_, MailConfig{{"/nonexistent/sendmail"}, "", "x@example.com"}, {}, false);
  store_->Write([](Db& db) { db.Exec("UPDATE outbox SET next_attempt_at = 0"); });
  EXPECT_EQ(missing.DeliverDue(), 0);
  EXPECT_NE(Message().Str(3).find("cannot start"), std::string::npos) << Message().Str(3);
}

}  // namespace
}  // namespace lr::srv::test
