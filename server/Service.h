#pragma once
// What the server does, apart from HTTP: accounts, sessions, statistics,
// boards and the rate limits, on top of a Store. Every failure a client can
// cause comes out as an ApiError carrying the HTTP status and the fixed
// message texts of API.md.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/Crypto.h"
#include "server/Store.h"

namespace lr::srv {

class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string code, const std::string& message, int64_t retryAfterS = 0)
      : std::runtime_error(message), status_(status), code_(std::move(code)),
        retryAfter_(retryAfterS) {}
  int Status() const { return status_; }
  const std::string& Code() const { return code_; }
  int64_t RetryAfterSeconds() const { return retryAfter_; }

 private:
  int status_;
  std::string code_;
  int64_t retryAfter_;
};

ApiError InvalidInput();
ApiError NotFound();

struct Limit {
  int attempts;     // allowed within the window
  int64_t windowMs;
  int64_t lockMs;   // how long the key answers 429 once over
};

// Password hashing on threads of its own: `threads` hash at once, at most
// `queue` more wait for one; a hash asked for beyond that is refused at once
// (503 with Retry-After), so a flood of logins never ties up the threads
// that serve everything else.
class HashPool {
 public:
  HashPool(int threads, int queue);
  ~HashPool();
  // Runs fn on a hashing thread and waits for it; ApiError 503 when the
  // queue is full.
  void Run(const std::function<void()>& fn);

 private:
  struct Job;
  void Loop();
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Job>> queue_;
  size_t maxQueue_;
  int idle_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

struct ServiceConfig {
  HashCost hashCost = HashCost::Interactive;
  int maxParallelHashes = 0;  // threads that hash passwords; 0: one per core
  int hashQueue = -1;         // hashes waiting for a thread at most; -1: as many as hash
  // Called with "statistics" or "score" for every value refused as beyond
  // what the player's game could reach (for the metrics).
  std::function<void(const char*)> refused;
  std::string publicUrl = "http://127.0.0.1";
  int64_t sessionTtlMs = 30LL * 24 * 3600 * 1000;
  int64_t resetTtlMs = 3600LL * 1000;
  // Failed logins count per account and client address: that address is
  // slowed (5 in 15 minutes: wait 15 minutes), then locked out of that
  // account (10 in an hour: an hour). The account as a whole only slows at a
  // much higher count, and then only for addresses that have failed on it:
  // a right password from an address with no failures is never refused.
  Limit loginPerAccountAddress{5, 15 * 60 * 1000, 15 * 60 * 1000};
  Limit loginLockPerAccountAddress{10, 3600 * 1000, 3600 * 1000};
  Limit loginPerAccount{100, 3600 * 1000, 15 * 60 * 1000};
  Limit loginPerAddress{30, 15 * 60 * 1000, 15 * 60 * 1000};
  Limit recoverPerAccount{3, 3600 * 1000, 3600 * 1000};
  Limit recoverPerAddress{10, 3600 * 1000, 3600 * 1000};
  Limit registerPerAddress{20, 3600 * 1000, 3600 * 1000};
  Limit resetPerAddress{20, 3600 * 1000, 3600 * 1000};
  // Every login counts, right or wrong: each one costs a password hash.
  // Per client address all attempts; per account the successful ones (a
  // stranger's failures never use up the owner's allowance).
  // (Generous per address: many players may share one, behind a carrier's
  // or a school's address translation.)
  Limit loginAnyPerAddress{300, 15 * 60 * 1000, 15 * 60 * 1000};
  Limit loginSuccessPerAccount{30, 3600 * 1000, 0};  // refused until the window ends
  // The level statistic ("Bolum") rises at most this many levels for every
  // minute of play ("Dakika") between two uploads, plus the same again for
  // the minute under way (no level is won in under 6 seconds), and is never
  // above what all minutes of play allow; play minutes rise at most as fast
  // as the clock from the first upload on.
  int64_t levelsPerMinute = 10;
  // The game lets a player who is not new skip ahead, at most to this level
  // (the welcome question's level choice: 50, 100 or 200), without playing
  // the levels in between: a level up to it is taken whatever the minutes,
  // and the rules above count from it for the levels beyond.
  int64_t levelsSkippedAhead = 200;
  // The highest scores a board takes: the game's coin cap, and the drops all
  // flowers of the garden hold together. The levels board takes at most the
  // player's own stored level statistic ("Bolum"), or 2 (the levels the game
  // plays before it first uploads).
  int64_t levelsWithoutStatistics = 2;
  int64_t maxCoins = 1999999;
  int64_t maxFlowers = 89250;
};

struct TitleInfo {
  std::string id, edition, page, name;
  std::set<std::string> boards;
};

struct Session {
  int64_t playerId = 0;
  std::string title;
  bool banned = false;  // an operator banned the player: writes answer 403
};

struct LoginResult {
  int64_t playerId = 0;
  std::string token;
  int64_t expiresAt = 0;
  std::string displayName, contactEmail;
};

struct PlayerInfo {
  int64_t id = 0;
  std::string title, email, displayName, contactEmail;
  int64_t createdAt = 0, lastLoginAt = 0;
};

struct BoardEntry {
  int64_t rank = 0, playerId = 0, value = 0;
  std::string displayName;
};

struct AroundResult {
  int64_t rank = 0, value = 0;
  std::vector<BoardEntry> entries;
};

using Stats = std::vector<std::pair<std::string, int64_t>>;

class Service {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since the epoch
  Service(Store& store, ServiceConfig config, Clock clock = {});

