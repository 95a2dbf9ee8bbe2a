#pragma once
// Platform services the game reaches through the engine: network
// reachability, web requests, links, the screen, quitting. Replies and other
// platform callbacks never run on a worker thread: they are queued and run on
// the main thread at the start of the next frame (MainQueue).
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lr {

// Work handed from other threads to the main thread.
class MainQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs everything posted before the call, in order (called by the engine
  // at frame start). Jobs posted while it runs wait for the next call.
  void RunPending();
  bool Empty() const;

 private:
  mutable std::mutex mu_;
  std::deque<std::function<void()>> q_;
};

enum class Reachability { None = 0, Carrier = 1, LocalArea = 2 };

class Network {
 public:
  virtual ~Network() = default;
  virtual Reachability Reach() const = 0;
  bool Online() const { return Reach() != Reachability::None; }
};

// Reports what the tests or the command line say.
class FixedNetwork : public Network {
 public:
  explicit FixedNetwork(Reachability r = Reachability::LocalArea) : r_(r) {}
  Reachability Reach() const override { return r_; }
  void Set(Reachability r) { r_ = r; }

 private:
  Reachability r_;
};

// The desktop: reachable when any network interface other than loopback is
// up, running and has an IP address.
// The system's interfaces, listed at most once a second (a listing opens a
// netlink socket; the game asks many times a second); in between the last
// answer stands.
class SystemNetwork : public Network {
 public:
  Reachability Reach() const override;

 protected:
  virtual Reachability Probe() const;  // lists the interfaces now
  virtual double Seconds() const;      // a steady clock

 private:
  mutable double askedAt_ = 0;
  mutable bool asked_ = false;
  mutable Reachability last_ = Reachability::None;
};

struct WebReply {
  bool ok = false;        // transport succeeded and the status was 2xx
  long status = 0;        // HTTP status, 0 when no answer came
  std::string body;
  std::string error;      // why it failed, for the log
};

class Web {
 public:
  virtual ~Web() = default;
  // Starts a GET; `done` runs later on the main thread.
  virtual void Get(const std::string& url, std::function<void(const WebReply&)> done) = 0;
};

// libcurl on a worker thread, TLS verified, with connect (5 s) and total
// timeouts, at most 3 redirects, http and https only, replies up to 4 MB.
// The destructor drops unfinished requests; their callbacks never run.
class CurlWeb : public Web {
 public:
  CurlWeb(MainQueue& queue, long timeoutSeconds = 10);
  ~CurlWeb() override;
  void Get(const std::string& url, std::function<void(const WebReply&)> done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Replies given by a test; unknown addresses fail.
class ScriptedWeb : public Web {
 public:
  explicit ScriptedWeb(MainQueue& queue) : queue_(queue) {}
  void Get(const std::string& url, std::function<void(const WebReply&)> done) override;
  void SetReply(const std::string& url, WebReply reply);
  const std::vector<std::string>& Requests() const { return requests_; }

 private:
  MainQueue& queue_;
  std::vector<std::pair<std::string, WebReply>> replies_;
  std::vector<std::string> requests_;
};

// Opening links in the desktop's browser; tests record them.
class Links {
 public:
  virtual ~Links() = default;
  virtual void Open(const std::string& url) = 0;
  // Opens the link and says whether it went to an opener (false: the game
  // tells the player and offers the link another way).
  virtual bool TryOpen(const std::string& url) {
    Open(url);
    return true;
  }
};

// The desktop's clipboard, where the backend has one (the window's).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool Copy(const std::string& text) = 0;
};

class RecordingLinks : public Links {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Starts `program` (looked up on PATH when it has no slash) with `args`, no
// shell: standard input is `input` through a pipe (or /dev/null when null),
// standard output and error go to /dev/null, and the child starts with
// default signal handling and nothing blocked whatever the game has set. The
// child is reaped in the background; the caller never waits for it. Returns
// false with `error` set when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string* input = nullptr, std::string* error = nullptr);

// xdg-open started directly (no shell), only for http, https and mailto links.
class DesktopLinks : public Links {
 public:
  void Open(const std::string& url) override;
};

struct Screen {
  int width = 1080;
  int height = 1920;
  bool fullScreen = false;
  bool neverSleep = false;
  int targetFrameRate = -1;
  // The game asks for a resolution; the backend applies what it can.
  void SetResolution(int w, int h, bool full) { width = w; height = h; fullScreen = full; }
};

}  // namespace lr
