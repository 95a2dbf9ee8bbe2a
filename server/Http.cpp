#include "server/Http.h"

#include <arpa/inet.h>
#include <simdjson.h>

#include <cstring>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "server/HttpServer.h"
#include "server/Mailer.h"
#include "server/Service.h"
#include "server/Static.h"
#include "server/Text.h"

namespace lr::srv {
namespace {

namespace dom = simdjson::dom;

// Replies may hold session tokens and personal data, so caches are told not to keep them.
void SendJson(Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body, "application/json");
}

// The code is the fixed part for programs to test, the message is for people. Both are quoted, so
// either may hold any text.
void SendError(Response& res, int status, const std::string& code, const std::string& message) {
  SendJson(res, status,
           "{\"error\":{\"code\":" + JsonQuote(code) + ",\"message\":" + JsonQuote(message) + "}}");
}

// A request body that must be a JSON object.
class JsonBody {
 public:
  explicit JsonBody(const std::string& text) {
    // One parser per thread reuses its buffers between requests. obj_ points into the parser's
    // document, so building a second JsonBody on the same thread invalidates the first; use one at
    // a time and copy out what must last.
    thread_local dom::parser parser;
    if (parser.parse(text).get(obj_) != simdjson::SUCCESS) throw InvalidInput();
  }
  // The limit counts UTF-8 bytes, not characters: "şifre" is 6 bytes long. A missing key, a value
  // that is not a string and a text over the limit all throw the same InvalidInput.
  std::string Str(const char* key, size_t maxBytes) const {
    std::string_view v;
    if (obj_[key].get(v) != simdjson::SUCCESS || v.size() > maxBytes) throw InvalidInput();
    return std::string(v);
  }
  // Only integers that fit int64_t pass; a number written as 5.0 is a double to simdjson and is
  // refused.
  int64_t Int(const char* key) const {
    int64_t v;
    if (obj_[key].get(v) != simdjson::SUCCESS) throw InvalidInput();
    return v;
  }
  // The array is a view into the thread's parser and is valid only until the next JsonBody is
  // built there.
  dom::array Array(const char* key) const {
    dom::array a;
    if (obj_[key].get(a) != simdjson::SUCCESS) throw InvalidInput();
    return a;
  }

 private:
  dom::object obj_;
};

// Gives "abc" for "Bearer abc", and an empty string when the header is absent, uses another scheme
// or has nothing after the space. Handlers pass the empty string on, leaving the refusal to the
// service.
std::string BearerToken(const Request& req) {
  std::string h = req.get_header_value("Authorization");
  if (h.size() > 7 && (h.compare(0, 7, "Bearer ") == 0 || h.compare(0, 7, "bearer ") == 0))
    return h.substr(7);
  return {};
}

// An absent parameter gives def, but one that is present must be right: values out of range are
// refused, not clamped. With limits 1 to 100, "101" throws.
int IntParam(const Request& req, const char* name, int def, int lo, int hi) {
  if (!req.has_param(name)) return def;
  std::string s = req.get_param_value(name);
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so p must be compared with the end;
  // otherwise "10x" would pass as 10.
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) throw InvalidInput();
  return v;
}

std::string EntriesJson(const std::vector<BoardEntry>& entries) {
  std::string out = "[";
  for (size_t i = 0; i < entries.size(); ++i) {
    const BoardEntry& e = entries[i];
    if (i) out += ',';
    out += "{\"rank\":" + std::to_string(e.rank) + ",\"player_id\":" + std::to_string(e.playerId) +
           ",\"display_name\":" + JsonQuote(e.displayName) + ",\"value\":" + std::to_string(e.value) + "}";
  }
  return out + "]";
}

