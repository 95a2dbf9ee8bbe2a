#pragma once
// Several letterrain-server instances on one PostgreSQL database behind
// nginx, all on loopback, with the shipped proxy settings
// (server/deploy/letterrain-proxy.conf). Used by the several-instances
// test and the scale benchmark.
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"

namespace lr::srv::test {

class NginxProcess {
 public:
  ~NginxProcess();
  // Starts nginx in `dir` (its own prefix, logs and temporary files) in
  // front of the instances on `ports`, listening on a free loopback port,
  // with the shipped upstream block and proxy settings; each of
  // `proxyChanges` ("proxy_read_timeout 1s") replaces the shipped line of
  // that directive, for a test that cannot wait for the shipped value.
  // As root it runs as the unprivileged user nobody.
  bool Start(const std::string& dir, const std::vector<int>& ports, std::string* error,
             const std::vector<std::string>& proxyChanges = {});
  // Starts nginx in `dir` serving the files of `root` as they are (the
  // upper bound of one HTTP hop on this machine, for the benchmarks).
  bool StartStatic(const std::string& dir, const std::string& root, std::string* error);
  void Stop();
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  bool Launch(const std::string& dir, const std::string& conf, std::string* error, const std::string& probe);
  int pid_ = -1, port_ = 0;
};

class ScaleRig {
 public:
  // A fresh database on the test cluster, `instances` servers on it and
  // nginx in front. False with the reason in `error`.
  bool Start(int instances, const TempDir& dir, std::string* error,
             const std::vector<std::string>& serverArgs = {}, const std::vector<std::string>& proxyChanges = {});
  ServerProcess& Instance(size_t i) { return *servers_.at(i); }
  size_t Instances() const { return servers_.size(); }
  std::string Url() const { return nginx_.Url(); }
  const std::string& Database() const { return db_; }
  void Stop();

 private:
  std::string db_;
  std::vector<std::unique_ptr<ServerProcess>> servers_;
  NginxProcess nginx_;
};

// The nginx binary ("" when nginx is not installed).
std::string NginxBinary();

}  // namespace lr::srv::test
