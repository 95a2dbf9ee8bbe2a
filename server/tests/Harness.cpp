#include "Harness.h"

#include <fcntl.h>
#include <glob.h>
#include <libpq-fe.h>
#include <poll.h>
#include <pwd.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <signal.h>
#include <simdjson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace lr::srv::test {

namespace fs = std::filesystem;

// LRS_SERVER_BIN in the environment runs another build (e.g. to compare
// two versions in the benchmarks).
std::string ServerBinary() {
  const char* other = getenv("LRS_SERVER_BIN");
  return other && *other ? other : LRS_SERVER_BIN;
}
std::string AdminBinary() { return LRS_ADMIN_BIN; }

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "lr-server-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed deletion there instead of throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {

// Starts argv[0], searched on PATH, with empty input. Both output streams go to outFd, or are
// inherited when it is negative. Returns the process id, which the caller must pass to Wait, or
// -1.
int Spawn(const std::vector<std::string>& argv, int outFd) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    posix_spawn_file_actions_adddup2(&fa, outFd, 2);
  }
  std::vector<char*> args;
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn
  // returns; the null ends the list.
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Returns the exit code, or -1 when a signal ended the process. A signal arriving in this process
// merely repeats the wait.
int Wait(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  char tmpl[] = "/tmp/lr-run-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return -1;
  // Output goes to a file rather than a pipe, so a child that prints a lot cannot block while Wait
  // is waiting for it to exit.
  int pid = Spawn(argv, fd);
  close(fd);
  int rc = pid < 0 ? -1 : Wait(pid);
  if (output) *output = ReadFile(tmpl);
  unlink(tmpl);
  return rc;
}

std::string WaitForMail(const std::string& dir) {
  for (int i = 0; i < 100; ++i) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      if (e.path().extension() != ".eml") continue;
      std::string text = ReadFile(e.path().string());
      fs::remove(e.path(), ec);
      return text;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

int64_t MetricValue(const ServerProcess& server, const std::string& line) {
  std::string log = server.Log();
  size_t at = log.find("metrics on http://");
  if (at == std::string::npos) return -1;
  int port = std::atoi(log.c_str() + log.find(':', at + 18) + 1);
  Reply m = RawExchange(port, "GET", "/metrics");
  size_t pos = m.body.find("\n" + line + " ");
  if (pos == std::string::npos) return -1;
  return std::atoll(m.body.c_str() + pos + line.size() + 2);
}

int64_t ResidentBytes(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (f >> word)
    if (word == "VmRSS:") {
      int64_t kb = 0;
      f >> kb;
      return kb * 1024;
    }
  return 0;
}

PgCluster& PgCluster::Get() {
  // Built on the first call and destroyed at normal process exit, which stops the cluster and
  // deletes its folder.
  static PgCluster cluster;
  return cluster;
}

PgCluster::PgCluster() {
  glob_t g{};
  // glob returns sorted paths and the last one is taken: with 15 and 16 installed, 16 is used.
  if (glob("/usr/lib/postgresql/*/bin/postgres", 0, nullptr, &g) == 0 && g.gl_pathc > 0)
    bin_ = fs::path(g.gl_pathv[g.gl_pathc - 1]).parent_path().string();
  globfree(&g);
  if (bin_.empty()) {
    error_ = "PostgreSQL server programs not found under /usr/lib/postgresql/*/bin "
             "(Debian package postgresql)";
    return;
  }
  char tmpl[] = "/tmp/lr-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    error_ = "cannot make a temporary folder for PostgreSQL";
    return;
  }
  // Once base_ is set, Stop deletes the folder even if a later step here fails.
  base_ = tmpl;
  std::vector<std::string> as;
  if (geteuid() == 0) {
    // PostgreSQL refuses to run as root: run it as its own system user, or
    // as nobody when that user is missing.
    user_ = getpwnam("postgres") ? "postgres" : "nobody";
    passwd* pw = getpwnam(user_.c_str());
    // mkdtemp makes a folder that only its owner, here root, can enter, so initdb under the other
    // user needs the ownership changed first.
    if (!pw || chown(base_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      error_ = "cannot hand " + base_ + " to user " + user_;
      return;
    }
    as = {"runuser", "-u", user_, "--"};
  }
  auto cmd = [&](std::vector<std::string> rest) {
    std::vector<std::string> v = as;
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
  };
  std::string out;
  // The role lr connects without a password. Skipping the sync saves time, and the data is thrown
  // away anyway.
  if (RunProgram(cmd({bin_ + "/initdb", "-D", base_ + "/data", "-U", "lr", "-A", "trust", "-E", "UTF8",
               "--locale=C", "--no-sync"}),
          &out) != 0) {
    error_ = "initdb failed:\n" + out;
    return;
  }
  // There is no TCP listener, just a socket inside base_, so the fixed port number cannot clash
  // with another cluster. -w waits for readiness, up to 60 seconds, so ok_ means connections are
  // accepted.
  if (RunProgram(cmd({bin_ + "/pg_ctl", "-D", base_ + "/data", "-l", base_ + "/server.log", "-w", "-t", "60",
               "-o", "-k " + base_ + " -c listen_addresses='' -p 5432 -c max_connections=300", "start"}),
          &out) != 0) {
    error_ = "pg_ctl start failed:\n" + out + "\n" + ReadFile(base_ + "/server.log");
    return;
  }
  ok_ = true;
}

bool PgCluster::Sql(const std::string& sql) {
  if (!ok_) return false;
  std::string admin = "postgresql://lr@/postgres?host=" + base_ + "&port=5432";
  PGconn* c = PQconnectdb(admin.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    error_ = std::string("cannot connect to the test cluster: ") + PQerrorMessage(c);
    PQfinish(c);
    return false;
  }
  PGresult* r = PQexec(c, sql.c_str());
  bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!good) error_ = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  return good;
}

