#include "engine/Prefs.h"

#include "engine/Log.h"

#ifndef __EMSCRIPTEN__  // the web edition keeps its preferences in a file (backends/web)
#include <sqlite3.h>
#endif
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace lr {

// ---------------------------------------------------------------------------
// MemoryPrefs

int32_t MemoryPrefs::GetInt(const std::string& key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float MemoryPrefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string MemoryPrefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void MemoryPrefs::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void MemoryPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemoryPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool MemoryPrefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryPrefs::DeleteKey(const std::string& key) {
  values_.erase(key);
  dirty_[key] = false;
}

void MemoryPrefs::DeleteAll() {
  // One "clear everything" replaces every pending per-key change.
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

void MemoryPrefs::Put(const std::string& key, Value v) {
  values_[key] = std::move(v);
  dirty_[key] = true;
}

#ifndef __EMSCRIPTEN__
// ---------------------------------------------------------------------------
// SqlitePrefs
//
// One table: key (text, compared byte for byte), kind (which of the three
// types the value was written as) and value. The kind column keeps 3 (int)
// and 3.0 (float) apart no matter how SQLite chooses to store the number.

namespace {

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A free name beside `path` for keeping a damaged file: "<path>.damaged",
// then "<path>.damaged.2", ... so an older damaged copy is never overwritten.
std::string DamagedName(const std::string& path) {
  std::string name = path + ".damaged";
  for (int n = 2; PathExists(name) && n < 1000; ++n) name = path + ".damaged." + std::to_string(n);
  return name;
}

// An open database with the two statements a save uses.
struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;  // one owner closes the database
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }
  void Close() {
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    put = del = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  bool Exec(const char* sql, std::string* err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    *err = msg ? msg : Error();
    sqlite3_free(msg);
    return false;
  }
};

// Reads every stored value into `values`.
bool LoadValues(Connection& d, std::map<std::string, MemoryPrefs::Value>& values,
                std::string* err) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "SELECT key, kind, value FROM prefs;", -1, &st, nullptr) !=
      SQLITE_OK) {
    *err = d.Error();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    int kind = sqlite3_column_int(st, 1);
    if (kind == kInt) {
      sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (sqlite3_column_type(st, 2) != SQLITE_INTEGER ||
          v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        continue;  // not something this store wrote: leave it out
      values[key] = static_cast<int32_t>(v);
    } else if (kind == kFloat) {
      // SQLite stores NaN as NULL.
      if (sqlite3_column_type(st, 2) == SQLITE_NULL)
        values[key] = std::numeric_limits<float>::quiet_NaN();
      else
        values[key] = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (kind == kString) {
      const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      values[key] = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    *err = d.Error();
    values.clear();
    return false;
  }
  return true;
}

// Result of trying to open the file: fine, damaged (move it aside), or a
// failure that says nothing about the file's contents (locked, no folder).
enum class OpenResult { Ok, Damaged, Failed };

OpenResult OpenDb(const std::string& path, Connection& d,
                  std::map<std::string, MemoryPrefs::Value>& values, std::string* err,
                  bool* readOnly) {
  int rc = sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    *err = d.Error();
    d.Close();
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Damaged : OpenResult::Failed;
  }
  sqlite3_extended_result_codes(d.db, 1);
  sqlite3_busy_timeout(d.db, 2000);
  *readOnly = sqlite3_db_readonly(d.db, "main") == 1;

  // Only what SQLite itself calls a damaged file or not a database at all
  // is damaged. Every other error (I/O on a nearly full disk, no permission,
  // locked, out of memory) says nothing against the file, which is kept.
  auto classify = [&](int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Damaged : OpenResult::Failed;
  };

  // A damaged page can hide behind a readable table, so check the whole file.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) {
    *err = d.Error();
    return classify(sqlite3_extended_errcode(d.db));
  }
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    *err = d.Error();
    sqlite3_finalize(st);
    return classify(rc);
  }
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  std::string check = text ? text : "";
  sqlite3_finalize(st);
  if (check != "ok") {
    *err = "integrity check failed: " + check;
    return OpenResult::Damaged;
  }

  // Everything is read before anything is written, so a file found damaged
  // is moved aside exactly as it was.
  if (sqlite3_prepare_v2(d.db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs';", -1, &st,
                         nullptr) != SQLITE_OK) {
    *err = d.Error();
    return classify(sqlite3_extended_errcode(d.db));
  }
  const bool haveTable = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (haveTable) {
    if (!LoadValues(d, values, err)) {
      // A table of that name with other columns is not this store's: as
      // unusable as a damaged file, and no later attempt would read it.
      const int code = sqlite3_extended_errcode(d.db);
      return (code & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : classify(code);
    }
  }
  if (*readOnly) {
    *err = "prefs file is read-only; changes will not be saved";
    return OpenResult::Ok;
  }

  if (!d.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", err) ||
      !d.Exec("CREATE TABLE IF NOT EXISTS prefs("
              "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
              err)) {
    const OpenResult r = classify(sqlite3_extended_errcode(d.db));
    if (r == OpenResult::Damaged) values.clear();  // a failed write keeps what was read
    return r;
  }
  if (sqlite3_prepare_v2(d.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3);",
                         -1, &d.put, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(d.db, "DELETE FROM prefs WHERE key = ?1;", -1, &d.del, nullptr) !=
          SQLITE_OK) {
    *err = d.Error();
    const OpenResult r = classify(sqlite3_extended_errcode(d.db));
    if (r == OpenResult::Damaged) values.clear();
    return r;
  }
  return OpenResult::Ok;
}

}  // namespace