// An empty token leaves the form out, which makes the same function serve as the final page for a
// saved password or a dead link. The token comes from the request, so it is escaped like all other
// inserted text before it goes into the hidden field.
std::string ResetPageHtml(const TitleInfo& t, const std::string& token, const std::string& note) {
  bool tr = t.edition == "TUR";
  std::string h = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                  "content=\"width=device-width\"><title>" + HtmlEscape(t.name) + "</title></head><body>";
  h += "<h1>" + HtmlEscape(t.name) + "</h1>";
  if (!note.empty()) h += "<p>" + HtmlEscape(note) + "</p>";
  if (!token.empty()) {
    h += "<form method=\"post\" action=\"/v1/titles/" + HtmlEscape(t.id) + "/reset\">";
    h += "<input type=\"hidden\" name=\"token\" value=\"" + HtmlEscape(token) + "\">";
    h += std::string("<p><label>") + (tr ? "Yeni şifre" : "New password") +
         " <input type=\"password\" name=\"password\" minlength=\"6\" maxlength=\"128\" required></label></p>";
    h += std::string("<p><label>") + (tr ? "Yeni şifre (tekrar)" : "New password again") +
         " <input type=\"password\" name=\"password2\" minlength=\"6\" maxlength=\"128\" required></label></p>";
    h += std::string("<p><button type=\"submit\">") + (tr ? "Kaydet" : "Save") + "</button></p></form>";
  }
  return h + "</body></html>";
}

// The reset page is a form that takes a new password: nothing on it loads
// from elsewhere, it posts only to this server and no other site may frame it.
void PageHeaders(Response& res) {
  res.set_header("Cache-Control", "no-store");
  // The page's own URL carries the token in its query string, and a Referer header would pass it
  // on.
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("X-Content-Type-Options", "nosniff");
}

class Api : public std::enable_shared_from_this<Api> {
 public:
  Api(Service& s, Mailer* m, HttpConfig c) : svc_(s), mailer_(m), cfg_(std::move(c)) {}

