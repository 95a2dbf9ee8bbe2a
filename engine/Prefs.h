#pragma once
// The typed preference store: int, float and string values under string keys.
// A key read under another type than it was written with yields the default
// given with the read. Writes stay in memory until Save(), which commits them
// to disk in one transaction (the game saves after each write of its record).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace lr {

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int32_t GetInt(const std::string& key, int32_t def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes every pending change to disk. Returns false (and keeps the
  // changes pending) when the disk refused them.
  virtual bool Save() = 0;
  // Where a damaged store was kept when it had to be set aside and started
  // afresh ("" when that did not happen).
  virtual std::string MovedAside() const { return {}; }
};

// Values kept in memory only: the base of the SQLite store, and enough for
// tests that need no disk.
class MemoryPrefs : public Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  int32_t GetInt(const std::string& key, int32_t def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  bool Save() override { return true; }

 protected:
  void Put(const std::string& key, Value v);
  std::map<std::string, Value> values_;
  std::map<std::string, bool> dirty_;  // key -> present (false: deleted)
  bool clearAll_ = false;
};

// The store on disk: one SQLite file in the data folder (WAL journal).
// A file SQLite reports as damaged or as not a database is moved aside and a
// fresh store started (MovedAside()). Any other failure to open it (an I/O
// error, no permission, a missing folder) keeps the file: the game runs on
// what could be read, and the next Save() opens it again and writes.
// OpenError() says what went wrong.
class SqlitePrefs : public MemoryPrefs {
 public:
  explicit SqlitePrefs(std::string path);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  bool Save() override;
  const std::string& OpenError() const { return openError_; }
  std::string MovedAside() const override { return movedAside_; }

 private:
  // Opens the file for writing (setting a damaged one aside first) and reads
  // what it holds into `values`; false when it cannot be written now.
  bool Connect(std::map<std::string, Value>& values);
  struct Db;
  std::unique_ptr<Db> db_;
  std::string path_;
  std::string openError_;
  std::string movedAside_;
};

}  // namespace lr
