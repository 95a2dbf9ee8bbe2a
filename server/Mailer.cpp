/*
 * Sends the messages queued in the database's outbox table, either as .eml files in a directory or
 * through the standard input of a command. A background thread wakes every two seconds or on
 * request, picks the due rows, claims each in a write of its own, delivers it and records the
 * result. Failed messages are retried with growing pauses. The claim lets several servers share
 * one outbox; the mutex guards just the stop and wake flags. The same thread runs the housekeeping
 * callback about once a minute.
 */
#include "server/Mailer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "server/Crypto.h"
#include "server/Text.h"

extern char** environ;

namespace lr::srv {

// Splits on spaces outside double quotes; there is no escape character. For example, "a b" c gives
// the two words a b and c. An unclosed quote runs to the end of the text.
std::vector<std::string> SplitCommand(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // Marks a word as begun even if nothing follows, so that "" yields an empty argument while
      // repeated spaces yield none.
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

namespace {

// A header value: plain when ASCII, else RFC 2047 base64 words.
std::string HeaderText(const std::string& s) {
  // Control characters count as not plain too, so a line break in a subject is encoded and can't
  // start a new header.
  bool ascii = true;
  for (unsigned char c : s)
    if (c >= 0x80 || c < 0x20) ascii = false;
  if (ascii) return s;
  return "=?UTF-8?B?" + Base64(s) + "?=";
}

}  // namespace

std::string FormatMessage(const MailConfig& cfg, int64_t id, const std::string& to,
                          const std::string& subject, const std::string& body, int64_t nowMs) {
  char date[64];
  std::time_t t = nowMs / 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string domain = "localhost";
  // The Message-ID takes the sender's domain: what follows the first '@', cut at '>' when the
  // address is in angle brackets.
  if (auto at = cfg.from.find('@'); at != std::string::npos) {
    domain = cfg.from.substr(at + 1);
    if (auto gt = domain.find('>'); gt != std::string::npos) domain.resize(gt);
  }
  std::string m;
  m += "From: " + cfg.from + "\r\n";
  m += "To: " + to + "\r\n";
  m += "Subject: " + HeaderText(subject) + "\r\n";
  m += "Date: " + std::string(date) + "\r\n";
  m += "Message-ID: <lr-" + std::to_string(id) + "-" + std::to_string(nowMs) + "@" + domain + ">\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=utf-8\r\n";
  m += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  for (char c : body) {
    if (c == '\n') m += "\r\n";
    else m += c;
  }
  return m;
}

Mailer::Mailer(Store& store, MailConfig cfg, std::function<void()> housekeeping, bool background)
    : store_(store), cfg_(std::move(cfg)), housekeeping_(std::move(housekeeping)) {
  // Without background no thread starts, and delivery happens only when DeliverDue is called
  // directly.
  if (background) thread_ = std::thread([this] { Loop(); });
}

// The flag is set under the mutex so the loop can't miss it between its check and its wait.
// Joining waits for a pass in progress to finish.
Mailer::~Mailer() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Mailer::Wake() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    woken_ = true;
  }
  cv_.notify_all();
}

void Mailer::Loop() {
  // Set an hour back so that the first pass already runs the housekeeping.
  auto lastHousekeeping = std::chrono::steady_clock::now() - std::chrono::hours(1);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait_for(lock, std::chrono::seconds(2), [&] { return stop_ || woken_; });
      if (stop_) return;
      // Cleared before the work, so a Wake that comes during a delivery starts another pass at
      // once.
      woken_ = false;
    }
    try {
      DeliverDue();
      if (housekeeping_ && std::chrono::steady_clock::now() - lastHousekeeping > std::chrono::minutes(1)) {
        housekeeping_();
        // Reached only when the callback returns normally; after an exception it is tried again on
        // the next pass.
        lastHousekeeping = std::chrono::steady_clock::now();
      }
    } catch (const std::exception& e) {
      std::cerr << "mail: " << e.what() << "\n";
    }
  }
}