  Store& Storage() { return store_; }
  const ServiceConfig& Config() const { return config_; }
  // The title or nullptr; the list is read from the storage at start.
  const TitleInfo* Title(const std::string& id) const;
  const TitleInfo* TitleByPage(const std::string& page) const;
  const std::map<std::string, TitleInfo>& Titles() const { return titles_; }

  int64_t Register(const std::string& title, const std::string& email, const std::string& password,
                   const std::string& address);
  LoginResult Login(const std::string& title, const std::string& email,
                    const std::string& password, const std::string& address);
  // Queues the recovery message; returns the outbox id.
  int64_t Recover(const std::string& title, const std::string& email, const std::string& address);
  void ResetPassword(const std::string& title, const std::string& token,
                     const std::string& password, const std::string& address);

  // The session of a bearer token, or ApiError 401.
  Session Authenticate(const std::string& token);
  void Logout(const std::string& token);

  PlayerInfo Me(const Session& s);
  // Stores the name NFC-normalised; returns the stored form.
  std::string SetDisplayName(const Session& s, const std::string& name);
  void SetContactEmail(const Session& s, const std::string& email);

  int UpdateStatistics(const Session& s, const Stats& stats);
  Stats GetStatistics(const Session& s);

  // Keeps the higher of the stored and the reported value; returns the kept
  // value and the rank.
  std::pair<int64_t, int64_t> ReportScore(const Session& s, const std::string& title,
                                          const std::string& board, int64_t value);
  std::vector<BoardEntry> Top(const std::string& title, const std::string& board, int count);
  AroundResult Around(const std::string& title, const std::string& board, int64_t playerId,
                      int radius);

  // Deletes expired sessions, used reset links and idle rate-limit rows.
  void Housekeeping();

 private:
  const TitleInfo& NeedTitle(const std::string& id) const;
  void NeedBoard(const std::string& title, const std::string& board) const;
  // Counts one attempt under `key`; returns the seconds to wait when over.
  int64_t Hit(Db& db, const std::string& key, const Limit& limit, int64_t now);
  // Attempts counted under `key` in its current window (0 when none).
  int64_t Attempts(Db& db, const std::string& key, const Limit& limit, int64_t now);
  std::string HashSlow(const std::string& password);
  bool VerifySlow(const std::string& hash, const std::string& password);
  // Refuses an upload whose level or play minutes rise faster than play.
  void CheckPlausible(Db& db, const Session& s, const Stats& stats, int64_t now,
                      const std::map<std::string, int64_t>& stored, const Row* clockRow);
  void Refused(const char* what);
  void WriteStatistics(Db& db, int64_t playerId, const std::map<std::string, int64_t>& last,
                       const std::map<std::string, int64_t>& stored, int64_t now);

  Store& store_;
  ServiceConfig config_;
  Clock clock_;
  std::map<std::string, TitleInfo> titles_;
  // Argon2id takes tens of milliseconds and 64 MiB each.
  HashPool hashing_;
  // A hash of a random password: a login for a missing account verifies
  // against it, so it takes as long as one for an existing account.
  std::string dummyHash_;
};

}  // namespace lr::srv
