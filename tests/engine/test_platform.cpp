/*
 * Exercises the engine's main-thread job queue, its HTTP client, the reachability cache, the
 * scripted web client and the opener of links. Web replies are posted to a MainQueue and reach
 * their callbacks when the test thread calls RunPending, so tests that need a reply poll with
 * WaitFor and run the queue there or just after. The HTTP tests talk to a small threaded server in
 * this process, whose replies Route picks by path. The link tests put a shell script named
 * xdg-open first on PATH and read back what it recorded.
 */
#include "engine/Platform.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/engine/temp_dir.h"

namespace lr {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// Polls `done` until it holds or `limit` passes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  // The steady clock keeps changes of the wall time out of the wait. The condition is tried before
  // the time is looked at, so it runs at least once, and it may do work itself, such as running
  // the queue.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// ---------------------------------------------------------------------------
// MainQueue

TEST(MainQueue, RunsInOrderAndLeavesNewJobsForTheNextRun) {
  // RunPending must take only the jobs present when it started. If it ran until the queue was
  // empty, a job that keeps posting itself would hold the main thread for good, and here the first
  // run would give four entries.
  MainQueue q;
  std::vector<std::string> ran;
  EXPECT_TRUE(q.Empty());
  q.Post([&] { ran.push_back("a"); });
  q.Post([&] {
    ran.push_back("b");
    q.Post([&] { ran.push_back("posted by b"); });
  });
  q.Post([&] { ran.push_back("c"); });
  EXPECT_FALSE(q.Empty());
  q.RunPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(q.Empty());
  q.RunPending();
  EXPECT_EQ(ran.back(), "posted by b");
  EXPECT_TRUE(q.Empty());
}

TEST(MainQueue, AFailingJobDoesNotStopTheOthers) {
  MainQueue q;
  int ran = 0;
  q.Post([] { throw std::runtime_error("boom"); });
  q.Post([&] { ++ran; });
  EXPECT_NO_THROW(q.RunPending());
  EXPECT_EQ(ran, 1);
}

// The main thread drains the queue while four producers still post, 4 * 2000 = 8000 jobs in all.
// The jobs fill `seen` without a lock, which works only because they all run on the thread that
// calls RunPending.
TEST(MainQueue, PostsFromManyThreadsAllRunOnTheMainThread) {
  MainQueue q;
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<bool> offMain{false};
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        q.Post([&, t, i] {
          if (std::this_thread::get_id() != mainId) offMain = true;
          seen[t].push_back(i);
        });
    });
  }
  size_t total = 0;
  ASSERT_TRUE(WaitFor([&] {
    q.RunPending();
    total = 0;
    for (auto& s : seen) total += s.size();
    return total == size_t{kThreads} * kEach;
  }));
  for (auto& p : producers) p.join();
  EXPECT_FALSE(offMain);
  // Each thread's jobs run in the order that thread posted them.
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
}

// ---------------------------------------------------------------------------
// A tiny HTTP/1.1 server on 127.0.0.1, one thread per connection, one
// request per connection.

class TinyHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool sendLength = true;  // false: the end of the body is the end of the connection
    std::string location;
    std::chrono::milliseconds delay{0};
  };
  using Handler = std::function<Reply(const std::string& path)>;

  // Port 0 lets the kernel pick a free port, and getsockname reads it back. The socket already
  // listens when the constructor returns, so a client may connect at once.
  explicit TinyHttpServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  // stop_ is set before the socket is shut down, so the acceptor finds the flag when accept4
  // fails, and leaves. It is joined before the workers because it is the thread that adds to
  // workers_. The notify cuts short any reply still in its delay.
  ~TinyHttpServer() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    ::shutdown(listen_, SHUT_RDWR);  // wakes accept()
    acceptor_.join();
    for (auto& w : workers_) w.join();
    ::close(listen_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Received() const { return received_; }
  int Finished() const { return finished_; }

 private:
  void AcceptLoop() {
    for (;;) {
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) return;
        continue;
      }
      std::lock_guard<std::mutex> lock(mu_);
      workers_.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    // Counted before the delay, so a test can tell that a slow request has arrived while its reply
    // is still held back.
    ++received_;
    // For "GET /ok HTTP/1.1" the first space is at 3, so start is 4; the next space is at 7, and
    // substr(4, 3) gives "/ok".
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    Reply r = handler_(path);
    {
      std::unique_lock<std::mutex> lock(mu_);
      // Sleeps for the delay but wakes when the server stops. A true result means stop_, and the
      // reply is dropped; with a delay of 0 the reply goes straight out unless the server is
      // stopping.
      if (cv_.wait_for(lock, r.delay, [this] { return stop_; })) return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
    if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
    head += "\r\n";
    if (Send(fd, head) && Send(fd, r.body)) ++finished_;
  }

  // send may take fewer bytes than asked, so it is repeated until all are gone. MSG_NOSIGNAL turns
  // a closed peer into an error here instead of a SIGPIPE, which by default would end the test
  // program.
  static bool Send(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
  std::atomic<int> received_{0}, finished_{0};
};

constexpr size_t kCap = 4u << 20;

TinyHttpServer::Reply Route(const std::string& path) {
  TinyHttpServer::Reply r;
  if (path == "/ok") {
    r.body = "hello";
  } else if (path == "/missing") {
    r.status = 404;
    r.body = "not here";
  } else if (path == "/slow") {
    r.delay = 30s;
    r.body = "late";
  } else if (path == "/at-cap") {
    r.body.assign(kCap, 'a');
  } else if (path == "/over-cap") {
    r.body.assign(kCap + 1, 'a');
  } else if (path == "/over-cap-unannounced") {
    // Without a Content-Length the client cannot refuse from the headers and has to notice the
    // limit while the body comes in.
    r.body.assign(kCap + 1, 'a');
    r.sendLength = false;
  } else if (path.rfind("/hop/", 0) == 0) {
    // The number after the five characters of "/hop/" is how many redirects are left: /hop/3 leads
    // to /hop/2, /hop/1 and /hop/0, which answers "landed" after three redirects.
    int left = std::atoi(path.c_str() + 5);
    if (left > 0) {
      r.status = 302;
      r.location = "/hop/" + std::to_string(left - 1);
    } else {
      r.body = "landed";
    }
  } else if (path == "/to-file") {
    r.status = 302;
    r.location = "file:///etc/hostname";
  } else {
    r.status = 500;
  }
  return r;
}

// A port with nothing listening on it.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class CurlWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test talks to 127.0.0.1 directly, whatever proxy the machine has.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                          "ALL_PROXY"})
      ::unsetenv(v);
  }

  // Runs one request to completion the way the game does: the reply arrives
  // through the main queue, on this thread.
  WebReply Fetch(Web& web, const std::string& url) {
    std::optional<WebReply> got;
    bool onMain = false;
    const auto mainId = std::this_thread::get_id();
    web.Get(url, [&](const WebReply& r) {
      got = r;
      onMain = std::this_thread::get_id() == mainId;
    });
    EXPECT_TRUE(WaitFor([&] {
      queue_.RunPending();
      return got.has_value();
    }, 20s)) << url;
    EXPECT_TRUE(onMain);
    return got.value_or(WebReply{});
  }

  MainQueue queue_;
  TinyHttpServer server_{Route};
};

// A failed request keeps the status of the last response: 200 for a body over the cap, 302 where a
// redirect was not followed. The body of a 404 is kept, while an oversized one is dropped whole,
// not cut to the cap.
TEST_F(CurlWebTest, Replies) {
  struct Case {
    std::string path;
    bool ok;
    long status;
    size_t bodySize;
  };
  const Case cases[] = {
      {"/ok", true, 200, 5},
      {"/missing", false, 404, 8},
      {"/at-cap", true, 200, kCap},
      {"/over-cap", false, 200, 0},
      {"/over-cap-unannounced", false, 200, 0},
      {"/hop/3", true, 200, 6},   // three redirects are followed
      {"/hop/4", false, 302, 0},  // a fourth is not
      {"/to-file", false, 302, 0},
  };
  CurlWeb web(queue_, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WebReply r = Fetch(web, server_.Url(c.path));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body.size(), c.bodySize);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
  }
  EXPECT_EQ(Fetch(web, server_.Url("/ok")).body, "hello");
}

