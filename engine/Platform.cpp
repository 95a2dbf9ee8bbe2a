/*
 * Carries work to the main thread, answers whether the machine is online, replays canned web
 * replies and starts helper programs. Any thread may post a job to the queue; the frame loop
 * drains it with RunPending, and ScriptedWeb delivers its replies along that same path, so a
 * callback does not run inside Get. DesktopLinks filters a link first and only then passes it to
 * StartProgram, which spawns the helper, feeds its input and leaves a detached thread to collect
 * its exit status.
 */
#include "engine/Platform.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

// POSIX leaves this declaration to the program; StartProgram passes it on so the child inherits
// the game's environment.
extern char** environ;

namespace lr {

// ---------------------------------------------------------------------------
// MainQueue

void MainQueue::Post(std::function<void()> fn) {
  // Calling an empty function would throw in RunPending, so it is dropped here.
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mu_);
  q_.push_back(std::move(fn));
}

void MainQueue::RunPending() {
  // Take the whole batch first: jobs run without the lock (so they may post),
  // and what they post waits for the next frame instead of running now.
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mu_);
    batch.swap(q_);
  }
  for (auto& fn : batch) {
    // Caught per job: the batch has already left q_, so an exception escaping here would lose the
    // jobs behind it.
    try {
      fn();
    } catch (const std::exception& e) {
      Log(std::string("queue: a queued job failed: ") + e.what());
    } catch (...) {
      Log("queue: a queued job failed with an unknown exception");
    }
  }
}

// Tells only what is waiting: while RunPending works through its batch, this can already be true.
bool MainQueue::Empty() const {
  std::lock_guard<std::mutex> lock(mu_);
  return q_.empty();
}

// ---------------------------------------------------------------------------
// SystemNetwork

Reachability SystemNetwork::Reach() const {
  const double now = Seconds();
  // Asked at 10.0, a call at 10.9 gets last_ and one at 11.0 probes again. The last test forces a
  // probe if the clock, which a subclass may replace, has gone backwards.
  if (asked_ && now - askedAt_ < 1.0 && now >= askedAt_) return last_;
  asked_ = true;
  askedAt_ = now;
  last_ = Probe();
  return last_;
}

double SystemNetwork::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Reachability SystemNetwork::Probe() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    Log(std::string("network: cannot list network interfaces: ") + std::strerror(errno));
    // Reach keeps this answer like any other, so a failed listing reads as offline until the next
    // probe.
    return Reachability::None;
  }
  Reachability r = Reachability::None;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    // An interface counts once it carries an IP address.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    // One match settles it; the kind of interface is not examined, so Carrier is never the result
    // here.
    r = Reachability::LocalArea;
    break;
  }
  ::freeifaddrs(list);
  return r;
}

// ---------------------------------------------------------------------------
// ScriptedWeb

void ScriptedWeb::SetReply(const std::string& url, WebReply reply) {
  // Replacing in place keeps one entry per url, so the first match in Get is the only one.
  for (auto& entry : replies_) {
    if (entry.first == url) {
      entry.second = std::move(reply);
      return;
    }
  }
  replies_.emplace_back(url, std::move(reply));
}

void ScriptedWeb::Get(const std::string& url, std::function<void(const WebReply&)> done) {
  // Recorded before the lookup, so requests without a scripted reply or a callback show up too.
  requests_.push_back(url);
  WebReply reply;
  reply.error = "no reply scripted for " + url;
  for (const auto& entry : replies_) {
    if (entry.first == url) {
      reply = entry.second;
      break;
    }
  }
  if (!done) return;
  // The job owns its copy of the reply, so a SetReply made before the queue runs does not change
  // it.
  queue_.Post([done = std::move(done), reply = std::move(reply)] { done(reply); });
}

// ---------------------------------------------------------------------------
// DesktopLinks

namespace {

// Only `s` is folded, so `prefix` must be given in lower case.
bool HasPrefixNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Only web and mail links, as one printable word: no spaces or control
// characters that a helper could read as a second argument or a new line.
bool IsOpenableLink(const std::string& url) {
  if (url.size() > 8192) return false;
  bool web = HasPrefixNoCase(url, "http://") || HasPrefixNoCase(url, "https://");
  bool mail = HasPrefixNoCase(url, "mailto:");
  if (!web && !mail) return false;
  size_t rest = url.find(':') + 1;
  if (web) rest += 2;
  if (url.size() <= rest) return false;
  // Unsigned, so bytes of 0x80 and up are not taken for negative values and refused as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

void DesktopLinks::Open(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log("links: refused to open a link that is not http, https or mailto: " +
                     url.substr(0, 200));
    return;
  }

  // xdg-open gets the link as its only argument; no shell ever sees it.
  std::string error;
  if (!StartProgram("xdg-open", {url}, nullptr, &error)) Log("links: cannot start xdg-open: " + error);
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string* input,
                  std::string* error) {
  int pipeFds[2] = {-1, -1};
  // Close-on-exec keeps the child from holding the write end of its own input, which would stop it
  // from ever seeing end of file. The copy made by dup2 onto descriptor 0 does not carry the flag.
  if (input && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (input) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // The mask and default set above take effect only with these flags. Ignored signals survive an
  // exec, so without the reset a helper would inherit the SIGPIPE setting made further down.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into `words`, so it must be complete before this loop and outlive the
  // spawn call.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The error comes back as the return value, not in errno, hence strerror(rc) below.
  int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // With the parent's read end closed, writing to a helper that has exited fails instead of
  // blocking; closing the write end afterwards gives the helper its end of file.
  if (input) {
    ::close(pipeFds[0]);
    if (rc == 0) {
      // A helper that stops reading must not end the game with SIGPIPE.
      ::signal(SIGPIPE, SIG_IGN);
      size_t written = 0;
      // A pipe may take only part of the data per write. An error other than EINTR drops the rest,
      // and the function still returns true because the program did start.
      while (written < input->size()) {
        ssize_t n = ::write(pipeFds[1], input->data() + written, input->size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
      }
    }
    ::close(pipeFds[1]);
  }
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return false;
  }

  // Reap the child without making the game wait for it.
  try {
    // The pid is captured by value because the thread outlives this call.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::exception& e) {
    // No thread to wait with: reap it later if it has ended by then.
    Log(std::string("cannot start a thread to wait for ") + program + ": " + e.what());
    ::waitpid(pid, nullptr, WNOHANG);
  }
  return true;
}

}  // namespace lr
