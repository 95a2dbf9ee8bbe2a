// PostgreSQL storage over libpq: a pool of connections, one transaction per
// read or write. Statements are prepared once per connection; their '?'
// placeholders become $1, $2, … Values travel as text parameters.
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "server/Store.h"

namespace lr::srv {
namespace {

// '?' outside quotes becomes $n.
std::string Renumber(std::string_view sql) {
  // Quoted text is copied as it is, so a = ? AND b = '?' AND c = ? becomes a = $1 AND b = '?' AND
  // c = $2. A doubled quote closes and reopens the string, which leaves the state right.
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

class PgDb : public Db {
 public:
  explicit PgDb(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string msg = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
      throw DbError("cannot connect to PostgreSQL: " + msg, false, true);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // No statement of a request waits on a lock or runs for longer than
    // this; a stuck one gives its thread back.
    Script("SET statement_timeout = 30000");
  }
  ~PgDb() override { PQfinish(conn_); }
  Dialect Kind() const override { return Dialect::Postgres; }
  bool Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

  Rows Query(std::string_view sql, const std::vector<Value>& params) override {
    PGresult* res = Run(sql, params);
    Rows rows;
    int nr = PQntuples(res), nc = PQnfields(res);
    rows.reserve(nr);
    for (int r = 0; r < nr; ++r) {
      Row row;
      row.cols.reserve(nc);
      for (int c = 0; c < nc; ++c) {
        // NULL has to be asked for separately, because PQgetvalue returns an empty string for it.
        // Other cells, integers included, arrive as strings.
        if (PQgetisnull(res, r, c)) row.cols.emplace_back(std::monostate{});
        else row.cols.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
      }
      rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
  }

  int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
    PGresult* res = Run(sql, params);
    const char* n = PQcmdTuples(res);
    // Commands that report no row count give an empty string, read as 0. The number is parsed
    // before PQclear, as the text belongs to the result.
    int64_t changed = (n && *n) ? std::strtoll(n, nullptr, 10) : 0;
    PQclear(res);
    return changed;
  }

  // Goes through PQexec without parameters, so the text may hold several statements; the
  // transaction commands also come this way.
  void Script(const std::string& sql) override {
    PGresult* res = PQexec(conn_, sql.c_str());
    Check(res);
    PQclear(res);
  }

 private:
  PGresult* Run(std::string_view sql, const std::vector<Value>& params) {
    std::string key(sql);
    auto it = prepared_.find(key);
    if (it == prepared_.end()) {
      std::string name = "s" + std::to_string(prepared_.size());
      PGresult* res = PQprepare(conn_, name.c_str(), Renumber(sql).c_str(), 0, nullptr);
      Check(res);
      PQclear(res);
      it = prepared_.emplace(std::move(key), std::move(name)).first;
    }
    std::vector<std::string> text(params.size());
    std::vector<const char*> values(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      if (auto* v = std::get_if<int64_t>(&params[i])) {
        text[i] = std::to_string(*v);
        values[i] = text[i].c_str();
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        values[i] = s->c_str();
      } else {
        values[i] = nullptr;
      }
    }
    Interrupt* stop = Interrupt::Current();
    if (stop && stop->Gone()) throw DbError("the client went away");
    if (stop)
      stop->WhileRunning([conn = conn_] {
        if (PGcancel* c = PQgetCancel(conn)) {
          char err[256];
          PQcancel(c, err, sizeof err);
          PQfreeCancel(c);
        }
      });
    PGresult* res = PQexecPrepared(conn_, it->second.c_str(), int(values.size()), values.data(),
                                   nullptr, nullptr, 0);
    if (stop) stop->WhileRunning({});
    Check(res);
    return res;
  }

  void Check(PGresult* res) {
    ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return;
    std::string msg = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    if (res) PQclear(res);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    // Class 53 is a lack of resources: 53100 its disk is full (the write
    // had no effect; answered "storage full"), the others (memory,
    // connections) make the server unavailable for now.
    bool lost = PQstatus(conn_) != CONNECTION_OK || code.rfind("08", 0) == 0 ||
                code.rfind("57P", 0) == 0 || (code.rfind("53", 0) == 0 && code != "53100");
    throw DbError("PostgreSQL: " + msg, code == "23505", lost, code == "40001" || code == "40P01",
                  code == "53100");
  }

  PGconn* conn_ = nullptr;
  std::map<std::string, std::string, std::less<>> prepared_;
};

class PgStore : public Store {
 public:
  PgStore(std::string conninfo, int connections)
      : conninfo_(std::move(conninfo)), max_(std::max(1, connections)) {
    idle_.push_back(std::make_unique<PgDb>(conninfo_));  // fail early on a bad address
    open_ = 1;
  }
  Dialect Kind() const override { return Dialect::Postgres; }

  void Read(const std::function<void(Db&)>& fn) override {
    Run(fn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  }
  Rows QueryOne(std::string_view sql, const std::vector<Value>& params) override {
    std::unique_ptr<PgDb> db = Take();
    try {
      Rows rows = db->Query(sql, params);
      GiveBack(std::move(db));
      return rows;
    } catch (...) {
      GiveBack(std::move(db));
      throw;
    }
  }

  void Write(const std::function<void(Db&)>& fn) override {
    try {
      Run(fn, "BEGIN");
    } catch (const DbError& e) {
      if (e.Full()) full_ = true;
      throw;
    }
  }

  // After a write failed for want of disk space: a transaction that needs
  // a new page of its own (a table made and filled, then rolled back), at
  // most once a second, says whether there is room again. (A write that
  // fits in a page the database already has may go through meanwhile; it
  // says nothing about room for more.)
  bool CanWrite() override {
    if (!full_) return true;
    auto now = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> lock(probeMu_);
      if (now - lastProbe_ < std::chrono::seconds(1)) return false;
      lastProbe_ = now;
    }
    struct Probed {};
    try {
      Run(
          [](Db& db) {
            db.Exec("CREATE TABLE lr_storage_probe (filler TEXT)");
            db.Exec("INSERT INTO lr_storage_probe VALUES (repeat('x', 1000))");
            throw Probed{};  // rolled back: nothing stays
          },
          "BEGIN");
    } catch (const Probed&) {
      full_ = false;
    } catch (const DbError& e) {
      if (!e.Full()) full_ = false;  // another failure is not a full disk
    }
    return !full_;
  }

 private:
  void Run(const std::function<void(Db&)>& fn, const char* begin) {
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<PgDb> db = Take();
      try {
        db->Script(begin);
        try {
          fn(*db);
          db->Script("COMMIT");
        } catch (...) {
          try { db->Script("ROLLBACK"); } catch (const DbError&) {}
          throw;
        }
        GiveBack(std::move(db));
        return;
      } catch (const DbError& e) {
        Interrupt* stop = Interrupt::Current();
        bool again = e.Retry() && attempt < 5 && !(stop && stop->Gone());
        GiveBack(std::move(db));
        if (!again) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt));
      } catch (...) {
        GiveBack(std::move(db));
        throw;
      }
    }
  }

