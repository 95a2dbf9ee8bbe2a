#include "server/Service.h"

#include <algorithm>
#include <iostream>
#include <thread>

#include "server/Names.h"
#include "server/Text.h"

namespace lr::srv {

ApiError InvalidInput() { return ApiError(400, "invalid_input", "Invalid input"); }
ApiError NotFound() { return ApiError(404, "not_found", "Not found"); }

namespace {

// The lower bound of 1 keeps the retry time from being 0, which is the ApiError default for errors
// that carry none.
ApiError TooMany(int64_t seconds) {
  return ApiError(429, "too_many_attempts", "Too many attempts, try again later",
                  std::max<int64_t>(1, seconds));
}
ApiError Unauthorized() { return ApiError(401, "unauthorized", "Not signed in"); }
ApiError Banned() { return ApiError(403, "banned", "Account suspended"); }

// Lengths are in bytes, so a letter outside ASCII counts as two or more.
constexpr size_t kMaxPassword = 128;
constexpr size_t kMinNewPassword = 6;
// One call may bring 32 statistics, while a player may hold 64 different names in total: two full
// uploads of distinct names fit, and a third with new names is refused.
constexpr int kMaxStatNames = 64;
constexpr size_t kMaxStatsPerCall = 32;

// Used where a password is set. Login checks only for empty and for the upper bound, so the
// minimum length applies to new passwords alone.
void CheckNewPassword(const std::string& p) {
  if (p.size() < kMinNewPassword || p.size() > kMaxPassword || !ValidLabel(p, kMaxPassword))
    throw InvalidInput();
}

// The recovery message in the edition's language.
void RecoveryText(const TitleInfo& t, const std::string& link, std::string& subject,
                  std::string& body) {
  // The hour named in both texts is fixed wording that matches the default resetTtlMs of 3600
  // seconds. Changing that setting means changing both texts.
  if (t.edition == "TUR") {
    subject = t.name + ": şifre yenileme";
    body = "Merhaba,\n\n" + t.name +
           " hesabınız için yeni şifre istendi. Yeni şifrenizi bu bağlantıdan "
           "oluşturabilirsiniz (bir saat geçerlidir):\n\n" +
           link + "\n\nBu isteği siz yapmadıysanız bu mesajı dikkate almayın.\n";
  } else {
    subject = t.name + ": reset your password";
    body = "Hello,\n\nA new password was asked for your " + t.name +
           " account. Set it with this link (valid for one hour):\n\n" + link +
           "\n\nIf you did not ask for this, ignore this message.\n";
  }
}

}  // namespace

struct HashPool::Job {
  const std::function<void()>* fn;
  std::exception_ptr error;
  bool done = false;
};

HashPool::HashPool(int threads, int queue) : maxQueue_(size_t(std::max(0, queue))) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Loop(); });
}

HashPool::~HashPool() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void HashPool::Run(const std::function<void()>& fn) {
  auto job = std::make_shared<Job>();
  job->fn = &fn;
  std::unique_lock lock(mu_);
  // A thread free takes the job at once; otherwise it waits in the queue,
  // when there is room.
  if (queue_.size() >= maxQueue_ + size_t(idle_))
    throw ApiError(503, "busy", "Service unavailable", 1);
  queue_.push_back(job);
  cv_.notify_all();
  cv_.wait(lock, [&] { return job->done; });
  if (job->error) std::rethrow_exception(job->error);
}

void HashPool::Loop() {
  std::unique_lock lock(mu_);
  for (;;) {
    ++idle_;
    cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;
    auto job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    try {
      (*job->fn)();
    } catch (...) {
      job->error = std::current_exception();
    }
    lock.lock();
    job->done = true;
    cv_.notify_all();
  }
}

namespace {
int HashThreads(const ServiceConfig& c) {
  return std::clamp<int>(c.maxParallelHashes > 0 ? c.maxParallelHashes : int(std::thread::hardware_concurrency()),
                         1, 1024);
}
}  // namespace