  void Install(Router& srv) {
    srv.SetErrorHandler([](const Request&, Response& res) {
      if (!res.body.empty()) return;
      switch (res.status) {
        case 404: SendError(res, 404, "not_found", "Not found"); break;
        case 413: SendError(res, 413, "too_large", "Request too large"); break;
        case 400: SendError(res, 400, "invalid_input", "Invalid input"); break;
        case 503: SendError(res, 503, "busy", "Service unavailable"); break;
        default: SendError(res, res.status, "http_" + std::to_string(res.status), "Request refused");
      }
    });
    if (cfg_.logRequests) {
      srv.SetLogger([](const Request& req, const Response& res) {
        // The path only: a query string may carry a reset link's token.
        std::cerr << req.method << " " << req.path << " " << res.status << "\n";
      });
    }

    srv.Get("/health", Wrap([this](const Request&, Response& res) {
      try {
        svc_.Storage().Read([](Db& db) { db.Query("SELECT 1"); });
      } catch (const DbError& e) {
        std::cerr << "health: " << e.what() << "\n";
        SendError(res, 503, "unavailable", "Service unavailable");
        return;
      }
      if (!svc_.Storage().CanWrite()) {
        res.set_header("Retry-After", "30");
        SendJson(res, 503,
                 "{\"status\":\"cannot_write\",\"error\":{\"code\":\"storage_full\",\"message\":\"Storage full\"}}");
        return;
      }
      SendJson(res, 200, "{\"status\":\"ok\"}");
    }));

    const std::string t = R"(/v1/titles/([a-z0-9_-]{1,32}))";
    srv.PostSlow(t + "/register", Wrap([this](const Request& req, Response& res) {
      JsonBody b(req.body);
      int64_t id = svc_.Register(req.matches[1], b.Str("email", 254), b.Str("password", 128), Address(req));
      SendJson(res, 201, "{\"player_id\":" + std::to_string(id) + "}");
    }));
    srv.PostSlow(t + "/login", Wrap([this](const Request& req, Response& res) {
      JsonBody b(req.body);
      LoginResult r = svc_.Login(req.matches[1], b.Str("email", 254), b.Str("password", 128), Address(req));
      SendJson(res, 200,
               "{\"player_id\":" + std::to_string(r.playerId) + ",\"token\":" + JsonQuote(r.token) +
                   ",\"expires_at\":" + std::to_string(r.expiresAt) +
                   ",\"display_name\":" + JsonQuote(r.displayName) +
                   ",\"contact_email\":" + JsonQuote(r.contactEmail) + "}");
    }));
    srv.Post(t + "/recover", Wrap([this](const Request& req, Response& res) {
      JsonBody b(req.body);
      svc_.Recover(req.matches[1], b.Str("email", 254), Address(req));
      if (mailer_) mailer_->Wake();
      SendJson(res, 202, "{\"status\":\"sent\"}");
    }));
    srv.Get(t + "/reset", Wrap([this](const Request& req, Response& res) {
      const TitleInfo* ti = svc_.Title(req.matches[1]);
      if (!ti) throw NotFound();
      std::string token = req.get_param_value("token");
      if (token.empty() || token.size() > 64) throw InvalidInput();
      PageHeaders(res);
      res.set_content(ResetPageHtml(*ti, token, ""), "text/html; charset=utf-8");
    }));
    srv.PostSlow(t + "/reset", Wrap([this](const Request& req, Response& res) {
      const TitleInfo* ti = svc_.Title(req.matches[1]);
      if (!ti) throw NotFound();
      bool form = req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
      if (!form) {
        JsonBody b(req.body);
        svc_.ResetPassword(ti->id, b.Str("token", 64), b.Str("password", 128), Address(req));
        SendJson(res, 200, "{\"status\":\"password_changed\"}");
        return;
      }
      bool tr = ti->edition == "TUR";
      std::string token = req.get_param_value("token"), pw = req.get_param_value("password");
      PageHeaders(res);
      try {
        if (pw != req.get_param_value("password2")) throw InvalidInput();
        svc_.ResetPassword(ti->id, token, pw, Address(req));
      } catch (const ApiError& e) {
        std::string note = e.Status() == 400
                               ? (tr ? "Şifre 6 ile 128 karakter arası olmalı ve iki alan aynı olmalı."
                                     : "The password must be 6 to 128 characters, the same in both fields.")
                           : e.Status() == 410
                               ? (tr ? "Bu bağlantının süresi dolmuş ya da kullanılmış."
                                     : "This link has expired or was already used.")
                               : std::string(e.what());
        res.status = e.Status();
        res.set_content(ResetPageHtml(*ti, e.Status() == 400 ? token : "", note), "text/html; charset=utf-8");
        return;
      }
      res.set_content(ResetPageHtml(*ti, "", tr ? "Yeni şifreniz kaydedildi. Oyunda bu şifreyle giriş yapın."
                                                : "Your new password is saved. Log in with it in the game."),
                      "text/html; charset=utf-8");
    }));

    srv.Post("/v1/session/logout", Wrap([this](const Request& req, Response& res) {
      svc_.Logout(BearerToken(req));
      res.status = 204;
    }));
    srv.Get("/v1/me", Wrap([this](const Request& req, Response& res) {
      PlayerInfo p = svc_.Me(svc_.Authenticate(BearerToken(req)));
      SendJson(res, 200,
               "{\"player_id\":" + std::to_string(p.id) + ",\"title\":" + JsonQuote(p.title) +
                   ",\"email\":" + JsonQuote(p.email) + ",\"display_name\":" + JsonQuote(p.displayName) +
                   ",\"contact_email\":" + JsonQuote(p.contactEmail) +
                   ",\"created_at\":" + std::to_string(p.createdAt) + "}");
    }));
    srv.Put("/v1/me/display-name", Wrap([this](const Request& req, Response& res) {
      Session s = svc_.Authenticate(BearerToken(req));
      JsonBody b(req.body);
      std::string name = svc_.SetDisplayName(s, b.Str("display_name", 512));
      SendJson(res, 200, "{\"display_name\":" + JsonQuote(name) + "}");
    }));
    srv.Put("/v1/me/contact-email", Wrap([this](const Request& req, Response& res) {
      Session s = svc_.Authenticate(BearerToken(req));
      JsonBody b(req.body);
      std::string email = b.Str("email", 254);
      svc_.SetContactEmail(s, email);
      SendJson(res, 200, "{\"contact_email\":" + JsonQuote(NormalEmail(email)) + "}");
    }));
    srv.Post("/v1/me/statistics", Wrap([this](const Request& req, Response& res) {
      Session s = svc_.Authenticate(BearerToken(req));
      JsonBody b(req.body);
      Stats stats;
      for (dom::element e : b.Array("statistics")) {
        std::string_view name;
        int64_t value;
        if (e["name"].get(name) != simdjson::SUCCESS || e["value"].get(value) != simdjson::SUCCESS)
          throw InvalidInput();
        stats.emplace_back(std::string(name), value);
        if (stats.size() > 32) throw InvalidInput();
      }
      int n = svc_.UpdateStatistics(s, stats);
      SendJson(res, 200, "{\"updated\":" + std::to_string(n) + "}");
    }));
    srv.Get("/v1/me/statistics", Wrap([this](const Request& req, Response& res) {
      Stats stats = svc_.GetStatistics(svc_.Authenticate(BearerToken(req)));
      std::string out = "{\"statistics\":[";
      for (size_t i = 0; i < stats.size(); ++i) {
        if (i) out += ',';
        out += "{\"name\":" + JsonQuote(stats[i].first) + ",\"value\":" + std::to_string(stats[i].second) + "}";
      }
      SendJson(res, 200, out + "]}");
    }));

    const std::string b = t + R"(/boards/([a-z0-9_-]{1,32}))";
    srv.Post(b + "/scores", Wrap([this](const Request& req, Response& res) {
      Session s = svc_.Authenticate(BearerToken(req));
      JsonBody body(req.body);
      auto [kept, rank] = svc_.ReportScore(s, req.matches[1], req.matches[2], body.Int("value"));
      SendJson(res, 200, "{\"value\":" + std::to_string(kept) + ",\"rank\":" + std::to_string(rank) + "}");
    }));
    srv.Get(b + "/top", Wrap([this](const Request& req, Response& res) {
      auto entries = svc_.Top(req.matches[1], req.matches[2], IntParam(req, "count", 10, 1, 100));
      SendJson(res, 200, "{\"board\":" + JsonQuote(req.matches[2].str()) + ",\"entries\":" + EntriesJson(entries) + "}");
    }));
    srv.Get(b + R"(/around/(me|[0-9]{1,18}))", Wrap([this](const Request& req, Response& res) {
      std::string who = req.matches[3];
      int64_t id = 0;
      if (who == "me") id = svc_.Authenticate(BearerToken(req)).playerId;
      else std::from_chars(who.data(), who.data() + who.size(), id);
      AroundResult r = svc_.Around(req.matches[1], req.matches[2], id, IntParam(req, "radius", 5, 0, 50));
      SendJson(res, 200,
               "{\"board\":" + JsonQuote(req.matches[2].str()) + ",\"rank\":" + std::to_string(r.rank) +
                   ",\"value\":" + std::to_string(r.value) + ",\"entries\":" + EntriesJson(r.entries) + "}");
    }));

    srv.Get(R"(/([a-z]{2}-android))", Wrap([this](const Request& req, Response& res) {
      const TitleInfo* ti = svc_.TitleByPage(req.matches[1]);
      if (!ti || cfg_.pagesDir.empty()) throw NotFound();
      std::ifstream f(std::filesystem::path(cfg_.pagesDir) / (ti->page + ".txt"), std::ios::binary);
      if (!f) throw NotFound();
      std::ostringstream text;
      text << f.rdbuf();
      res.set_header("Cache-Control", "no-cache");
      res.set_header("X-Content-Type-Options", "nosniff");
      res.set_content(text.str(), "text/plain; charset=utf-8");
    }));

    // The static site takes what no route above took; the API's own paths
    // keep their JSON 404.
    if (!cfg_.webDir.empty()) {
      site_ = std::make_shared<StaticSite>(cfg_.webDir);
      srv.Get(".*", Wrap([this](const Request& req, Response& res) {
        std::string target = req.target.substr(0, req.target.find('?'));
        if (target.rfind("/v1/", 0) == 0 || target == "/v1") throw NotFound();
        StaticReply r = site_->Serve(req.method, target, req.get_header_value("Accept-Encoding"),
                                     req.get_header_value("If-None-Match"));
        res.status = r.status;
        for (auto& [k, v] : r.headers) res.set_header(k, v);
        if (r.status == 304) return;
        res.set_content(std::move(r.body), r.contentType);
        res.stream = std::move(r.stream);
      }));
    }
  }

