#pragma once
// The storage as the service sees it: reads that see one consistent state,
// and writes that are atomic and durable when Write() returns. SQLite runs
// every write on one writer thread and commits the writes that queue up
// meanwhile together (one sync for many requests); PostgreSQL runs each
// write in its own transaction on a pooled connection.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/Db.h"

namespace lr::srv {

class Store {
 public:
  virtual ~Store() = default;
  virtual Dialect Kind() const = 0;
  // Runs fn in a read-only snapshot. Exceptions from fn pass through.
  virtual void Read(const std::function<void(Db&)>& fn) = 0;
  // Runs one read-only statement by itself (a single statement sees one
  // consistent state on its own): no transaction around it, so on
  // PostgreSQL one round trip instead of three.
  virtual Rows QueryOne(std::string_view sql, const std::vector<Value>& params) {
    Rows rows;
    Read([&](Db& db) { rows = db.Query(sql, params); });
    return rows;
  }
  // Runs fn as one atomic change: all of it is kept or none. When Write
  // returns normally the change is on disk. Exceptions from fn (or from the
  // commit) pass through and leave nothing behind.
  virtual void Write(const std::function<void(Db&)>& fn) = 0;
  // False while writes fail for want of disk space; asked by /health. A
  // storage that saw its disk full tries a small write again (at most once
  // a second), so it says true again by itself once space returns.
  virtual bool CanWrite() { return true; }
  // The schema version after migrations.
  int SchemaVersion();
};

// Opens "sqlite:PATH" or a PostgreSQL connection string ("postgresql://…",
// "postgres://…" or "host=… dbname=…"), applies pending migrations and
// returns the store. Throws DbError with a readable message on failure.
// `connections` bounds the pool of parallel connections.
std::unique_ptr<Store> OpenStore(const std::string& dbUrl, int connections);

// Makes the folders leading to `path` (each one made 0700) and the file
// itself 0600 when missing; an existing file that others may read is
// narrowed to 0600, and so are its SQLite companions (-wal, -shm), which
// SQLite creates with the mode of the database. Whatever the umask: player
// data (e-mail addresses, password hashes) is for the server's user alone.
// Throws DbError with a readable message.
void PrepareOwnFile(const std::string& path);

// The migrations this build knows, in order (version, name, SQL text).
struct Migration {
  int version;
  const char* name;
  const char* sql;
};
const std::vector<Migration>& Migrations();
void Migrate(Store& store);

}  // namespace lr::srv