Service::Service(Store& store, ServiceConfig config, Clock clock)
    : store_(store), config_(std::move(config)), clock_(std::move(clock)),
      hashing_(HashThreads(config_), config_.hashQueue < 0 ? HashThreads(config_) : config_.hashQueue) {
  if (!clock_) clock_ = NowMs;
  dummyHash_ = HashPassword(RandomToken(), config_.hashCost);
  store_.Read([&](Db& db) {
    for (const Row& r : db.Query("SELECT id, edition, page, name FROM titles"))
      titles_[r.Str(0)] = TitleInfo{r.Str(0), r.Str(1), r.Str(2), r.Str(3), {}};
    for (const Row& r : db.Query("SELECT title, name FROM boards"))
      titles_[r.Str(0)].boards.insert(r.Str(1));
  });
}

const TitleInfo* Service::Title(const std::string& id) const {
  auto it = titles_.find(id);
  return it == titles_.end() ? nullptr : &it->second;
}

// Walks the titles in id order and returns the first whose page matches, so pages should be
// unique.
const TitleInfo* Service::TitleByPage(const std::string& page) const {
  for (auto& [id, t] : titles_)
    if (t.page == page) return &t;
  return nullptr;
}

const TitleInfo& Service::NeedTitle(const std::string& id) const {
  const TitleInfo* t = Title(id);
  if (!t) throw NotFound();
  return *t;
}

// An unknown title and an unknown board give the same 404.
void Service::NeedBoard(const std::string& title, const std::string& board) const {
  if (!NeedTitle(title).boards.count(board)) throw NotFound();
}

// Fixed-window counter with a lock, kept in one throttle row per key. A return of 0 means the
// attempt is allowed and counted. The result must be committed even when it refuses, or the lock
// would not last, so callers must not throw from inside the same write.
int64_t Service::Hit(Db& db, const std::string& key, const Limit& limit, int64_t now) {
  // Creating the row first means the SELECT below finds one, also on the first attempt for a key.
  // An existing row is left as it is.
  db.Exec(
      "INSERT INTO throttle (key, window_start, attempts, blocked_until) VALUES (?, ?, 0, 0) "
      "ON CONFLICT (key) DO NOTHING",
      {key, now});
  Rows r = db.Query(
      std::string("SELECT window_start, attempts, blocked_until FROM throttle WHERE key = ?") +
          db.ForUpdate(),
      {key});
  int64_t start = r.at(0).Int(0), attempts = r[0].Int(1), blocked = r[0].Int(2);
  // Rounds up, so a lock that still runs never reports 0, which would read as allowed: 1 ms left
  // gives 1 second, 1500 ms gives 2. Nothing is written, so trying again during a lock does not
  // lengthen it.
  if (blocked > now) return (blocked - now + 999) / 1000;
  // The window starts at its first attempt and is not sliding: once it is over, the next attempt
  // opens a new one with a count of 1.
  if (start + limit.windowMs <= now) {
    start = now;
    attempts = 0;
  }
  ++attempts;
  int64_t wait = 0;
  // With 5 attempts and a 15 minute lock, the fifth attempt brings the count to 5 and passes. The
  // sixth makes it 6, sets the lock, returns 900 seconds and leaves 5 stored.
  if (attempts > limit.attempts) {
    blocked = now + limit.lockMs;
    wait = (limit.lockMs + 999) / 1000;
    attempts = limit.attempts;  // the refused attempt is not counted
  }
  db.Exec("UPDATE throttle SET window_start = ?, attempts = ?, blocked_until = ? WHERE key = ?",
          {start, attempts, blocked, key});
  return wait;
}

// Reads the counter without changing it. A locked key reports the full limit even if its window
// has already run out, so it cannot pass for unused.
int64_t Service::Attempts(Db& db, const std::string& key, const Limit& limit, int64_t now) {
  Rows r = db.Query("SELECT window_start, attempts, blocked_until FROM throttle WHERE key = ?", {key});
  if (r.empty()) return 0;
  if (r[0].Int(2) > now) return limit.attempts;
  return r[0].Int(0) + limit.windowMs <= now ? 0 : r[0].Int(1);
}