 private:
  template <class F>
  Handler Wrap(F f) {
    // Each route holds the Api alive for as long as the server keeps it.
    return [self = shared_from_this(), f](const Request& req, Response& res) {
      try {
        f(req, res);
      } catch (const ApiError& e) {
        if (e.RetryAfterSeconds() > 0) res.set_header("Retry-After", std::to_string(e.RetryAfterSeconds()));
        SendError(res, e.Status(), e.Code(), e.what());
      } catch (const DbError& e) {
        std::cerr << "storage: " << req.method << " " << req.path << ": " << e.what() << "\n";
        if (e.Full()) {
          res.set_header("Retry-After", "30");
          SendError(res, 503, "storage_full", "Storage full");
        } else if (e.Unavailable()) SendError(res, 503, "unavailable", "Service unavailable");
        else SendError(res, 500, "internal", "Internal error");
      } catch (const std::exception& e) {
        std::cerr << "error: " << req.method << " " << req.path << ": " << e.what() << "\n";
        SendError(res, 500, "internal", "Internal error");
      }
    };
  }

  // Gives the client's key for the service calls that take an address. The forwarding header is
  // read only when the configuration allows it and the peer is on loopback, as with a proxy on the
  // same machine. Proxies append to the header, so the last entry is the nearest one's: "a, b "
  // gives "b". An empty or overlong entry falls back to the peer's address.
  std::string Address(const Request& req) const {
    if (cfg_.trustForwarded && IsLoopback(req.remote_addr) && req.has_header("X-Forwarded-For")) {
      std::string xff = req.get_header_value("X-Forwarded-For");
      size_t comma = xff.rfind(',');
      std::string last = comma == std::string::npos ? xff : xff.substr(comma + 1);
      while (!last.empty() && last.front() == ' ') last.erase(0, 1);
      while (!last.empty() && last.back() == ' ') last.pop_back();
      if (!last.empty() && last.size() <= 64) return AddressKey(last);
    }
    return AddressKey(req.remote_addr);
  }

  // The handlers keep the Api alive, but not the Service or the Mailer: both must outlive the
  // router.
  Service& svc_;
  Mailer* mailer_;
  HttpConfig cfg_;
  std::shared_ptr<StaticSite> site_;
};

}  // namespace

bool IsLoopback(const std::string& hostIn) {
  // A numeric address, never a name looked up (a name such as
  // "127.evil.example" may lead anywhere); "localhost" stands for 127.0.0.1.
  if (hostIn == "localhost") return true;
  std::string host = hostIn;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  unsigned char a[16];
  if (inet_pton(AF_INET, host.c_str(), a) == 1) return a[0] == 127;
  if (inet_pton(AF_INET6, host.c_str(), a) != 1) return false;
  static const unsigned char kLoop[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::memcmp(a, kLoop, 16) == 0 || (std::memcmp(a, kMapped, 12) == 0 && a[12] == 127);
}

void Mount(Router& server, Service& service, Mailer* mailer, const HttpConfig& cfg) {
  // The temporary shared_ptr ends with this statement; from then on the copies held by the
  // installed handlers keep the Api alive. The configuration is copied, so cfg need not last.
  std::make_shared<Api>(service, mailer, cfg)->Install(server);
}

}  // namespace lr::srv
