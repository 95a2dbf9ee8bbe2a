#pragma once
// Delivers the outbox: every queued message goes to the configured mail
// command (run without a shell, the message on its standard input) or is
// written as a file into a folder. Failed deliveries are retried with a
// growing pause; a delivered message's body (it holds a reset link) is
// emptied so no usable link stays in the storage.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace lr::srv {

struct MailConfig {
  std::vector<std::string> command;  // argv; empty: no command
  std::string dir;                   // folder for <id>.eml files; empty: none
  std::string from = "Letter Rain <no-reply@localhost>";
};

// Splits "PROGRAM ARG ARG" at spaces; double quotes group words. No other
// shell syntax is interpreted.
std::vector<std::string> SplitCommand(const std::string& text);

// The full RFC 5322 message.
std::string FormatMessage(const MailConfig& cfg, int64_t id, const std::string& to,
                          const std::string& subject, const std::string& body, int64_t nowMs);

class Mailer {
 public:
  // `housekeeping` runs about once a minute on the same thread. Without
  // `background` nothing runs by itself (tests call DeliverDue).
  Mailer(Store& store, MailConfig cfg, std::function<void()> housekeeping = {},
         bool background = true);
  ~Mailer();
  void Wake();
  // Delivers what is due now; returns the number delivered.
  int DeliverDue();

 private:
  bool Deliver(int64_t id, const std::string& message, std::string& error);
  void Loop();

  Store& store_;
  MailConfig cfg_;
  std::function<void()> housekeeping_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_ = false, woken_ = false, warned_ = false;
  std::thread thread_;
};

}  // namespace lr::srv