std::string Service::HashSlow(const std::string& password) {
  std::string out;
  hashing_.Run([&] { out = HashPassword(password, config_.hashCost); });
  return out;
}

bool Service::VerifySlow(const std::string& hash, const std::string& password) {
  bool ok = false;
  hashing_.Run([&] { ok = VerifyPassword(hash, password); });
  return ok;
}

void Service::Refused(const char* what) {
  if (config_.refused) config_.refused(what);
}

int64_t Service::Register(const std::string& title, const std::string& emailIn,
                          const std::string& password, const std::string& address) {
  NeedTitle(title);
  if (!ValidEmail(emailIn)) throw InvalidInput();
  CheckNewPassword(password);
  const std::string email = NormalEmail(emailIn);
  int64_t now = clock_(), wait = 0;
  bool taken = false;
  // This early look spares the hash for an address that is already taken. It reserves nothing: the
  // INSERT further down decides.
  store_.Write([&](Db& db) {
    wait = Hit(db, "register:addr:" + address, config_.registerPerAddress, now);
    if (!wait)
      taken = !db.Query("SELECT 1 FROM players WHERE title = ? AND email = ?", {title, email})
                   .empty();
  });
  if (wait) throw TooMany(wait);
  if (taken) throw ApiError(409, "email_not_available", "Email address not available");
  // Hashed outside both writes, so other writes do not wait for it.
  std::string hash = HashSlow(password);
  int64_t id = 0;
  try {
    store_.Write([&](Db& db) {
      Rows r = db.Query(
          "INSERT INTO players (title, email, password_hash, contact_email, created_at) "
          "VALUES (?, ?, ?, ?, ?) RETURNING id",
          {title, email, hash, email, now});
      id = r.at(0).Int(0);
    });
  } catch (const DbError& e) {
    if (e.Unique()) throw ApiError(409, "email_not_available", "Email address not available");
    throw;
  }
  return id;
}

LoginResult Service::Login(const std::string& title, const std::string& emailIn,
                           const std::string& password, const std::string& address) {
  NeedTitle(title);
  if (!ValidEmail(emailIn) || password.empty() || password.size() > kMaxPassword)
    throw InvalidInput();
  const std::string email = NormalEmail(emailIn);
  const std::string accountKey = "login:acct:" + title + ":" + email;
  const std::string pairKey = "login:pair:" + title + ":" + email + ":" + address;
  const std::string pairLockKey = "login:pairlock:" + title + ":" + email + ":" + address;
  const std::string addressKey = "login:addr:" + address;
  const std::string anyKey = "login:any:" + address;
  const std::string okKey = "login:ok:" + title + ":" + email;
  int64_t now = clock_(), wait = 0, id = 0;
  std::string hash, displayName, contact;
  // The attempt is counted before the password is checked, so parallel
  // guesses cannot slip past the limit; a success takes it back.
  store_.Write([&](Db& db) {
    bool clean = Attempts(db, pairKey, config_.loginPerAccountAddress, now) == 0 &&
                 Attempts(db, pairLockKey, config_.loginLockPerAccountAddress, now) == 0;
    std::vector<std::pair<const std::string*, const Limit*>> limits = {
        {&pairLockKey, &config_.loginLockPerAccountAddress},
        {&pairKey, &config_.loginPerAccountAddress},
        {&addressKey, &config_.loginPerAddress},
        {&anyKey, &config_.loginAnyPerAddress}};
    if (!clean) limits.push_back({&accountKey, &config_.loginPerAccount});
    // A refused attempt counts nowhere: the limits it passed take it back.
    std::vector<const std::string*> counted;
    for (auto [key, limit] : limits) {
      wait = Hit(db, *key, *limit, now);
      if (wait) break;
      counted.push_back(key);
    }
    // The account's successful logins: checked here, counted on success.
    if (!wait && Attempts(db, okKey, config_.loginSuccessPerAccount, now) >= config_.loginSuccessPerAccount.attempts) {
      Rows b = db.Query("SELECT blocked_until, window_start FROM throttle WHERE key = ?", {okKey});
      int64_t until = b.empty() ? now : std::max(b[0].Int(0), b[0].Int(1) + config_.loginSuccessPerAccount.windowMs);
      wait = std::max<int64_t>(1, (until - now + 999) / 1000);
    }
    if (wait) {
      for (const std::string* key : counted)
        db.Exec("UPDATE throttle SET attempts = attempts - 1 WHERE key = ? AND attempts > 0", {*key});
      return;
    }
    // The account's own count takes every address's attempts; it refuses
    // only where this address has failed on it.
    if (clean) Hit(db, accountKey, config_.loginPerAccount, now);
    Rows r = db.Query(
        "SELECT id, password_hash, display_name, contact_email FROM players "
        "WHERE title = ? AND email = ?",
        {title, email});
    if (r.empty()) return;
    id = r[0].Int(0);
    hash = r[0].Str(1);
    displayName = r[0].Str(2);
    contact = r[0].Str(3);
  });
  if (wait) throw TooMany(wait);
  // A missing account costs the same hash as an existing one: the time of
  // the answer does not tell which addresses have accounts.
  bool right = VerifySlow(id ? hash : dummyHash_, password);
  if (!id) throw ApiError(404, "user_not_found", "User not found");
  if (!right) throw ApiError(401, "wrong_password", "Invalid input");

  LoginResult out;
  out.playerId = id;
  out.token = RandomToken();
  out.expiresAt = now + config_.sessionTtlMs;
  out.displayName = displayName;
  out.contactEmail = contact;
  store_.Write([&](Db& db) {
    db.Exec("DELETE FROM throttle WHERE key = ? OR key = ?", {pairKey, pairLockKey});
    Hit(db, okKey, config_.loginSuccessPerAccount, now);
    db.Exec("UPDATE throttle SET attempts = attempts - 1 WHERE (key = ? OR key = ?) AND attempts > 0",
            {addressKey, accountKey});
    db.Exec("INSERT INTO sessions (token_hash, player_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
            {TokenHash(out.token), id, now, out.expiresAt});
    db.Exec("UPDATE players SET last_login_at = ? WHERE id = ?", {now, id});
  });
  return out;
}

