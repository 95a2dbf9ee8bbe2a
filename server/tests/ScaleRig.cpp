#include "ScaleRig.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace lr::srv::test {

namespace fs = std::filesystem;

std::string NginxBinary() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

namespace {

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

NginxProcess::~NginxProcess() { Stop(); }

bool NginxProcess::Start(const std::string& dir, const std::vector<int>& ports, std::string* error,
                         const std::vector<std::string>& proxyChanges) {
  std::string bin = NginxBinary();
  if (bin.empty()) {
    *error = "nginx not found (Debian package nginx-light)";
    return false;
  }
  std::string proxy = ReadText(LRS_SOURCE_DIR "/deploy/letterrain-proxy.conf");
  if (proxy.empty()) {
    *error = "cannot read server/deploy/letterrain-proxy.conf";
    return false;
  }
  for (const std::string& change : proxyChanges) {
    std::string name = change.substr(0, change.find(' '));
    std::regex line("\n(\\s*)" + name + " [^;\n]*;");
    if (!std::regex_search(proxy, line)) {
      *error = "no " + name + " line in server/deploy/letterrain-proxy.conf";
      return false;
    }
    proxy = std::regex_replace(proxy, line, "\n$1" + change + ";");
  }
  // The shipped upstream block, with the instances of this run in place of
  // its server lines (each with the shipped parameters).
  std::string shipped = ReadText(LRS_SOURCE_DIR "/deploy/nginx-letterrain.conf");
  std::smatch block, server;
  if (!std::regex_search(shipped, block, std::regex(R"(\nupstream letterrain \{([^}]*)\})")) ||
      !std::regex_search(shipped, server, std::regex(R"(\n\s*server 127\.0\.0\.1:\d+ ([^;\n]*);)"))) {
    *error = "no upstream block with server lines in server/deploy/nginx-letterrain.conf";
    return false;
  }
  std::string servers;
  for (int p : ports) servers += "\n    server 127.0.0.1:" + std::to_string(p) + " " + server[1].str() + ";";
  std::string upstream = std::regex_replace(block[1].str(), std::regex(R"(\n\s*server [^;\n]*;)"), "");
  upstream = servers + upstream;

  fs::create_directories(dir + "/logs");
  fs::create_directories(dir + "/temp");
  port_ = FreePort();
  std::ofstream(dir + "/letterrain-proxy.conf") << proxy;
  std::ostringstream conf;
  conf << "daemon off;\nmaster_process on;\nworker_processes 4;\npid " << dir << "/nginx.pid;\n"
       << "error_log " << dir << "/logs/error.log warn;\n"
       << "events { worker_connections 4096; }\n"
       << "http {\n  access_log off;\n"
       << "  client_body_temp_path " << dir << "/temp/body;\n  proxy_temp_path " << dir << "/temp/proxy;\n"
       << "  fastcgi_temp_path " << dir << "/temp/fastcgi;\n  uwsgi_temp_path " << dir << "/temp/uwsgi;\n"
       << "  scgi_temp_path " << dir << "/temp/scgi;\n"
       << "  limit_conn_zone $binary_remote_addr zone=lr_addr:10m;\n"
       << "  upstream letterrain {" << upstream << "}\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
       << "    include " << dir << "/letterrain-proxy.conf;\n  }\n}\n";
  return Launch(dir, conf.str(), error, "/health");
}

bool NginxProcess::StartStatic(const std::string& dir, const std::string& root, std::string* error) {
  std::string bin = NginxBinary();
  if (bin.empty()) {
    *error = "nginx not found (Debian package nginx-light)";
    return false;
  }
  fs::create_directories(dir + "/logs");
  fs::create_directories(dir + "/temp");
  port_ = FreePort();
  std::ostringstream conf;
  conf << "daemon off;\nmaster_process on;\nworker_processes 4;\npid " << dir << "/nginx.pid;\n"
       << "error_log " << dir << "/logs/error.log warn;\n"
       << "events { worker_connections 4096; }\n"
       << "http {\n  access_log off;\n  keepalive_requests 1000000;\n"
       << "  client_body_temp_path " << dir << "/temp/body;\n  proxy_temp_path " << dir << "/temp/proxy;\n"
       << "  fastcgi_temp_path " << dir << "/temp/fastcgi;\n  uwsgi_temp_path " << dir << "/temp/uwsgi;\n"
       << "  scgi_temp_path " << dir << "/temp/scgi;\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root << ";\n  }\n}\n";
  return Launch(dir, conf.str(), error, "/");
}

bool NginxProcess::Launch(const std::string& dir, const std::string& confText, std::string* error,
                          const std::string& probe) {
  std::string bin = NginxBinary();
  std::ofstream(dir + "/nginx.conf") << confText;

  // nginx refuses nothing as root, but runs its workers as another user;
  // here the whole of it runs unprivileged.
  passwd* pw = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (pw) {
    for (auto& e : fs::recursive_directory_iterator(dir)) chown(e.path().c_str(), pw->pw_uid, pw->pw_gid);
    chown(dir.c_str(), pw->pw_uid, pw->pw_gid);
    // The folders above must let the user reach its own.
    for (fs::path p = fs::path(dir).parent_path(); p != p.root_path(); p = p.parent_path()) {
      struct stat st;
      if (stat(p.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH)) chmod(p.c_str(), st.st_mode | S_IXOTH);
      if (p == fs::temp_directory_path()) break;
    }
  }
  std::string log = dir + "/logs/stderr.log";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    if (pw && (setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)) _exit(126);
    execl(bin.c_str(), bin.c_str(), "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(), "-e",
          (dir + "/logs/error.log").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) {
    *error = "fork failed";
    return false;
  }
  pid_ = pid;
  Client c(Url());
  for (int i = 0; i < 200; ++i) {
    if (c.Get(probe).status == 200) return true;
    int st;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  *error = "nginx did not answer /health:\n" + ReadText(log) + ReadText(dir + "/logs/error.log");
  Stop();
  return false;
}

void NginxProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int st;
  while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

bool ScaleRig::Start(int instances, const TempDir& dir, std::string* error, const std::vector<std::string>& extra,
                     const std::vector<std::string>& proxyChanges) {
  PgCluster& pg = PgCluster::Get();
  if (!pg.Ok()) {
    *error = "PostgreSQL could not be started: " + pg.Error();
    return false;
  }
  db_ = pg.NewDatabase();
  if (db_.empty()) {
    *error = "cannot make a PostgreSQL database: " + pg.Error();
    return false;
  }
  std::vector<int> ports;
  for (int i = 0; i < instances; ++i) {
    auto s = std::make_unique<ServerProcess>();
    std::vector<std::string> args = {"--db", db_, "--hash-cost", "minimal", "--trust-forwarded",
                                     "--max-connections-per-address", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!s->Start(args, dir / ("instance" + std::to_string(i) + ".log"))) {
      *error = "instance " + std::to_string(i) + " did not start:\n" + s->Log();
      return false;
    }
    ports.push_back(s->Port());
    servers_.push_back(std::move(s));
  }
  return nginx_.Start(dir / "nginx", ports, error, proxyChanges);
}

void ScaleRig::Stop() {
  nginx_.Stop();
  for (auto& s : servers_) s->Stop();
}

}  // namespace lr::srv::test
