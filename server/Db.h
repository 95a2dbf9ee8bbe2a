#pragma once
// One connection to the storage, SQLite or PostgreSQL, behind the same small
// interface. Statements are written once with '?' placeholders; the
// PostgreSQL connection renumbers them. Every value is bound as a parameter:
// no text from a request is ever pasted into SQL.
#include <cstdint>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lr::srv {

using Value = std::variant<std::monostate, int64_t, std::string>;

struct Row {
  std::vector<Value> cols;
  bool IsNull(size_t i) const { return std::holds_alternative<std::monostate>(cols.at(i)); }
  int64_t Int(size_t i) const;
  std::string Str(size_t i) const;
};
using Rows = std::vector<Row>;

// A storage failure. `unavailable` marks a lost or refused connection (the
// request may be retried later); `unique` a broken uniqueness constraint.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& what, bool unique = false, bool unavailable = false,
                   bool retry = false, bool full = false)
      : std::runtime_error(what), unique_(unique), unavailable_(unavailable), retry_(retry), full_(full) {}
  bool Unique() const { return unique_; }
  bool Unavailable() const { return unavailable_; }
  // A serialisation failure or deadlock: the whole transaction may be run again.
  bool Retry() const { return retry_; }
  // The storage's disk is full: nothing can be written until space returns.
  bool Full() const { return full_; }

 private:
  bool unique_, unavailable_, retry_, full_;
};

enum class Dialect { Sqlite, Postgres };

// The work of one request, stopped when its client goes away: the HTTP
// server marks it gone, the storage checks it before each statement and
// cancels the statement under way (a lock wait, for one).
class Interrupt {
 public:
  bool Gone() const { return gone_.load(std::memory_order_relaxed); }
  // From any thread: marks the work gone and cancels what runs now.
  void Cancel() {
    gone_ = true;
    std::lock_guard lock(mu_);
    if (onCancel_) onCancel_();
  }
  // What Cancel() calls while a statement runs (empty: nothing runs).
  void WhileRunning(std::function<void()> f) {
    std::lock_guard lock(mu_);
    onCancel_ = std::move(f);
  }
  // The interrupt of the request this thread serves (nullptr: none).
  static Interrupt*& Current() {
    thread_local Interrupt* current = nullptr;
    return current;
  }

 private:
  std::atomic<bool> gone_{false};
  std::mutex mu_;
  std::function<void()> onCancel_;
};

class Db {
 public:
  virtual ~Db() = default;
  virtual Dialect Kind() const = 0;
  virtual Rows Query(std::string_view sql, const std::vector<Value>& params) = 0;
  // Runs a statement and returns the number of rows it changed.
  virtual int64_t Exec(std::string_view sql, const std::vector<Value>& params) = 0;
  // Runs a script of several statements without parameters (migrations only).
  virtual void Script(const std::string& sql) = 0;

  Rows Query(std::string_view sql, std::initializer_list<Value> params = {}) {
    return Query(sql, std::vector<Value>(params));
  }
  int64_t Exec(std::string_view sql, std::initializer_list<Value> params = {}) {
    return Exec(sql, std::vector<Value>(params));
  }
  // " FOR UPDATE" where the storage needs row locks for read-modify-write;
  // SQLite serialises its writers anyway.
  const char* ForUpdate() const { return Kind() == Dialect::Postgres ? " FOR UPDATE" : ""; }
};

}  // namespace lr::srv