int64_t Service::Recover(const std::string& title, const std::string& emailIn,
                         const std::string& address) {
  const TitleInfo& t = NeedTitle(title);
  if (!ValidEmail(emailIn)) throw InvalidInput();
  const std::string email = NormalEmail(emailIn);
  int64_t now = clock_(), wait = 0, outboxId = 0;
  bool found = false;
  // The plain token is placed only in the link; reset_tokens gets its hash.
  std::string token = RandomToken();
  std::string link = config_.publicUrl + "/v1/titles/" + title + "/reset?token=" + token;
  store_.Write([&](Db& db) {
    // Both Hit calls are evaluated whichever of them refuses, so each request is counted against
    // the account and the address, and the longer wait is reported. Requests for unknown emails
    // count as well.
    wait = std::max(Hit(db, "recover:acct:" + title + ":" + email, config_.recoverPerAccount, now),
                    Hit(db, "recover:addr:" + address, config_.recoverPerAddress, now));
    if (wait) return;
    Rows r = db.Query("SELECT id FROM players WHERE title = ? AND email = ?", {title, email});
    if (r.empty()) return;
    found = true;
    // The token and the message that carries it are stored in one write, so neither can exist
    // without the other.
    db.Exec("INSERT INTO reset_tokens (token_hash, player_id, expires_at) VALUES (?, ?, ?)",
            {TokenHash(token), r[0].Int(0), now + config_.resetTtlMs});
    std::string subject, body;
    RecoveryText(t, link, subject, body);
    Rows o = db.Query(
        "INSERT INTO outbox (to_addr, subject, body, created_at, next_attempt_at) "
        "VALUES (?, ?, ?, ?, ?) RETURNING id",
        {email, subject, body, now, now});
    outboxId = o.at(0).Int(0);
  });
  if (wait) throw TooMany(wait);
  if (!found) throw ApiError(404, "user_not_found", "User not found");
  return outboxId;
}

