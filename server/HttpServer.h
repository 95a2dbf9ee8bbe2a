#pragma once
// The HTTP/1.1 server under the routes: event-driven (Boost.Asio/Beast).
// A pool of threads serves every connection's reads and writes and runs the
// handlers (which wait on the storage) in place; a connection waiting for
// bytes holds no thread. A connection only reaches a handler with a whole
// request, and every phase has a deadline of its own, whatever trickles in:
// the request headers (counted from the connection's start, or from the
// first byte of a later request), the body, the idle time between requests
// and the answer's write. Each client address holds at most a set number of
// connections; the ones over it are closed at once.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace lr::srv {

class Metrics;

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Headers = std::multimap<std::string, std::string, CaseLess>;

struct Request {
  std::string method, target, path;  // path: percent-decoded, without the query
  Headers headers;
  std::multimap<std::string, std::string> params;  // query and url-encoded form fields
  std::string body;
  std::string remote_addr;
  std::smatch matches;

  bool has_header(const std::string& name) const { return headers.count(name) > 0; }
  std::string get_header_value(const std::string& name) const;
  bool has_param(const std::string& name) const { return params.count(name) > 0; }
  std::string get_param_value(const std::string& name) const;
};

// A large answer body, sent in pieces through a small buffer of the
// connection's own: from an open file, or from one buffer all connections
// share. Never copied whole for a connection.
class StreamBody {
 public:
  virtual ~StreamBody() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to n bytes from `offset` into out; the count, 0 on a failure.
  virtual size_t Read(uint64_t offset, char* out, size_t n) const = 0;
};

struct Response {
  int status = 200;
  Headers headers;
  std::string body;
  std::shared_ptr<const StreamBody> stream;  // set: the body (`body` stays empty)
  void set_header(const std::string& name, const std::string& value);
  void set_content(std::string body, const std::string& type);
};

using Handler = std::function<void(const Request&, Response&)>;

// Routes by method and a regular expression over the whole decoded path;
// registered first wins. HEAD uses the GET routes.
class Router {
 public:
  void Get(const std::string& pattern, Handler h) { Add("GET", pattern, std::move(h)); }
  void Post(const std::string& pattern, Handler h) { Add("POST", pattern, std::move(h)); }
  // A route whose work is slow (it hashes a password): run on the slow
  // threads, in their bounded queue, never on the threads serving connections.
  void PostSlow(const std::string& pattern, Handler h) { Add("POST", pattern, std::move(h), true); }
  bool IsSlow(const Request& req) const;
  void Put(const std::string& pattern, Handler h) { Add("PUT", pattern, std::move(h)); }
  // Fills an answer whose status is 400 or more and whose body is empty.
  void SetErrorHandler(Handler h) { error_ = std::move(h); }
  void SetLogger(std::function<void(const Request&, const Response&)> f) { logger_ = std::move(f); }

  // Runs the matching route; returns the route's label for the metrics.
  std::string Handle(Request& req, Response& res) const;
  void Error(const Request& req, Response& res) const;

 private:
  struct Route {
    std::string method, label;
    std::regex re;
    Handler handler;
    bool slow = false;
  };
  void Add(const std::string& method, const std::string& pattern, Handler h, bool slow = false);
  std::vector<Route> routes_;
  Handler error_;
  std::function<void(const Request&, const Response&)> logger_;
};

struct HttpServerConfig {
  int ioThreads = 2;  // threads in all: the larger of the two
  int workers = 16;
  // Threads for the slow routes (password hashing) and requests that may
  // wait for one; beyond that 503 with Retry-After.
  int slowThreads = 4;
  int slowQueue = 64;
  std::chrono::milliseconds headerTimeout{10000};
  std::chrono::milliseconds bodyTimeout{30000};
  std::chrono::milliseconds idleTimeout{5000};
  std::chrono::milliseconds writeTimeout{10000};
  int maxPerAddress = 16;   // 0: no cap
  int maxConnections = 0;   // 0: from the open-file limit
  size_t maxBody = 16 * 1024;
  size_t maxHeader = 16 * 1024;
  std::string certFile, keyFile;  // both set: TLS
};

class HttpServer {
 public:
  HttpServer(HttpServerConfig config, Router& router, Metrics* metrics);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Throws std::runtime_error with a readable message (bad certificate,
  // address in use). Returns the bound port.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); returns false when serving failed.
  bool Run();
  // Safe from any thread: stops accepting, lets running handlers finish.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Decodes %XX (and '+' as a space when asked); false on a bad escape.
bool UrlDecode(const std::string& in, std::string& out, bool plusIsSpace);

}  // namespace lr::srv