// With no HTTP response at all the status is 0, which sets these failures apart from a 404. The
// file address must fail as a direct request too, not only as a redirect target.
TEST_F(CurlWebTest, TransportFailures) {
  CurlWeb web(queue_, 1);
  const std::string cases[] = {
      server_.Url("/slow"),  // no answer within the total timeout
      "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",  // refused
      "file:///etc/hostname",
      "ftp://127.0.0.1/",
      "not a url",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    WebReply r = Fetch(web, url);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error, "");
  }
}

TEST_F(CurlWebTest, ManyRequestsAtOnce) {
  CurlWeb web(queue_, 5);
  int done = 0, good = 0;
  for (int i = 0; i < 20; ++i)
    web.Get(server_.Url(i % 2 ? "/ok" : "/missing"), [&](const WebReply& r) {
      ++done;
      good += r.ok;
    });
  ASSERT_TRUE(WaitFor([&] {
    queue_.RunPending();
    return done == 20;
  }));
  EXPECT_EQ(good, 10);
}

TEST_F(CurlWebTest, RepliesWaitForTheMainQueue) {
  CurlWeb web(queue_, 5);
  bool called = false;
  web.Get(server_.Url("/ok"), [&](const WebReply&) { called = true; });
  ASSERT_TRUE(WaitFor([&] { return !queue_.Empty(); }));
  EXPECT_FALSE(called);
  queue_.RunPending();
  EXPECT_TRUE(called);
}

TEST_F(CurlWebTest, DestroyingDropsPendingRequestsWithoutWaiting) {
  bool called = false;
  {
    // Covers a request in both states: one whose reply already sits in the queue, and one the
    // server still holds back. The queue outlives the client, so a reply left in it must not call
    // back.
    CurlWeb web(queue_, 30);
    web.Get(server_.Url("/ok"), [&](const WebReply&) { called = true; });
    ASSERT_TRUE(WaitFor([&] { return !queue_.Empty(); }));  // a reply already queued
    web.Get(server_.Url("/slow"), [&](const WebReply&) { called = true; });
    // Received counts a request before its delay, so 2 means the slow one is waiting at the server
    // when the scope ends.
    ASSERT_TRUE(WaitFor([&] { return server_.Received() == 2; }));
  }
  // The destructor did not wait for the slow reply...
  EXPECT_EQ(server_.Finished(), 1);
  // ...and neither reply reaches a caller that has gone.
  queue_.RunPending();
  EXPECT_FALSE(called);
}

// ---------------------------------------------------------------------------
// ScriptedWeb

// The system's reachability with a counted listing and a hand-moved clock.
class CountedNetwork : public SystemNetwork {
 public:
  mutable int probes = 0;
  double now = 100;
  Reachability answer = Reachability::LocalArea;

 protected:
  Reachability Probe() const override {
    ++probes;
    return answer;
  }
  double Seconds() const override { return now; }
};

// The clock starts at 100. At 100.99 the first answer is 0.99 old and still stands, although a new
// listing would say None; at 101.01 it is 1.01 old and is asked for again. At 51.01 its age would
// be negative, which must also lead to a new listing.
TEST(SystemNetwork, ListsTheInterfacesAtMostOnceASecond) {
  CountedNetwork n;
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(n.Online());
  EXPECT_EQ(n.probes, 1);
  n.answer = Reachability::None;
  n.now += 0.99;
  EXPECT_TRUE(n.Online());  // the last answer stands within the second
  n.now += 0.02;
  EXPECT_FALSE(n.Online());
  EXPECT_EQ(n.probes, 2);
  n.now -= 50;  // a clock that went back asks again
  n.answer = Reachability::LocalArea;
  EXPECT_TRUE(n.Online());
  EXPECT_EQ(n.probes, 3);
}