void Service::ResetPassword(const std::string& title, const std::string& token,
                            const std::string& password, const std::string& address) {
  NeedTitle(title);
  if (token.empty() || token.size() > 64) throw InvalidInput();
  CheckNewPassword(password);
  int64_t now = clock_(), wait = 0;
  store_.Write([&](Db& db) { wait = Hit(db, "reset:addr:" + address, config_.resetPerAddress, now); });
  if (wait) throw TooMany(wait);
  std::string hash = HashSlow(password);
  bool done = false;
  store_.Write([&](Db& db) {
    // The link is taken in the same statement that checks it: of several
    // requests with one link at once, one finds it unused, the others wait
    // for its row and then find it used.
    Rows r = db.Query(
        "UPDATE reset_tokens SET used_at = ? WHERE token_hash = ? AND used_at = 0 AND expires_at > ? "
        "AND player_id IN (SELECT id FROM players WHERE title = ?) RETURNING player_id",
        {now, TokenHash(token), now, title});
    if (r.empty()) return;
    int64_t id = r[0].Int(0);
    db.Exec("UPDATE players SET password_hash = ? WHERE id = ?", {hash, id});
    db.Exec("UPDATE reset_tokens SET used_at = ? WHERE player_id = ? AND used_at = 0", {now, id});
    db.Exec("DELETE FROM sessions WHERE player_id = ?", {id});
    db.Exec("DELETE FROM throttle WHERE key = ?",
            {"login:acct:" + title + ":" +
             db.Query("SELECT email FROM players WHERE id = ?", {id}).at(0).Str(0)});
    done = true;
  });
  if (!done)
    throw ApiError(410, "reset_link_expired", "Reset link expired or already used");
}

Session Service::Authenticate(const std::string& token) {
  if (token.empty() || token.size() > 64) throw Unauthorized();
  Session s;
  int64_t now = clock_();
  // Asked by every signed-in request: one statement on its own.
  Rows r = store_.QueryOne(
      "SELECT s.player_id, p.title, p.banned_at FROM sessions s JOIN players p ON p.id = s.player_id "
      "WHERE s.token_hash = ? AND s.expires_at > ?",
      {TokenHash(token), now});
  if (!r.empty()) s = Session{r[0].Int(0), r[0].Str(1), r[0].Int(2) > 0};
  if (!s.playerId) throw Unauthorized();
  return s;
}

void Service::Logout(const std::string& token) {
  // Called for its 401: without it, an unknown or expired token would delete nothing and look like
  // a success.
  Authenticate(token);
  store_.Write([&](Db& db) { db.Exec("DELETE FROM sessions WHERE token_hash = ?", {TokenHash(token)}); });
}

PlayerInfo Service::Me(const Session& s) {
  PlayerInfo p;
  store_.Read([&](Db& db) {
    Rows r = db.Query(
        "SELECT id, title, email, display_name, contact_email, created_at, last_login_at "
        "FROM players WHERE id = ?",
        {s.playerId});
    if (r.empty()) return;
    p = PlayerInfo{r[0].Int(0), r[0].Str(1), r[0].Str(2), r[0].Str(3),
                   r[0].Str(4), r[0].Int(5), r[0].Int(6)};
  });
  // The session may outlive its player row; that answers 401 as if not signed in.
  if (!p.id) throw Unauthorized();
  return p;
}

// Returns the normalised name, which can differ from the input, so the caller can show what was
// stored.
std::string Service::SetDisplayName(const Session& s, const std::string& in) {
  if (s.banned) throw Banned();
  std::string name;
  if (!NormalDisplayName(in, name, 32)) throw InvalidInput();
  store_.Write([&](Db& db) {
    db.Exec("UPDATE players SET display_name = ? WHERE id = ?", {name, s.playerId});
  });
  return name;
}

void Service::SetContactEmail(const Session& s, const std::string& email) {
  if (s.banned) throw Banned();
  if (!ValidEmail(email)) throw InvalidInput();
  store_.Write([&](Db& db) {
    db.Exec("UPDATE players SET contact_email = ? WHERE id = ?", {NormalEmail(email), s.playerId});
  });
}

