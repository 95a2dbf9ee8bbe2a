// SQLite storage: one file in WAL mode. Readers use a pool of their own
// connections; all writes go through one writer thread that commits every
// write waiting at that moment in a single transaction, each inside its own
// savepoint so that one failing request does not undo the others.
//
// Copying the log into the database (the checkpoint) is not left to the
// writer's commits, where it would hold up every request waiting for that
// batch: a thread of its own copies the bulk of the log in PASSIVE mode
// beside the writer, and the writer only copies the few pages left after
// it, which lets the next commit start the log again from its beginning (so
// the log stays within a bounded size).
#include <sqlite3.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "server/Store.h"

namespace lr::srv {
namespace {

class SqliteDb : public Db {
 public:
  SqliteDb(const std::string& path, bool readOnly) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    flags |= SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError("cannot open SQLite database " + path + ": " + msg, false, true);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    Script("PRAGMA foreign_keys = ON");
    if (!readOnly) {
      Script("PRAGMA journal_mode = WAL");
      // FULL: each commit syncs the log, so an acknowledged write survives
      // a crash of the machine, not only of the process.
      Script("PRAGMA synchronous = FULL");
    }
  }
  sqlite3* Handle() { return db_; }
  ~SqliteDb() override {
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  Dialect Kind() const override { return Dialect::Sqlite; }

  // Copies the whole result into memory, then resets the statement so the cached copy can be used
  // again. Integers and NULL keep their type; any other column type arrives as text.
  Rows Query(std::string_view sql, const std::vector<Value>& params) override {
    sqlite3_stmt* st = Prepare(sql, params);
    Rows rows;
    for (;;) {
      int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(st, rc);
      Row row;
      int n = sqlite3_column_count(st);
      row.cols.reserve(n);
      for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_NULL: row.cols.emplace_back(std::monostate{}); break;
          case SQLITE_INTEGER: row.cols.emplace_back(int64_t(sqlite3_column_int64(st, i))); break;
          default: {
            // The text call must come before the byte count, since it may convert the value and
            // change its length.
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            row.cols.emplace_back(std::string(p ? p : "", sqlite3_column_bytes(st, i)));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rows;
  }

  int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
    sqlite3_stmt* st = Prepare(sql, params);
    int rc;
    // Rows a statement may return are skipped, but it has to be stepped to the end to finish its
    // work.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail(st, rc);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return sqlite3_changes64(db_);
  }

  void Script(const std::string& sql) override {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errstr(rc);
      sqlite3_free(err);
      throw DbError("SQLite: " + msg, (rc & 0xff) == SQLITE_CONSTRAINT,
                    (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_CANTOPEN, false, IsFull(rc));
    }
  }

 private:
  // Statements are cached by their SQL text and kept until the connection closes, so values belong
  // in parameters; SQL with values written into it would add an entry for each one.
  sqlite3_stmt* Prepare(std::string_view sql, const std::vector<Value>& params) {
    std::string key(sql);
    auto it = cache_.find(key);
    sqlite3_stmt* st;
    if (it == cache_.end()) {
      if (sqlite3_prepare_v3(db_, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &st,
                             nullptr) != SQLITE_OK)
        throw DbError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
      cache_.emplace(std::move(key), st);
    } else {
      st = it->second;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the string.
      int idx = int(i) + 1, rc;
      if (auto* v = std::get_if<int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(st, idx, *v);
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        rc = sqlite3_bind_text64(st, idx, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        rc = sqlite3_bind_null(st, idx);
      }
      if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(st);
        throw DbError(std::string("SQLite bind: ") + sqlite3_errmsg(db_));
      }
    }
    return st;
  }

  [[noreturn]] void Fail(sqlite3_stmt* st, int rc) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    int base = rc & 0xff;
    throw DbError("SQLite: " + msg, base == SQLITE_CONSTRAINT,
                  base == SQLITE_BUSY || base == SQLITE_IOERR || base == SQLITE_FULL, false, IsFull(rc));
  }

  // Out of disk space: SQLITE_FULL, or an I/O error whose cause was ENOSPC
  // (a write or sync of the log on a full file system).
  bool IsFull(int rc) const {
    int base = rc & 0xff;
    return base == SQLITE_FULL || (base == SQLITE_IOERR && sqlite3_system_errno(db_) == ENOSPC);
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

class SqliteStore : public Store {
  // Below this much free space the storage says it cannot write: a
  // transaction's log frames need room.
  static constexpr uint64_t kMinFree = 256 * 1024;
  // The copying thread starts when the log holds this many pages it has not
  // copied; the writer lets the log start again from its beginning once it
  // holds this many pages in all (64 MiB of 4 KiB pages).
  static constexpr int kCopyFrames = 1000;
  static constexpr int kRestartFrames = 16000;
  static constexpr int kLeftFrames = 200;

 public:
  SqliteStore(std::string path, int readers) : path_(std::move(path)), maxReaders_(readers) {
    writer_ = std::make_unique<SqliteDb>(path_, false);
    // The pages a batch touches stay in the writer's memory between batches.
    writer_->Script("PRAGMA cache_size = -65536");
    // A log that grew past this while readers held it is cut back when it
    // starts again.
    writer_->Script("PRAGMA journal_size_limit = " + std::to_string(4 * kRestartFrames * 4096));
    sqlite3_wal_autocheckpoint(writer_->Handle(), 0);
    sqlite3_wal_hook(
        writer_->Handle(),
        [](void* self, sqlite3*, const char*, int frames) {
          static_cast<SqliteStore*>(self)->walFrames_ = frames;
          return SQLITE_OK;
        },
        this);
    checkpointer_ = std::make_unique<SqliteDb>(path_, false);
    thread_ = std::thread([this] { WriterLoop(); });
    notifier_ = std::thread([this] { NotifierLoop(); });
    copier_ = std::thread([this] { CopierLoop(); });
  }
  ~SqliteStore() override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
    {
      std::lock_guard<std::mutex> lock(doneMu_);
      doneStop_ = true;
    }
    doneCv_.notify_all();
    notifier_.join();
    {
      std::lock_guard<std::mutex> lock(copyMu_);
      copyStop_ = true;
    }
    copyCv_.notify_all();
    copier_.join();
    // The last connections copy the whole log in and remove it.
  }
  Dialect Kind() const override { return Dialect::Sqlite; }

  bool CanWrite() override {
    // Free space on the database's file system (what this user may use).
    struct statvfs fs {};
    if (statvfs(path_.c_str(), &fs) == 0) {
      uint64_t free = uint64_t(geteuid() == 0 ? fs.f_bfree : fs.f_bavail) * fs.f_frsize;
      if (free < kMinFree) return false;
    }
    if (!full_) return true;
    auto now = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> lock(probeMu_);
      if (now - lastProbe_ < std::chrono::seconds(1)) return false;
      lastProbe_ = now;
    }
    // A write that touches a page: it commits only with room on the disk.
    try {
      Write([](Db& db) { db.Exec("UPDATE titles SET name = name"); });
    } catch (const DbError&) {
    }
    return !full_;
  }

  // Everything fn queries sees one snapshot, because it runs in a single transaction.
  void Read(const std::function<void(Db&)>& fn) override {
    std::unique_ptr<SqliteDb> db = TakeReader();
    struct Return {
      SqliteStore* s;
      std::unique_ptr<SqliteDb>& db;
      ~Return() { s->GiveReader(std::move(db)); }
    } ret{this, db};
    db->Script("BEGIN");
    try {
      fn(*db);
    } catch (...) {
      // A connection that cannot roll back is dropped here, and GiveReader ignores the null.
      try { db->Script("ROLLBACK"); } catch (const DbError&) { db.reset(); }
      throw;
    }
    db->Script("COMMIT");
  }

  Rows QueryOne(std::string_view sql, const std::vector<Value>& params) override {
    std::unique_ptr<SqliteDb> db = TakeReader();
    Rows rows = db->Query(sql, params);  // a statement of its own is its own read transaction
    GiveReader(std::move(db));
    return rows;
  }

  // Runs fn on the writer thread and blocks until its batch is committed, rethrowing what fn
  // threw. That wait also keeps the Job on this stack alive while the queue points to it. fn must
  // not call Write itself: the writer thread would wait for itself forever.
  void Write(const std::function<void(Db&)>& fn) override {
    Job job{&fn, {}};
    std::future<void> done = job.result.get_future();
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_) throw DbError("storage is shutting down", false, true);
      queue_.push_back(&job);
    }
    cv_.notify_one();
    done.get();
  }