  std::unique_ptr<PgDb> Take() {
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
      if (!idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return db;
      }
      // The place is reserved under the lock, but connecting happens outside it, so a slow connect
      // does not block the others.
      ++open_;
    }
    try {
      return std::make_unique<PgDb>(conninfo_);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mu_);
      // Gives the reserved place back and wakes a waiter; otherwise each failed connect would
      // shrink the pool for good.
      --open_;
      cv_.notify_one();
      throw;
    }
  }

  // A connection that broke is dropped; the next Take() opens a new one.
  void GiveBack(std::unique_ptr<PgDb> db) {
    std::lock_guard<std::mutex> lock(mu_);
    if (db && db->Healthy()) {
      idle_.push_back(std::move(db));
    } else {
      --open_;
    }
    // An idle connection and a freed place both satisfy the wait in Take(), so one waiter is woken
    // either way.
    cv_.notify_one();
  }

  std::atomic<bool> full_{false};
  std::mutex probeMu_;
  std::chrono::steady_clock::time_point lastProbe_{};
  std::string conninfo_;
  int max_;
  int open_ = 0;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<PgDb>> idle_;
};

}  // namespace

// Throws DbError if the first connection cannot be made, as the constructor opens one at once.
std::unique_ptr<Store> OpenPgStore(const std::string& conninfo, int connections) {
  return std::make_unique<PgStore>(conninfo, connections);
}

}  // namespace lr::srv