int Service::UpdateStatistics(const Session& s, const Stats& stats) {
  if (s.banned) throw Banned();
  if (stats.empty() || stats.size() > kMaxStatsPerCall) throw InvalidInput();
  for (auto& [name, value] : stats)
    if (!ValidStatName(name) || value < INT32_MIN || value > INT32_MAX) throw InvalidInput();
  // The last value of a name wins; the rows are written in name order, so
  // that two uploads of one player lock them in the same order.
  std::map<std::string, int64_t> last;
  for (auto& [name, value] : stats) last[name] = value;
  int64_t now = clock_();
  store_.Write([&](Db& db) {
    // One player's uploads take turns on the player's row (which also
    // holds the play clock).
    Rows clock = db.Query(std::string("SELECT play_minutes_base, play_minutes_at, level_granted FROM players "
                                      "WHERE id = ?") +
                              (db.Kind() == Dialect::Postgres ? " FOR NO KEY UPDATE" : ""),
                          {s.playerId});
    std::map<std::string, int64_t> stored;
    for (const Row& r : db.Query("SELECT name, value FROM statistics WHERE player_id = ?", {s.playerId}))
      stored[r.Str(0)] = r.Int(1);
    CheckPlausible(db, s, stats, now, stored, clock.empty() ? nullptr : &clock[0]);
    WriteStatistics(db, s.playerId, last, stored, now);
  });
  return int(stats.size());
}

// Writes the values that change, in one statement; refuses a name past the
// player's 64.
void Service::WriteStatistics(Db& db, int64_t playerId, const std::map<std::string, int64_t>& last,
                              const std::map<std::string, int64_t>& stored, int64_t now) {
  size_t names = stored.size();
  std::vector<Value> params;
  for (auto& [name, value] : last) {
    auto it = stored.find(name);
    if (it == stored.end()) ++names;
    else if (it->second == value) continue;
    params.insert(params.end(), {Value(playerId), Value(name), Value(value), Value(now)});
  }
  if (names > size_t(kMaxStatNames)) throw InvalidInput();
  if (params.empty()) return;
  std::string sql = "INSERT INTO statistics (player_id, name, value, updated_at) VALUES (?, ?, ?, ?)";
  for (size_t i = 4; i < params.size(); i += 4) sql += ", (?, ?, ?, ?)";
  sql += " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at";
  db.Exec(sql, params);
}