 private:
  struct Job {
    const std::function<void(Db&)>* fn;
    std::promise<void> result;
  };

  std::unique_ptr<SqliteDb> TakeReader() {
    {
      std::lock_guard<std::mutex> lock(poolMu_);
      if (!readers_.empty()) {
        auto db = std::move(readers_.back());
        readers_.pop_back();
        return db;
      }
    }
    // The pool size limits idle connections, not parallel ones. With a size of 4, six simultaneous
    // reads open six, and two are closed on return.
    return std::make_unique<SqliteDb>(path_, true);
  }
  void GiveReader(std::unique_ptr<SqliteDb> db) {
    if (!db) return;
    std::lock_guard<std::mutex> lock(poolMu_);
    if (int(readers_.size()) < maxReaders_) readers_.push_back(std::move(db));
  }

  void WriterLoop() {
    for (;;) {
      std::vector<Job*> batch;
      {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        while (!queue_.empty() && batch.size() < 512) {
          batch.push_back(queue_.front());
          queue_.pop_front();
        }
      }
      CatchUp();
      RunBatch(batch);
      AfterBatch();
    }
  }

  // After a commit: the copying thread is woken when enough of the log is
  // new to it.
  void AfterBatch() {
    int frames = walFrames_;
    if (frames < copiedUpTo_) copiedUpTo_ = 0, catchUpAt_ = 0;  // the log started again
    // Near the length where the log starts again, the thread copies in
    // smaller steps, so that little is left for the writer.
    if (frames - copiedUpTo_ < (frames >= kRestartFrames - kCopyFrames ? kLeftFrames : kCopyFrames)) return;
    {
      std::lock_guard<std::mutex> lock(copyMu_);
      if (copyBusy_) return;
      copyBusy_ = true;
      copyWanted_ = true;
    }
    copyCv_.notify_one();
  }