// An address without a script still gets a reply through the queue, shaped like a transport
// failure: not ok, status 0 and an error text. Its request is recorded like any other.
TEST(ScriptedWeb, RepliesThroughTheQueue) {
  MainQueue q;
  ScriptedWeb web(q);
  WebReply scripted;
  scripted.ok = true;
  scripted.status = 200;
  scripted.body = "first";
  web.SetReply("https://a/x", scripted);
  scripted.body = "second";
  web.SetReply("https://a/x", scripted);  // replaces the first

  std::vector<WebReply> got;
  web.Get("https://a/x", [&](const WebReply& r) { got.push_back(r); });
  web.Get("https://a/unknown", [&](const WebReply& r) { got.push_back(r); });
  EXPECT_TRUE(got.empty());
  q.RunPending();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].ok);
  EXPECT_EQ(got[0].body, "second");
  EXPECT_FALSE(got[1].ok);
  EXPECT_EQ(got[1].status, 0);
  EXPECT_NE(got[1].error, "");
  EXPECT_EQ(web.Requests(), (std::vector<std::string>{"https://a/x", "https://a/unknown"}));
}

// ---------------------------------------------------------------------------
// DesktopLinks, with a stand-in xdg-open that records its arguments.

// Processes whose parent is this one (zombies included).
std::vector<pid_t> Children() {
  std::vector<pid_t> out;
  const pid_t self = ::getpid();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line reads like "812 (sh) S 640 ...". The name in brackets may itself hold spaces and
    // brackets, so parsing starts after the last one: the state S, then the parent 640. A process
    // that ended after the listing leaves an empty string with no bracket and is skipped.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == self)
      out.push_back(std::stoi(name));
  }
  return out;
}

// Writes a recording script to bin/xdg-open, which takes effect only after UseFakeOpener. PATH is
// global to the process, so TearDown puts the old one back for later tests.
class DesktopLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    log_ = dir_ / "opened.txt";
    ASSERT_TRUE(files::MakeDirs(dir_ / "bin"));
    // One line per call: the number of arguments, then the first one.
    const std::string script = "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" + log_ + "'\n";
    ASSERT_TRUE(files::WriteAll(dir_ / "bin/xdg-open", script));
    ASSERT_EQ(::chmod((dir_ / "bin/xdg-open").c_str(), 0755), 0);
  }
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

  void UseFakeOpener() { ::setenv("PATH", (dir_ / "bin:" + oldPath_).c_str(), 1); }

  // The openers run as separate processes and may append in any order, so the lines are sorted
  // before they are compared. With no file yet the list is empty.
  std::vector<std::string> Opened() {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  TempDir dir_;
  std::string oldPath_, log_;
};

TEST_F(DesktopLinksTest, OpensOnlyWebAndMailLinksAsOneArgument) {
  UseFakeOpener();
  const std::vector<std::string> allowed = {
      "https://example.org/a?b=1&c=$(touch${IFS}pwned)`id`&d='q'",
      "http://example.org/x;rm%20-rf",
      "mailto:destek@example.org?subject=Merhaba",
      "HTTPS://EXAMPLE.ORG/",
  };
  const std::vector<std::string> refused = {
      "file:///etc/passwd", "javascript:alert(1)", "--help",    "ftp://example.org/",
      "https://a b",        "https://a\nb",        "http://",   "",
      "xdg-open https://x", "mailto:",
  };
  DesktopLinks links;
  for (const auto& url : allowed) links.Open(url);
  for (const auto& url : refused) links.Open(url);

  // Every child has ended and been reaped: nothing waits, no zombies stay.
  ASSERT_TRUE(WaitFor([] { return Children().empty(); })) << "unreaped xdg-open children";
  std::vector<std::string> expected;
  for (const auto& url : allowed) expected.push_back("1 " + url);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Opened(), expected);
  EXPECT_FALSE(files::Exists("pwned"));
}

TEST_F(DesktopLinksTest, MissingOpenerIsNotFatal) {
  ::setenv("PATH", (dir_ / "empty").c_str(), 1);
  // PATH now names a folder that was never created, so no xdg-open can be found. The log is
  // emptied first so that a line found below must come from this call.
  ClearRecentLog();
  DesktopLinks links;
  links.Open("https://example.org/");
  ::setenv("PATH", oldPath_.c_str(), 1);
  EXPECT_TRUE(Children().empty());
  EXPECT_TRUE(Opened().empty());
  std::vector<std::string> log = RecentLog();
  auto mentionsOpener = [](const std::string& l) { return l.find("xdg-open") != std::string::npos; };
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), mentionsOpener))
      << "the failure to start xdg-open is logged";
}

}  // namespace
}  // namespace lr