void Service::CheckPlausible(Db& db, const Session& s, const Stats& stats, int64_t now,
                             const std::map<std::string, int64_t>& stored, const Row* clockRow) {
  bool hasLevel = false, hasMinutes = false;
  int64_t level = 0, minutes = 0;
  for (auto& [name, value] : stats) {
    if (name == "Bolum") hasLevel = true, level = value;
    if (name == "Dakika") hasMinutes = true, minutes = value;
  }
  if (!hasLevel && !hasMinutes) return;
  // Before the first upload: the levels the game plays before it uploads,
  // no minutes (they count from level 3 on).
  int64_t oldLevel = config_.levelsWithoutStatistics, oldMinutes = 0;
  bool haveMinutes = false;
  if (auto it = stored.find("Bolum"); it != stored.end()) oldLevel = std::max(oldLevel, it->second);
  if (auto it = stored.find("Dakika"); it != stored.end()) oldMinutes = it->second, haveMinutes = true;
  int64_t base = clockRow ? clockRow->Int(0) : 0, baseAt = clockRow ? clockRow->Int(1) : 0;
  // A level the operator gave with a save correction comes without minutes.
  if (hasLevel && clockRow && level <= clockRow->Int(2)) hasLevel = false;
  const int64_t newMinutes = hasMinutes ? minutes : oldMinutes;
  const int64_t rate = config_.levelsPerMinute;
  std::string why;
  // Minutes of play since the first upload fit in the time since it (and
  // the minute under way); the first upload brings what was played before.
  if (baseAt > 0 && newMinutes - base > (now - baseAt) / 60000 + 1)
    why = "Dakika " + std::to_string(newMinutes) + ", " + std::to_string(newMinutes - base) + " minutes after " +
          std::to_string(base) + " in " + std::to_string((now - baseAt) / 1000) + " s";
  // The level: no higher than all minutes of play allow, and no faster than
  // the minutes since the last upload allow (the minute under way included).
  // A level up to the one the game lets a player skip ahead to is taken
  // whatever the minutes; beyond it the levels count from there.
  int64_t played = std::max<int64_t>(0, newMinutes - oldMinutes);
  const int64_t skipped = config_.levelsSkippedAhead;
  if (hasLevel && level <= skipped) hasLevel = false;
  if (skipped > oldLevel) oldLevel = skipped;
  if (why.empty() && hasLevel &&
      level > std::max(config_.levelsWithoutStatistics, skipped) + rate * (std::max<int64_t>(0, newMinutes) + 1))
    why = "Bolum " + std::to_string(level) + " with " + std::to_string(newMinutes) + " minutes of play in all";
  if (why.empty() && hasLevel && level - oldLevel > rate * (played + 1))
    why = "Bolum " + std::to_string(oldLevel) + " -> " + std::to_string(level) + " in " + std::to_string(played) +
          " minutes of play (at most " + std::to_string(rate * (played + 1)) + " levels)";
  if (why.empty()) {
    if (hasMinutes && baseAt == 0) {
      // The clock starts at the first upload with minutes (or at the minutes
      // stored before the clock was kept).
      db.Exec("UPDATE players SET play_minutes_base = ?, play_minutes_at = ? WHERE id = ?",
              {haveMinutes ? std::min(oldMinutes, minutes) : minutes, now, s.playerId});
    }
    return;
  }
  Refused("statistics");
  std::cerr << "statistics refused: player " << s.playerId << " " << why << "\n";
  throw InvalidInput();
}

Stats Service::GetStatistics(const Session& s) {
  Stats out;
  store_.Read([&](Db& db) {
    for (const Row& r : db.Query("SELECT name, value FROM statistics WHERE player_id = ?", {s.playerId}))
      out.emplace_back(r.Str(0), r.Int(1));
  });
  // Sorted here, byte by byte: the storages' collations differ.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// Position of (value, achieved, id) on the board: 1 + the entries before it.
int64_t RankOf(Db& db, const std::string& title, const std::string& board, int64_t value,
               int64_t achieved, int64_t id) {
  // Ties go to the earlier achieved_at, then to the lower player id. With scores 50, 40 and 40,
  // the earlier 40 is second and the later one third. This order and the ban filter must match
  // those in Entries, or a rank would disagree with the list.
  return 1 + db.Query(
                   "SELECT COUNT(*) FROM scores s JOIN players p ON p.id = s.player_id "
                   "WHERE s.title = ? AND s.board = ? AND p.banned_at = 0 AND (s.value > ? OR "
                   "(s.value = ? AND (s.achieved_at < ? OR (s.achieved_at = ? AND s.player_id < ?))))",
                   {title, board, value, value, achieved, achieved, id})
                 .at(0)
                 .Int(0);
}

std::vector<BoardEntry> Entries(Db& db, const std::string& title, const std::string& board,
                                int64_t offset, int64_t count) {
  std::vector<BoardEntry> out;
  // Ranks follow from the offset: with offset 7 the first row gets rank 8.
  int64_t rank = offset;
  for (const Row& r : db.Query(
           "SELECT s.player_id, p.display_name, s.value FROM scores s "
           "JOIN players p ON p.id = s.player_id WHERE s.title = ? AND s.board = ? AND p.banned_at = 0 "
           "ORDER BY s.value DESC, s.achieved_at, s.player_id LIMIT ? OFFSET ?",
           {title, board, count, offset}))
    out.push_back(BoardEntry{++rank, r.Int(0), r.Int(2), r.Str(1)});
  return out;
}

}  // namespace

