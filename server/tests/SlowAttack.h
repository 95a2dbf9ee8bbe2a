#pragma once
// Slow and idle connections from one loopback address, for the slow-client
// test and benchmark: `slow` connections send an unfinished request one
// header line every 3 s, `idle` ones send nothing; each is opened again a
// second after the server closes it.
#include <atomic>
#include <string>
#include <thread>

namespace lr::srv::test {

// A TCP connection to 127.0.0.1:port from `source` (any 127.x address).
int ConnectFrom(int port, const char* source, bool nonblocking);
// Lets this process hold many connections (the soft open-file limit up to the hard one).
void RaiseFileLimit();

class SlowAttack {
 public:
  SlowAttack(int port, int slow, int idle, std::string source = "127.0.0.2");
  ~SlowAttack();
  void Stop();
  int Reopened() const { return reopened_; }
  int Open() const { return open_; }

 private:
  void Run(int slow, int idle);
  int port_;
  std::string source_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0}, open_{0};
  std::thread thread_;
};

}  // namespace lr::srv::test
