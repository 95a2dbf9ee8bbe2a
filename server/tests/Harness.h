#pragma once
// What the server tests share: temporary folders, running programs, a
// private PostgreSQL cluster, a running letterrain-server, and a small
// HTTP/JSON client.
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lr::srv::test {

// A folder under /tmp removed (with its contents) on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Runs argv (no shell), waits, returns the exit status (-1 when it did not
// start or was killed); standard output and error into `output`.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// One PostgreSQL cluster for the whole test program, in a temporary folder,
// reachable only on a unix socket there. Runs as an unprivileged user when
// the tests run as root. Started on first use, stopped at exit.
class PgCluster {
 public:
  static PgCluster& Get();
  // Empty when the cluster could not start; then Error() says why.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  // A connection string to a new, empty database (in `tablespace` when
  // given).
  std::string NewDatabase(const std::string& tablespace = "");
  // Runs one statement as the cluster's superuser; false with Error() set.
  bool Sql(const std::string& sql);
  // The user the cluster runs as ("" when not root).
  const std::string& User() const { return user_; }
  void Stop();
  ~PgCluster();

 private:
  PgCluster();
  bool ok_ = false;
  std::string error_, base_, user_, bin_;
  int next_ = 0;
};

// letterrain-server as a child process on 127.0.0.1 and a free port.
class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  // Starts with `args` after "--listen 127.0.0.1:0"; waits until it prints
  // its address and /health answers. False (and Log() says why) otherwise.
  // With HTTPS, `caCert` is the certificate to trust for that check.
  bool Start(const std::vector<std::string>& args, const std::string& logFile,
             const std::string& caCert = "");
  void Stop();   // SIGTERM, then wait
  void Kill();   // SIGKILL, then wait
  const std::string& Url() const { return url_; }
  int Port() const { return port_; }
  int Pid() const { return pid_; }
  std::string Log() const;
  int ExitStatus() const { return status_; }
  bool Running() const { return pid_ > 0; }

 private:
  int pid_ = -1, port_ = 0, status_ = -1;
  std::string url_, logFile_;
};

struct Reply {
  int status = 0;
  std::string body;
  std::string header(const std::string& name) const;
  httplib::Headers headers;
  // Fields by JSON pointer ("/error/message"); empty / INT64_MIN when absent.
  std::string Str(const std::string& pointer) const;
  int64_t Int(const std::string& pointer) const;
  size_t Count(const std::string& pointer) const;  // array length
};

class Client {
 public:
  explicit Client(const std::string& url, const std::string& caCert = "");
  // Connects from this local address (e.g. "127.0.0.2") from now on.
  void From(const std::string& localAddress) { cli_.set_interface(localAddress); }
  Reply Get(const std::string& path, const std::string& token = "");
  Reply Post(const std::string& path, const std::string& body, const std::string& token = "",
             const std::string& type = "application/json");
  Reply Put(const std::string& path, const std::string& body, const std::string& token = "");
  Reply Raw(const std::string& method, const std::string& path, const std::string& body,
            const httplib::Headers& headers, const std::string& type);
  // A JSON POST that is tried again while the server answers 503 (its
  // hashing queue full), as the game would: up to 100 times, 10 ms apart.
  Reply PostUntilNotBusy(const std::string& path, const std::string& body, const httplib::Headers& headers);

 private:
  httplib::Client cli_;
};

// One request written byte for byte on a fresh connection to 127.0.0.1:port
// (so that paths reach the server exactly as given), read until the server
// closes. `request` is everything after the request line's target; the
// helper adds "GET " + target + " HTTP/1.1", Host and Connection: close.
// Reply.status 0 when nothing parsable came back within `timeoutMs`.
Reply RawExchange(int port, const std::string& method, const std::string& target,
                  const std::string& extraHeaders = "", const std::string& body = "",
                  int timeoutMs = 10000);

// The first mail file (DIR/*.eml) to appear within 10 s, removed; empty
// when none came.
std::string WaitForMail(const std::string& dir);

// The value of one metric line (NAME{LABELS}) of a server started with
// `--metrics 127.0.0.1:0`, read from its log's address line; -1 when absent.
int64_t MetricValue(const ServerProcess& server, const std::string& line);

// Resident memory of a process, in bytes (0 when unknown).
int64_t ResidentBytes(int pid);

// The built programs.
std::string ServerBinary();
std::string AdminBinary();

}  // namespace lr::srv::test
