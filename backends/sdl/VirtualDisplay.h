#pragma once
// Child programs started directly (no shell) and a virtual X display
// (Xvfb) for window tests, benchmarks and screenshots on machines without
// a screen. The display number is picked by Xvfb itself (-displayfd), so
// parallel runs never collide.
#include <sys/types.h>

#include <string>
#include <vector>

namespace lr {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // stops the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (searched on PATH) with standard input from /dev/null
  // and its output to `logFile` (empty: discarded). `keepFd`, when >= 0, is
  // passed on as descriptor 3.
  bool Start(const std::vector<std::string>& argv, std::string* error, const std::string& logFile = "", int keepFd = -1);
  bool Running();
  // Waits up to `seconds`; the exit status, or -1 when it is still running.
  int Wait(double seconds);
  // SIGTERM, then SIGKILL after a grace period; always reaps the child.
  void Stop();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of w x h; on success Name() is ":N".
  bool Start(int w, int h, std::string* error);
  void Stop() { xvfb_.Stop(); }
  const std::string& Name() const { return name_; }
  pid_t Pid() const { return xvfb_.Pid(); }

 private:
  ChildProcess xvfb_;
  std::string name_;
};

}  // namespace lr
