#include "SlowAttack.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <vector>

namespace lr::srv::test {

using SteadyClock = std::chrono::steady_clock;

int ConnectFrom(int port, const char* source, bool nonblocking) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0), 0);
  if (fd < 0) return -1;
  sockaddr_in src{};
  src.sin_family = AF_INET;
  inet_pton(AF_INET, source, &src.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) {
    close(fd);
    return -1;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

void RaiseFileLimit() {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
}

SlowAttack::SlowAttack(int port, int slow, int idle, std::string source) : port_(port), source_(std::move(source)) {
  RaiseFileLimit();
  thread_ = std::thread([this, slow, idle] { Run(slow, idle); });
}

SlowAttack::~SlowAttack() { Stop(); }

void SlowAttack::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void SlowAttack::Run(int slow, int idle) {
  struct Conn {
    int fd = -1;
    bool slow = false, started = false;
    SteadyClock::time_point next, reopenAt;
  };
  std::vector<Conn> conns(size_t(slow + idle));
  for (size_t i = 0; i < conns.size(); ++i) conns[i].slow = int(i) < slow;
  auto openOne = [&](Conn& c) {
    c.fd = ConnectFrom(port_, source_.c_str(), true);
    c.started = false;
    c.next = SteadyClock::now() + std::chrono::milliseconds(100);
  };
  for (auto& c : conns) openOne(c);
  std::vector<pollfd> fds(conns.size());
  char buf[4096];
  while (!stop_) {
    for (size_t i = 0; i < conns.size(); ++i) fds[i] = pollfd{conns[i].fd, POLLIN, 0};
    poll(fds.data(), fds.size(), 50);
    int live = 0;
    auto now = SteadyClock::now();
    for (size_t i = 0; i < conns.size(); ++i) {
      Conn& c = conns[i];
      if (c.fd < 0) {
        // Closed: open again a second later (a steady flood, not a storm
        // that would run out of local ports).
        if (now >= c.reopenAt) {
          openOne(c);
          ++reopened_;
        }
        continue;
      }
      bool closed = false;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = recv(c.fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN)) closed = true;
      }
      if (!closed && c.slow && now >= c.next) {
        const char* line = c.started ? "X-Slow: 1\r\n" : "GET /health HTTP/1.1\r\n";
        c.started = true;
        send(c.fd, line, strlen(line), MSG_NOSIGNAL);
        c.next = now + std::chrono::seconds(3);
      }
      if (closed) {
        close(c.fd);
        c.fd = -1;
        c.reopenAt = now + std::chrono::seconds(1);
      } else {
        ++live;
      }
    }
    open_ = live;
  }
  for (auto& c : conns)
    if (c.fd >= 0) close(c.fd);
}

}  // namespace lr::srv::test