  // Before a batch: when the log is long and the copying thread has copied
  // nearly all of it, the writer copies the rest (a few pages) so that
  // this batch starts the log again from its beginning.
  void CatchUp() {
    int frames = walFrames_;
    if (frames < std::max(kRestartFrames, catchUpAt_)) return;
    {
      std::lock_guard<std::mutex> lock(copyMu_);
      if (copyBusy_) return;
      if (frames - copiedUpTo_ > kLeftFrames) {  // the thread has more to do first
        copyBusy_ = true;
        copyWanted_ = true;
        copyCv_.notify_one();
        return;
      }
    }
    // Tried again only after the log grew some more: while a reader still
    // holds the old log, the log cannot start again, and copying before
    // every batch would hold each one up.
    catchUpAt_ = frames + kLeftFrames;
    int log = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(writer_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) ==
            SQLITE_OK &&
        log == copied)
      copiedUpTo_ = copied;
  }

  void CopierLoop() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(copyMu_);
        copyCv_.wait(lock, [&] { return copyStop_ || copyWanted_; });
        if (copyStop_) return;
        copyWanted_ = false;
      }
      int log = 0, copied = 0;
      int rc = sqlite3_wal_checkpoint_v2(checkpointer_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
      {
        std::lock_guard<std::mutex> lock(copyMu_);
        if (rc == SQLITE_OK && copied > 0) copiedUpTo_ = copied;
        copyBusy_ = false;
      }
    }
  }

  // Notes whether an error says the disk is full.
  void Note(const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const DbError& d) {
      if (d.Full()) full_ = true;
    } catch (...) {
    }
  }

  void RunBatch(std::vector<Job*>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
      writer_->Script("BEGIN IMMEDIATE");
    } catch (...) {
      Note(std::current_exception());
      for (Job* j : batch) j->result.set_exception(std::current_exception());
      return;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
      try {
        writer_->Exec("SAVEPOINT job", std::vector<Value>{});  // prepared once: no parsing per request
        (*batch[i]->fn)(*writer_);
        writer_->Exec("RELEASE job", std::vector<Value>{});
      } catch (...) {
        errors[i] = std::current_exception();
        Note(errors[i]);
        try {
          writer_->Script("ROLLBACK TO job");
          writer_->Script("RELEASE job");
        } catch (...) {
        }
      }
    }
    try {
      writer_->Script("COMMIT");
    } catch (...) {
      auto failure = std::current_exception();
      Note(failure);
      try { writer_->Script("ROLLBACK"); } catch (...) {}
      for (Job* j : batch) j->result.set_exception(failure);
      return;
    }
    bool anyFull = false;
    for (auto& e : errors)
      if (e) {
        try {
          std::rethrow_exception(e);
        } catch (const DbError& d) {
          anyFull = anyFull || d.Full();
        } catch (...) {
        }
      }
    if (!anyFull) full_ = false;
    // Waking the waiting requests costs more than the commit itself: a
    // thread of its own does it while this one goes on with the next batch.
    {
      std::lock_guard<std::mutex> lock(doneMu_);
      for (size_t i = 0; i < batch.size(); ++i) done_.emplace_back(batch[i], errors[i]);
    }
    doneCv_.notify_one();
  }

  void NotifierLoop() {
    std::vector<std::pair<Job*, std::exception_ptr>> todo;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(doneMu_);
        doneCv_.wait(lock, [&] { return doneStop_ || !done_.empty(); });
        if (done_.empty()) return;
        todo.swap(done_);
      }
      for (auto& [job, error] : todo) {
        if (error) job->result.set_exception(error);
        else job->result.set_value();
      }
      todo.clear();
    }
  }

  std::string path_;
  int maxReaders_;
  std::atomic<bool> full_{false};
  std::mutex probeMu_;
  std::chrono::steady_clock::time_point lastProbe_{};
  std::unique_ptr<SqliteDb> writer_;
  // Pages in the log after the writer's last commit, and how many of them
  // are copied into the database (both read and written by the writer and
  // under copyMu_ by the copying thread).
  std::atomic<int> walFrames_{0};
  std::atomic<int> copiedUpTo_{0};
  int catchUpAt_ = 0;  // the writer's alone
  std::unique_ptr<SqliteDb> checkpointer_;
  std::mutex copyMu_;
  std::condition_variable copyCv_;
  bool copyBusy_ = false, copyWanted_ = false, copyStop_ = false;
  std::thread copier_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Job*> queue_;
  bool stop_ = false;
  std::thread thread_;
  std::mutex doneMu_;
  std::condition_variable doneCv_;
  std::vector<std::pair<Job*, std::exception_ptr>> done_;
  bool doneStop_ = false;
  std::thread notifier_;
  std::mutex poolMu_;
  std::vector<std::unique_ptr<SqliteDb>> readers_;
};

}  // namespace

// connections is the number of idle readers kept; the writer comes on top.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections) {
  return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace lr::srv
