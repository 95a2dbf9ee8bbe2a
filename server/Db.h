#pragma once
// One connection to the storage, SQLite or PostgreSQL, behind the same small
// interface. Statements are written once with '?' placeholders; the
// PostgreSQL connection renumbers them. Every value is bound as a parameter:
// no text from a request is ever pasted into SQL.
#include <cstdint>
#include <initializer_list>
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
                   bool retry = false)
      : std::runtime_error(what), unique_(unique), unavailable_(unavailable), retry_(retry) {}
  bool Unique() const { return unique_; }
  bool Unavailable() const { return unavailable_; }
  // A serialisation failure or deadlock: the whole transaction may be run again.
  bool Retry() const { return retry_; }

 private:
  bool unique_, unavailable_, retry_;
};

enum class Dialect { Sqlite, Postgres };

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