std::pair<int64_t, int64_t> Service::ReportScore(const Session& s, const std::string& title,
                                                 const std::string& board, int64_t value) {
  NeedBoard(title, board);
  if (s.title != title)
    throw ApiError(403, "wrong_title", "Session belongs to another title");
  if (s.banned) throw Banned();
  int64_t now = clock_();
  int64_t limit = -1;
  store_.Write([&](Db& db) {
    // A score the player's own game could not have reached is refused.
    if (board == "levels") {
      Rows r = db.Query("SELECT value FROM statistics WHERE player_id = ? AND name = 'Bolum'", {s.playerId});
      // The game uploads no statistics on its first two levels.
      limit = std::max<int64_t>(config_.levelsWithoutStatistics, r.empty() ? 0 : r[0].Int(0));
    } else {
      limit = board == "coins" ? config_.maxCoins : board == "flowers" ? config_.maxFlowers : INT64_MAX;
    }
    if (value < 0 || value > limit) return;
    db.Exec(
        "INSERT INTO scores (title, board, player_id, value, achieved_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (title, board, player_id) DO UPDATE SET value = excluded.value, "
        "achieved_at = excluded.achieved_at WHERE excluded.value > scores.value",
        {title, board, s.playerId, value, now});
  });
  if (value < 0 || value > limit) {
    Refused("score");
    std::cerr << "score refused: player " << s.playerId << " " << title << "/" << board << " value " << value
              << " (allowed 0 to " << std::max<int64_t>(limit, 0) << ")\n";
    throw InvalidInput();
  }
  int64_t kept = 0, rank = 0;
  store_.Read([&](Db& db) {
    Rows r = db.Query(
        "SELECT value, achieved_at FROM scores WHERE title = ? AND board = ? AND player_id = ?",
        {title, board, s.playerId});
    kept = r.at(0).Int(0);
    rank = RankOf(db, title, board, kept, r[0].Int(1), s.playerId);
  });
  return {kept, rank};
}

std::vector<BoardEntry> Service::Top(const std::string& title, const std::string& board, int count) {
  NeedBoard(title, board);
  if (count < 1 || count > 100) throw InvalidInput();
  std::vector<BoardEntry> out;
  store_.Read([&](Db& db) { out = Entries(db, title, board, 0, count); });
  return out;
}

AroundResult Service::Around(const std::string& title, const std::string& board, int64_t playerId,
                             int radius) {
  NeedBoard(title, board);
  if (radius < 0 || radius > 50) throw InvalidInput();
  AroundResult out;
  bool found = false;
  store_.Read([&](Db& db) {
    Rows r = db.Query(
        "SELECT value, achieved_at FROM scores WHERE title = ? AND board = ? AND player_id = ?",
        {title, board, playerId});
    if (r.empty()) return;
    // A banned player's score is hidden from the lists, so it is answered here like a missing one.
    if (db.Query("SELECT banned_at FROM players WHERE id = ?", {playerId}).at(0).Int(0) > 0) return;
    found = true;
    out.value = r[0].Int(0);
    out.rank = RankOf(db, title, board, out.value, r[0].Int(1), playerId);
    // Rank 10 with radius 2 gives first 8, offset 7 and 5 rows, ranks 8 to 12. Rank 3 with radius
    // 5 is cut off at the top: first 1, offset 0 and 8 rows. At the bottom the query simply
    // returns fewer.
    int64_t first = std::max<int64_t>(1, out.rank - radius);
    out.entries = Entries(db, title, board, first - 1, out.rank + radius - first + 1);
  });
  if (!found) throw NotFound();
  return out;
}

void Service::Housekeeping() {
  int64_t now = clock_();
  store_.Write([&](Db& db) {
    // Uses the same boundary as Authenticate, which wants expires_at > now, so only sessions
    // already refused are deleted.
    db.Exec("DELETE FROM sessions WHERE expires_at <= ?", {now});
    db.Exec("DELETE FROM reset_tokens WHERE expires_at <= ?", {now});
    // A row whose window and lock are both over says nothing any more; the
    // longest window is one hour.
    db.Exec("DELETE FROM throttle WHERE blocked_until <= ? AND window_start <= ?",
            {now, now - 3600 * 1000});
  });
}

}  // namespace lr::srv
