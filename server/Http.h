#pragma once
// The HTTP face of the service: the routes of API.md.
#include <string>

namespace lr::srv {

class Router;
class Service;
class Mailer;

struct HttpConfig {
  std::string pagesDir;       // empty: the page paths answer 404
  std::string webDir;         // empty: no static site; else served for GET/HEAD paths no route takes
  bool trustForwarded = false;  // take the client address from X-Forwarded-For (loopback peers only)
  bool logRequests = false;
};

// Installs every route and the error answers on `server`.
void Mount(Router& server, Service& service, Mailer* mailer, const HttpConfig& cfg);

// True for addresses plain HTTP may be served on.
bool IsLoopback(const std::string& host);

}  // namespace lr::srv