struct SqlitePrefs::Db : Connection {};

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) { Connect(values_); }

bool SqlitePrefs::Connect(std::map<std::string, Value>& values) {
  db_ = std::make_unique<Db>();
  std::string err;
  bool readOnly = false;
  OpenResult r = OpenDb(path_, *db_, values, &err, &readOnly);
  if (r == OpenResult::Ok) {
    openError_.clear();
    if (!err.empty()) {
      openError_ = err;
      Log("prefs: " + path_ + ": " + err);
    }
    return !readOnly;
  }
  db_->Close();
  // Only an existing file is moved aside; a missing folder or a folder in
  // the file's place is simply an error.
  if (r == OpenResult::Damaged && !IsRegularFile(path_)) r = OpenResult::Failed;
  if (r == OpenResult::Failed) {
    // The file stays as it is: the game runs on what could be read (or the
    // defaults) and the next save tries again.
    openError_ = "cannot open " + path_ + ": " + err;
    Log("prefs: " + openError_);
    db_.reset();
    return false;
  }
  values.clear();

  // Damaged: keep the file (and its journal) under another name, then start
  // a fresh store in its place.
  std::string aside = DamagedName(path_);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    openError_ = "prefs file " + path_ + " is damaged (" + err +
                 ") and could not be moved aside: " +
                 std::strerror(errno);
    Log("prefs: " + openError_);
    db_.reset();
    return false;
  }
  // The journals belong to the damaged file; left in place SQLite would try
  // to apply them to the fresh one.
  for (const char* journal : {"-wal", "-journal"})
    if (PathExists(path_ + journal))
      std::rename((path_ + journal).c_str(), (aside + journal).c_str());
  std::remove((path_ + "-shm").c_str());
  movedAside_ = aside;
  openError_ = "prefs file " + path_ + " is damaged (" + err + "); moved to " + aside;
  Log("prefs: " + openError_);

  std::string err2;
  r = OpenDb(path_, *db_, values, &err2, &readOnly);
  if (r != OpenResult::Ok || readOnly) {
    openError_ += "; cannot create a new one: " + err2;
    Log("prefs: cannot create " + path_ + ": " + err2);
    db_.reset();
    return false;
  }
  return true;
}

SqlitePrefs::~SqlitePrefs() = default;

bool SqlitePrefs::Save() {
  if (dirty_.empty() && !clearAll_) return true;
  if (!db_ || !db_->put) {
    // The store could not be opened for writing before: try again now, and
    // take from the file what this run has not written itself.
    std::map<std::string, Value> stored;
    if (!Connect(stored)) {
      Log("prefs: cannot save " + path_ + ": " + (openError_.empty() ? "no database" : openError_));
      return false;
    }
    if (!clearAll_)
      for (auto& [key, value] : stored)
        if (!dirty_.count(key)) values_.emplace(key, std::move(value));
  }
  Db& d = *db_;
  std::string err;
  if (!d.Exec("BEGIN IMMEDIATE;", &err)) {
    Log("prefs: cannot save " + path_ + ": " + err);
    return false;
  }

  bool ok = true;
  if (clearAll_) ok = d.Exec("DELETE FROM prefs;", &err);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = it->first;
    auto v = values_.find(key);
    sqlite3_stmt* st = v != values_.end() ? d.put : d.del;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (v != values_.end()) {
      const MemoryPrefs::Value& val = v->second;
      if (const int32_t* i = std::get_if<int32_t>(&val)) {
        sqlite3_bind_int(st, 2, kInt);
        sqlite3_bind_int(st, 3, *i);
      } else if (const float* f = std::get_if<float>(&val)) {
        sqlite3_bind_int(st, 2, kFloat);
        sqlite3_bind_double(st, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(val);
        sqlite3_bind_int(st, 2, kString);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      err = d.Error();
      ok = false;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  if (ok) ok = d.Exec("COMMIT;", &err);
  if (!ok) {
    std::string ignored;
    d.Exec("ROLLBACK;", &ignored);
    Log("prefs: cannot save " + path_ + ": " + err);
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace lr