std::string PgCluster::NewDatabase(const std::string& tablespace) {
  if (!ok_) return {};
  std::string name = "lr_test_" + std::to_string(getpid()) + "_" + std::to_string(++next_);
  if (!Sql("CREATE DATABASE " + name + (tablespace.empty() ? "" : " TABLESPACE " + tablespace))) return {};
  return "postgresql://lr@/" + name + "?host=" + base_ + "&port=5432";
}

// Clearing base_ at the end makes a second call, such as the destructor's, do nothing. Immediate
// mode skips the orderly shutdown, as the data is deleted next.
void PgCluster::Stop() {
  if (base_.empty()) return;
  if (ok_) {
    std::vector<std::string> v;
    if (!user_.empty()) v = {"runuser", "-u", user_, "--"};
    v.insert(v.end(), {bin_ + "/pg_ctl", "-D", base_ + "/data", "-m", "immediate", "-w", "stop"});
    RunProgram(v);
  }
  std::error_code ec;
  fs::remove_all(base_, ec);
  base_.clear();
  ok_ = false;
}

PgCluster::~PgCluster() { Stop(); }

ServerProcess::~ServerProcess() { Stop(); }

// Returns true only after the health path has answered 200. If the address line or that answer
// does not come, the child is killed and reaped before returning false.
bool ServerProcess::Start(const std::vector<std::string>& args, const std::string& logFile,
                          const std::string& caCert) {
  logFile_ = logFile;
  int out[2];
  // Close-on-exec keeps the pipe ends out of other children, where an extra write end would hide
  // the end of output. The copies made below as descriptors 1 and 2 do stay open in the server.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  // Appending keeps the log of earlier runs when a test restarts the server with the same file.
  int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::vector<std::string> argv = {ServerBinary(), "--listen", "127.0.0.1:0"};
  argv.insert(argv.end(), args.begin(), args.end());
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, log, 2);
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
  cargs.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its write end, or the read below would not see end of file when the
  // server exits early.
  close(out[1]);
  close(log);
  if (rc != 0) {
    close(out[0]);
    return false;
  }
  pid_ = pid;
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // The short poll lets the loop recheck its deadline while the server prints nothing.
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[256];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // exited
    line.append(buf, size_t(n));
  }
  close(out[0]);
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0) {
    Kill();
    return false;
  }
  url_ = line.substr(prefix.size(), line.find('\n') - prefix.size());
  port_ = std::atoi(url_.substr(url_.rfind(':') + 1).c_str());
  Client c(url_, caCert);
  // The pauses add up to 5 seconds, plus the time the requests take.
  for (int i = 0; i < 100; ++i) {
    if (c.Get("/health").status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Kill();
  return false;
}

// Does nothing once the child is reaped, so it may follow Kill or an earlier Stop. The wait has no
// time limit. Resetting pid_ prevents a later signal to a process that has reused the number.
void ServerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  status_ = Wait(pid_);
  pid_ = -1;
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  // SIGKILL cannot be caught, so the server gets no chance to flush or clean up, which the crash
  // test depends on.
  kill(pid_, SIGKILL);
  status_ = Wait(pid_);
  pid_ = -1;
}

std::string ServerProcess::Log() const { return ReadFile(logFile_); }

namespace {

// The element points into memory owned by the parser, so the caller supplies p and keeps it alive
// while using the result. When ok is false the element must not be used.
simdjson::dom::element Parse(const std::string& body, simdjson::dom::parser& p, bool& ok) {
  simdjson::dom::element e;
  ok = p.parse(body).get(e) == simdjson::SUCCESS;
  return e;
}

}  // namespace

std::string Reply::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? "" : it->second;
}