int Mailer::DeliverDue() {
  if (cfg_.command.empty() && cfg_.dir.empty()) {
    // Warns once per Mailer, and not before a message is really waiting.
    if (!warned_) {
      bool waiting = false;
      store_.Read([&](Db& db) {
        waiting = !db.Query("SELECT 1 FROM outbox WHERE sent_at = 0 LIMIT 1").empty();
      });
      if (waiting) {
        std::cerr << "mail: messages are waiting in the outbox but no --mail-command or "
                     "--mail-dir is set\n";
        warned_ = true;
      }
    }
    return 0;
  }
  int delivered = 0;
  int64_t now = NowMs();
  // Ids are collected first and claimed one by one later, since another server may take some in
  // between. At most 50, oldest first; the rest wait for a later pass.
  std::vector<int64_t> due;
  store_.Read([&](Db& db) {
    for (const Row& r : db.Query(
             "SELECT id FROM outbox WHERE sent_at = 0 AND next_attempt_at <= ? AND claimed_until <= ? "
             "ORDER BY id LIMIT 50",
             {now, now}))
      due.push_back(r.Int(0));
  });
  for (int64_t id : due) {
    // Claim the message for a while, so that a second server on the same
    // database does not send it too.
    std::string to, subject, body;
    int64_t attempts = 0;
    bool mine = false;
    store_.Write([&](Db& db) {
      // The conditions are tested again within the update, so of two servers seeing the same id
      // only one changes the row. If the process dies before recording a result, the claim runs
      // out and the message becomes due again.
      if (db.Exec("UPDATE outbox SET claimed_until = ? WHERE id = ? AND sent_at = 0 AND claimed_until <= ?",
                  {now + 120000, id, now}) != 1)
        return;
      Rows r = db.Query("SELECT to_addr, subject, body, attempts FROM outbox WHERE id = ?", {id});
      to = r.at(0).Str(0);
      subject = r[0].Str(1);
      body = r[0].Str(2);
      attempts = r[0].Int(3);
      mine = true;
    });
    if (!mine) continue;
    std::string error;
    bool ok = Deliver(id, FormatMessage(cfg_, id, to, subject, body, now), error);
    store_.Write([&](Db& db) {
      if (ok) {
        // The row stays as a record, but its text is erased once sent.
        db.Exec("UPDATE outbox SET sent_at = ?, body = '', claimed_until = 0, attempts = ? WHERE id = ?",
                {NowMs(), attempts + 1, id});
      } else {
        // 30 s, 1 min, 2 min, … up to an hour between tries; after ten tries
        // the message stays in the outbox for the operator to look at.
        int64_t pause = std::min<int64_t>(30000LL << std::min<int64_t>(attempts, 7), 3600000);
        // The tenth failure puts the next try at a time that never comes.
        int64_t next = attempts + 1 >= 10 ? INT64_MAX / 2 : NowMs() + pause;
        db.Exec("UPDATE outbox SET attempts = ?, next_attempt_at = ?, claimed_until = 0, last_error = ? "
                "WHERE id = ?",
                {attempts + 1, next, error, id});
      }
    });
    if (ok) ++delivered;
    else std::cerr << "mail: message " << id << " not delivered: " << error << "\n";
  }
  return delivered;
}

// A directory takes precedence over a command. On false, error holds the text that DeliverDue
// stores and logs.
bool Mailer::Deliver(int64_t id, const std::string& message, std::string& error) {
  if (!cfg_.dir.empty()) {
    namespace fs = std::filesystem;
    fs::path final = fs::path(cfg_.dir) / (std::to_string(id) + ".eml");
    // Written under a hidden name and then renamed within the same directory, so a program
    // watching for .eml files never sees half a message.
    fs::path tmp = fs::path(cfg_.dir) / ("." + std::to_string(id) + ".eml.tmp");
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << message;
      // Flushing before the check brings out write errors, such as a full disk, that buffering
      // would hide.
      f.flush();
      if (!f) {
        error = "cannot write " + tmp.string();
        return false;
      }
    }
    std::error_code ec;
    fs::rename(tmp, final, ec);
    if (ec) {
      error = "cannot rename to " + final.string() + ": " + ec.message();
      return false;
    }
    return true;
  }

  int in[2];
  // Close-on-exec keeps the write end out of the child; otherwise the command would hold its own
  // input open and never see its end. The copy made as descriptor 0 stays open.
  if (pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  // Its output is of no use here; its errors go to the server's log.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : cfg_.command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop the read end, or writing to a command that has exited would not fail.
  close(in[0]);
  if (rc != 0) {
    close(in[1]);
    error = "cannot start " + cfg_.command[0] + ": " + std::strerror(rc);
    return false;
  }
  // A full pipe to a command that stopped reading must not hang the thread.
  signal(SIGPIPE, SIG_IGN);
  size_t off = 0;
  bool writeOk = true;
  // One limit of 30 s covers both feeding the command and waiting for its exit.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (off < message.size()) {
    pollfd p{in[1], POLLOUT, 0};
    if (poll(&p, 1, 1000) <= 0) {
      if (std::chrono::steady_clock::now() > deadline) { writeOk = false; break; }
      continue;
    }
    ssize_t n = write(in[1], message.data() + off, message.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeOk = false;
      break;
    }
    off += size_t(n);
  }
  // Gives the command the end of its input, which it may need before it will exit.
  close(in[1]);
  int status = 0;
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, so no zombie process remains.
      waitpid(pid, &status, 0);
      error = cfg_.command[0] + " did not finish within 30 s";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A command ended by a signal has no exit code and is reported as -1.
    error = cfg_.command[0] + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    return false;
  }
  if (!writeOk) {
    error = cfg_.command[0] + " did not read the whole message";
    return false;
  }
  return true;
}

}  // namespace lr::srv
