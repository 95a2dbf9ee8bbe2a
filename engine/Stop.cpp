#include "engine/Stop.h"

#include <csignal>
#include <initializer_list>

namespace lr {

namespace {

volatile std::sig_atomic_t gSignal = 0;

void OnStopSignal(int sig) { gSignal = sig; }

}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  // A terminal's signals that the parent chose to ignore (nohup, a shell's
  // background job) stay ignored.
  for (int sig : {SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

bool StopSignalled() { return gSignal != 0; }

int StopSignal() { return gSignal; }

}  // namespace lr