std::string Reply::Str(const std::string& pointer) const {
  simdjson::dom::parser p;
  bool ok;
  auto e = Parse(body, p, ok);
  std::string_view v;
  if (!ok || e.at_pointer(pointer).get(v) != simdjson::SUCCESS) return {};
  // The text is copied because the view dies with the local parser.
  return std::string(v);
}

int64_t Reply::Int(const std::string& pointer) const {
  simdjson::dom::parser p;
  bool ok;
  auto e = Parse(body, p, ok);
  int64_t v;
  // INT64_MIN marks a missing value, a wrong type or bad JSON, so a real 0 or -1 stays
  // distinguishable.
  if (!ok || e.at_pointer(pointer).get(v) != simdjson::SUCCESS) return INT64_MIN;
  return v;
}

size_t Reply::Count(const std::string& pointer) const {
  simdjson::dom::parser p;
  bool ok;
  auto e = Parse(body, p, ok);
  simdjson::dom::array a;
  // An empty array gives 0, while this largest size_t means there is no array; rule it out before
  // using the count as a loop bound.
  if (!ok || e.at_pointer(pointer).get(a) != simdjson::SUCCESS) return size_t(-1);
  return a.size();
}

Client::Client(const std::string& url, const std::string& caCert) : cli_(url) {
  if (!caCert.empty()) cli_.set_ca_cert_path(caCert.c_str());
  cli_.set_connection_timeout(5);
  cli_.set_read_timeout(30);
  cli_.set_keep_alive(true);
  // Headers and body go out in separate writes; without this each POST
  // waits out a delayed ACK.
  cli_.set_tcp_nodelay(true);
}

Reply Client::PostUntilNotBusy(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  Reply r;
  for (int tries = 0; tries < 100; ++tries) {
    r = Raw("POST", path, body, headers, "application/json");
    if (r.status != 503) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return r;
}

Reply Client::Raw(const std::string& method, const std::string& path, const std::string& body,
                  const httplib::Headers& headers, const std::string& type) {
  // Any method other than GET, POST and PUT is sent as DELETE. GET ignores body and type.
  httplib::Result r = method == "GET"    ? cli_.Get(path, headers)
                      : method == "POST" ? cli_.Post(path, headers, body, type)
                      : method == "PUT"  ? cli_.Put(path, headers, body, type)
                                         : cli_.Delete(path, headers, body, type);
  Reply out;
  // Without a response, such as after the server was killed, the caller gets a default Reply and
  // no exception.
  if (!r) return out;
  out.status = r->status;
  out.body = r->body;
  out.headers = r->headers;
  return out;
}

namespace {
httplib::Headers Auth(const std::string& token) {
  httplib::Headers h;
  // An empty token sends no Authorization header at all, which is how anonymous requests are made.
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  return h;
}
}  // namespace

Reply Client::Get(const std::string& path, const std::string& token) {
  return Raw("GET", path, "", Auth(token), "");
}
Reply Client::Post(const std::string& path, const std::string& body, const std::string& token,
                   const std::string& type) {
  return Raw("POST", path, body, Auth(token), type);
}
Reply Client::Put(const std::string& path, const std::string& body, const std::string& token) {
  return Raw("PUT", path, body, Auth(token), "application/json");
}

// Writes the request by hand, so target and extra headers reach the server exactly as given. Each
// line in extraHeaders must end with \r\n. Failure to connect, send or get a complete header block
// returns a default Reply.
Reply RawExchange(int port, const std::string& method, const std::string& target,
                  const std::string& extraHeaders, const std::string& body, int timeoutMs) {
  Reply out;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return out;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return out;
  }
  // Connection: close lets the read loop end at end of file instead of waiting for the timeout. A
  // body "abc" adds Content-Length: 3; an empty body adds no length.
  std::string req = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                    extraHeaders + (body.empty() ? "" : "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                    "\r\n" + body;
  // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end the
  // test process.
  if (send(fd, req.data(), req.size(), MSG_NOSIGNAL) != ssize_t(req.size())) {
    close(fd);
    return out;
  }
  std::string all;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    all.append(buf, size_t(n));
  }
  close(fd);
  size_t end = all.find("\r\n\r\n");
  if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return out;
  // The status follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 404" gives 404.
  out.status = std::atoi(all.c_str() + 9);
  size_t pos = all.find("\r\n") + 2;
  // For the last header eol equals end, so pos moves past end and the loop stops. A reply without
  // headers skips the loop.
  while (pos < end) {
    size_t eol = all.find("\r\n", pos);
    std::string line = all.substr(pos, eol - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t v = line.find_first_not_of(' ', colon + 1);
      out.headers.emplace(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
    }
    pos = eol + 2;
  }
  // The body is kept as received; chunked transfer coding is not decoded.
  out.body = all.substr(end + 4);
  return out;
}

}  // namespace lr::srv::test
