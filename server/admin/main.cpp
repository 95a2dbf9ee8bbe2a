// letterrain-admin: the operator's tool. Works on the server's own storage
// (the same --db text) and on the message pages (--pages DIR).
#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "common/Version.h"
#include "server/Page.h"
#include "server/Store.h"
#include "server/Text.h"

// POSIX leaves this declaration to the program; RunPgTool builds the child's environment from it.
extern char** environ;

namespace {

using namespace lr::srv;

const char* kUsage =
    "Usage: letterrain-admin --db sqlite:PATH|postgresql://... [--pages DIR] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  player (--email E [--title T] | --number QWE-123-456 | --id N)\n"
    "      show a player: account, statistics, board scores\n"
    "  change-code (--id N | --email E --title T | --number QWE-123-456) --code C\n"
    "      set the player's change code (statistic \"Degisim\")\n"
    "  correct --edition ENG|TUR --player QWE-123-456 [--level N] [--coins N] [--gift N]\n"
    "          [--bonus N] [--flowers N]\n"
    "      add (or replace) the player's save correction line on the edition's page; the\n"
    "      service then takes the player's level up to N without the minutes of play\n"
    "  publish --edition ENG|TUR --number N --title TEXT --description TEXT\n"
    "          [--link URL --link-caption TEXT --link-button TEXT] [--min-level N]\n"
    "          [--build N] [--rekno N]\n"
    "      publish a message block (the corrections on the page stay)\n"
    "  page --edition ENG|TUR\n"
    "      show the edition's page as the game reads it\n"
    "  board --title T --board levels|coins|flowers [--count N]\n"
    "      show the top of a leaderboard\n"
    "  scores (--id N | --email E --title T | --number QWE-123-456)\n"
    "      list the player's scores on every board\n"
    "  remove-score (--id N | ...) --board levels|coins|flowers [--reason TEXT]\n"
    "      remove the player's score from a board\n"
    "  ban (--id N | ...) [--reason TEXT]\n"
    "      hide the player from every board and refuse the player's writes (403)\n"
    "  unban (--id N | ...)\n"
    "      lift the ban\n"
    "  audit [--id N] [--count N]\n"
    "      show the latest operator actions (every command that changes something is recorded)\n"
    "  backup FILE\n"
    "      copy the whole storage to FILE while the servers run (SQLite: its online backup;\n"
    "      PostgreSQL: pg_dump in its custom format)\n"
    "  restore FILE\n"
    "      replace the whole storage with a backup (stop the servers first; SQLite: the\n"
    "      backup file is checked first; PostgreSQL: pg_restore --clean in one transaction)\n"
    "  migrate\n"
    "      bring the storage's schema up to date\n"
    "\n"
    "--edition takes ENG, TUR or a title identifier (letterrain, harfyagmuru).\n"
    "--version prints the program's version, --help this text.\n";

// The parsed command line. Option names are kept without their dashes, a repeated option keeps its
// last value, and the FILE of backup and restore is stored under "file".
struct Args {
  std::string command;
  std::map<std::string, std::string> opts;
  bool Has(const std::string& k) const { return opts.count(k) != 0; }
  std::string Get(const std::string& k, const std::string& def = "") const {
    auto it = opts.find(k);
    return it == opts.end() ? def : it->second;
  }
};

// std::exit does not unwind the stack, so destructors of local objects do not run. Code that holds
// something needing an explicit end, such as SqliteCopy with its two connections, closes it before
// calling this.
[[noreturn]] void Fail(const std::string& msg) {
  std::cerr << "letterrain-admin: " << msg << "\n";
  std::exit(1);
}

int64_t Number(const Args& a, const std::string& key, int64_t def, int64_t lo = 0,
               int64_t hi = 2147483647) {
  // The default is returned without the range check. Callers use that to detect a missing option:
  // with a default of -1 and a lower bound of 0, -1 can only mean that nothing was given.
  if (!a.Has(key)) return def;
  std::string s = a.Get(key);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must reach the end of the text, so "12x" and an empty value are refused, as is a
  // number too big for 64 bits.
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
    Fail("--" + key + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
         ", got \"" + s + "\"");
  return v;
}

// Only the presence of the option is required; an empty value passes.
std::string Need(const Args& a, const std::string& key) {
  if (!a.Has(key)) Fail("--" + key + " is required for " + a.command);
  return a.Get(key);
}

std::string Time(int64_t ms) {
  if (ms <= 0) return "never";
  std::time_t t = ms / 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

struct Title {
  std::string id, edition, page;
};

Title FindTitle(Store& store, const std::string& which) {
  Title t;
  store.Read([&](Db& db) {
    // The same text is tried as identifier and as edition, so both spellings work wherever a title
    // is asked for. An empty id after the read means no match.
    Rows r = db.Query("SELECT id, edition, page FROM titles WHERE id = ? OR edition = ?", {which, which});
    if (!r.empty()) t = Title{r[0].Str(0), r[0].Str(1), r[0].Str(2)};
  });
  if (t.id.empty()) Fail("unknown edition or title \"" + which + "\"");
  return t;
}

// Who runs the tool: the real user, by name and number as the system knows
// it. SUDO_USER is only what the environment claims (anyone can set it), so
// it is recorded beside the real user and marked as such.
std::string Actor() {
  uid_t uid = getuid();
  passwd* pw = getpwuid(uid);
  std::string who = (pw ? std::string(pw->pw_name) : "?") + " (uid " + std::to_string(uid) + ")";
  if (const char* su = getenv("SUDO_USER"); su && *su) {
    std::string claimed;
    for (const char* c = su; *c && claimed.size() < 64; ++c)
      claimed += (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) ? '?' : *c;
    who += ", SUDO_USER claims " + claimed;
  }
  return who;
}

// Records an operator action in the audit table, inside the action's own
// transaction where there is one.
void Audit(Db& db, const std::string& action, int64_t playerId, const std::string& detail) {
  // Callers without a player pass 0, which is stored as an empty Value instead of a number;
  // CmdAudit leaves out the player when that column is null.
  db.Exec("INSERT INTO audit (at, actor, action, player_id, detail) VALUES (?, ?, ?, ?, ?)",
          {NowMs(), Actor(), action, playerId > 0 ? Value(playerId) : Value(), detail});
}

// Opens a transaction of its own, unlike Audit, so it is called once the action itself has gone
// through. It must not be used inside another Write; call Audit with the open Db there.
void Log(Store& store, const std::string& action, const std::string& detail, int64_t playerId = 0) {
  store.Write([&](Db& db) { Audit(db, action, playerId, detail); });
}

// Players selected by --id, --email (+ --title) or --number.
std::vector<int64_t> SelectPlayers(Store& store, const Args& a) {
  std::vector<int64_t> ids;
  store.Read([&](Db& db) {
    Rows r;
    if (a.Has("id")) {
      // The bounds are given because Number would otherwise stop at 2147483647, while ids are
      // 64-bit.
      r = db.Query("SELECT id FROM players WHERE id = ?", {Number(a, "id", 0, 1, INT64_MAX)});
    } else if (a.Has("email")) {
      // FindTitle starts a second Read while this one is still open, so the store has to allow two
      // at once.
      if (a.Has("title"))
        r = db.Query("SELECT id FROM players WHERE email = ? AND title = ? ORDER BY id",
                     {NormalEmail(a.Get("email")), FindTitle(store, a.Get("title")).id});
      else
        r = db.Query("SELECT id FROM players WHERE email = ? ORDER BY id", {NormalEmail(a.Get("email"))});
    } else if (a.Has("number")) {
      // The column holds the form without dashes, so the typed number is brought to that form
      // before the comparison.
      std::string key = PlayerNumberKey(a.Get("number"));
      if (key.empty()) Fail("not a player number: \"" + a.Get("number") + "\" (QWE-123-456)");
      r = db.Query("SELECT id FROM players WHERE display_name = ? ORDER BY id", {key});
    } else {
      Fail(a.command + " needs --id, --email or --number");
    }
    for (const Row& row : r) ids.push_back(row.Int(0));
  });
  return ids;
}

// Prints every match, where the commands that change a player insist on exactly one. No match
// gives exit status 3, which scripts can tell from the 1 of a failure.
int CmdPlayer(Store& store, const Args& a) {
  std::vector<int64_t> ids = SelectPlayers(store, a);
  if (ids.empty()) {
    std::cout << "no player found\n";
    return 3;
  }
  store.Read([&](Db& db) {
    for (int64_t id : ids) {
      // The ids come from an earlier Read, so at(0) counts on the player still being there.
      Row p = db.Query("SELECT id, title, email, display_name, contact_email, created_at, last_login_at "
                       "FROM players WHERE id = ?",
                       {id}).at(0);
      std::cout << "player " << p.Int(0) << "\n";
      std::cout << "  title         " << p.Str(1) << "\n";
      std::cout << "  email         " << p.Str(2) << "\n";
      std::string dn = p.Str(3);
      std::cout << "  display name  " << dn;
      // Only a display name that has the shape of a player number gets the dashed form beside it.
      if (!PlayerNumberKey(dn).empty()) std::cout << " (player number " << PlayerNumberWithDashes(dn) << ")";
      std::cout << "\n  contact       " << p.Str(4) << "\n";
      std::cout << "  created       " << Time(p.Int(5)) << "\n";
      std::cout << "  last login    " << Time(p.Int(6)) << "\n";
      Row b = db.Query("SELECT banned_at, ban_reason FROM players WHERE id = ?", {id}).at(0);
      // A banned_at of 0 means not banned; that is the value CmdBan writes when it lifts a ban.
      if (b.Int(0) > 0) std::cout << "  banned        " << Time(b.Int(0)) << " (" << b.Str(1) << ")\n";
      std::cout << "  statistics   ";
      Rows st = db.Query("SELECT name, value FROM statistics WHERE player_id = ? ORDER BY name", {id});
      if (st.empty()) std::cout << " (none)";
      for (const Row& s : st) std::cout << " " << s.Str(0) << "=" << s.Int(1);
      std::cout << "\n  boards       ";
      Rows sc = db.Query("SELECT board, value FROM scores WHERE player_id = ? ORDER BY board", {id});
      if (sc.empty()) std::cout << " (none)";
      for (const Row& s : sc) std::cout << " " << s.Str(0) << "=" << s.Int(1);
      std::cout << "\n";
    }
  });
  return 0;
}

int CmdChangeCode(Store& store, const Args& a) {
  int64_t code = Number(a, "code", -1);
  // Number refuses negative input, so -1 means the option was not given; a code of 0 is accepted.
  if (code < 0) Fail("--code is required (a whole number, e.g. 50321)");
  std::vector<int64_t> ids = SelectPlayers(store, a);
  if (ids.empty()) Fail("no player found");
  if (ids.size() > 1) Fail("more than one player matches; use --id (see: letterrain-admin player ...)");
  store.Write([&](Db& db) {
    // Inserts the statistic or overwrites it, so it does not matter whether the player already has
    // one. The conflict clause depends on (player_id, name) being unique.
    db.Exec(
        "INSERT INTO statistics (player_id, name, value, updated_at) VALUES (?, 'Degisim', ?, ?) "
        "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
        {ids[0], code, NowMs()});
  });
  Log(store, "change-code", "Degisim=" + std::to_string(code), ids[0]);
  std::cout << "player " << ids[0] << ": Degisim = " << code << "\n";
  return 0;
}

// The file name comes from the title's row in the database, not from what was typed for the
// edition. The folder has no default, so a forgotten --pages ends the command.
std::filesystem::path PagePath(const Args& a, const Title& t) {
  std::string dir = a.Get("pages");
  if (dir.empty()) Fail(a.command + " needs --pages DIR (the server's --pages folder)");
  return std::filesystem::path(dir) / (t.page + ".txt");
}

// The page on disk, or a page with an empty message (number 0, never shown).
Page LoadPage(const std::filesystem::path& path) {
  Page p;
  // The text fields hold a dash rather than nothing, so a page that begins with a correction still
  // has something in each field of its message block.
  p.message.title = "-";
  p.message.description = "-";
  p.message.linkCaption = "-";
  p.message.linkButton = "-";
  p.message.link = "-";
  std::ifstream f(path, std::ios::binary);
  if (!f) return p;
  std::ostringstream text;
  text << f.rdbuf();
  std::string error;
  auto parsed = ParsePage(text.str(), error);
  // Stops here instead of starting afresh, because saving over an unreadable page would lose the
  // corrections on it.
  if (!parsed) Fail(path.string() + " is not a page the game reads (" + error + "); fix or remove it first");
  return *parsed;
}

// Whole file or nothing: temporary file, sync, rename.
void SavePage(const std::filesystem::path& path, const Page& page) {
  std::string error;
  // The whole text is made before any file is opened; an empty result means the page cannot be
  // written, and the old file is untouched.
  std::string text = WritePage(page, error);
  if (text.empty()) Fail(error);
  // The temporary file lies in the same folder, because rename can replace a file in one step only
  // within one file system.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      Fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    off += size_t(n);
  }
  // Synced before the rename: otherwise a crash could leave the page's name on a file whose
  // content never reached the disk. close is checked as well, since some file systems report write
  // errors only there.
  if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) Fail("cannot replace " + path.string() + ": " + ec.message());
}

int CmdPublish(Store& store, const Args& a) {
  Title t = FindTitle(store, Need(a, "edition"));
  auto path = PagePath(a, t);
  Page page = LoadPage(path);
  // Taken before the next lines overwrite it: m refers to the message inside page, not to a copy.
  int64_t previous = page.message.number;
  Message& m = page.message;
  m.number = Number(a, "number", -1);
  if (m.number < 0) Fail("--number is required");
  m.title = Need(a, "title");
  m.description = Need(a, "description");
  // Without --link the three link fields fall back to a dash; with it, a caption or button text
  // that was not given becomes "Link".
  m.hasLink = a.Has("link");
  m.link = a.Get("link", "-");
  m.linkCaption = a.Get("link-caption", m.hasLink ? "Link" : "-");
  m.linkButton = a.Get("link-button", m.hasLink ? "Link" : "-");
  m.minLevel = Number(a, "min-level", 30);
  m.build = Number(a, "build", 0);
  m.rekno = Number(a, "rekno", 0);
  // Only the message was replaced, so the corrections LoadPage read go back as they were.
  SavePage(path, page);
  Log(store, "publish", t.page + " message " + std::to_string(m.number));
  std::cout << "published message " << m.number << " on " << path.string() << "\n";
  // This is a note and not an error: the page has already been written. On a new page the previous
  // number is 0, so any number from 1 up passes quietly.
  if (m.number <= previous)
    std::cout << "note: the number is not above the previous one (" << previous
              << "); devices that showed that one will not show this one\n";
  return 0;
}

int CmdCorrect(Store& store, const Args& a) {
  Title t = FindTitle(store, Need(a, "edition"));
  std::string key = PlayerNumberKey(Need(a, "player"));
  if (key.empty()) Fail("not a player number: \"" + a.Get("player") + "\" (QWE-123-456)");
  auto path = PagePath(a, t);
  Page page = LoadPage(path);
  Correction c;
  c.player = PlayerNumberWithDashes(key);
  c.level = Number(a, "level", 0);
  c.coins = Number(a, "coins", 0);
  c.gift = Number(a, "gift", 0);
  c.bonus = Number(a, "bonus", 0);
  c.flowers = Number(a, "flowers", 0);
  if (c.level <= 10 && c.coins <= 0 && c.gift <= 0 && c.flowers <= 0)
    Fail("a correction needs --level above 10, --coins, --gift or --flowers (devices ignore anything else)");
  // Correction numbers only grow, across the whole page and every line ever
  // removed from it: a device handles a number once, and only above the last.
  int64_t highest = 0;
  for (const Correction& old : page.corrections) highest = std::max(highest, old.number);
  store.Write([&](Db& db) {
    db.Exec("INSERT INTO page_counters (page, last_correction) VALUES (?, 0) ON CONFLICT (page) DO NOTHING",
            {t.page});
    int64_t last = db.Query(std::string("SELECT last_correction FROM page_counters WHERE page = ?") +
                                db.ForUpdate(),
                            {t.page}).at(0).Int(0);
    c.number = std::max(last, highest) + 1;
    db.Exec("UPDATE page_counters SET last_correction = ? WHERE page = ?", {c.number, t.page});
  });
  // The level given here reaches the service from the device without the
  // minutes of play it would otherwise need.
  if (c.level > 10)
    store.Write([&](Db& db) {
      db.Exec("UPDATE players SET level_granted = ? WHERE title = ? AND display_name = ? AND level_granted < ?",
              {c.level, t.id, key, c.level});
    });
  std::erase_if(page.corrections, [&](const Correction& o) { return o.player == c.player; });
  page.corrections.push_back(c);
  SavePage(path, page);
  std::string line = std::to_string(c.number) + "*" + std::to_string(c.level) + "*" + std::to_string(c.coins) +
                     "*" + std::to_string(c.gift) + "*" + std::to_string(c.bonus) + "*" + std::to_string(c.flowers);
  Log(store, "correct", t.page + " " + c.player + " " + line);
  std::cout << "correction " << c.player << " " << line << " written to " << path.string() << "\n";
  return 0;
}

int CmdPage(Store& store, const Args& a) {
  Title t = FindTitle(store, Need(a, "edition"));
  auto path = PagePath(a, t);
  std::ifstream f(path, std::ios::binary);
  if (!f) Fail("no page at " + path.string());
  std::ostringstream text;
  text << f.rdbuf();
  // The page is read twice, here for the message fields and by ParsePage below for the
  // corrections. The exit status is 0 only when both the page and its message block are fine,
  // otherwise 3.
  GameView v = ReadAsGame(text.str());
  std::cout << path.string() << ": " << (v.ok ? "readable" : "NOT READ by the game: " + v.error) << "\n";
  if (!v.ok) return 3;
  if (!v.messageOk) std::cout << "message block invalid: " << v.error;
  // Labels for v.fields by position: the order must match that of ReadAsGame, and the count must
  // match the loop's 10.
  static const char* names[] = {"header", "number", "title", "description", "link caption", "link button",
                                "link", "lowest level", "newest build", "rekno"};
  for (int i = 0; i < 10; ++i) std::cout << "  " << names[i] << ": " << v.fields[i] << "\n";
  std::string error;
  if (auto p = ParsePage(text.str(), error)) {
    std::cout << "corrections: " << p->corrections.size() << "\n";
    for (const Correction& c : p->corrections)
      std::cout << "  " << c.player << "  number " << c.number << " level " << c.level << " coins " << c.coins
                << " gift " << c.gift << " bonus " << c.bonus << " flowers " << c.flowers << "\n";
  }
  return v.messageOk ? 0 : 3;
}

int CmdBoard(Store& store, const Args& a) {
  std::string title = FindTitle(store, Need(a, "title")).id, board = Need(a, "board");
  int64_t count = Number(a, "count", 10, 1, 1000);
  bool known = false;
  store.Read([&](Db& db) {
    // An unknown board is told apart from an empty one. The flag carries the answer out of the
    // callback, and the failure is reported after the read has ended.
    known = !db.Query("SELECT 1 FROM boards WHERE title = ? AND name = ?", {title, board}).empty();
    if (!known) return;
    // Equal values are ordered by who got there first and then by id, so the list is the same on
    // every run. The rank is the row's position; ties do not share one.
    Rows r = db.Query(
        "SELECT s.player_id, p.display_name, p.email, s.value FROM scores s JOIN players p ON p.id = s.player_id "
        "WHERE s.title = ? AND s.board = ? ORDER BY s.value DESC, s.achieved_at, s.player_id LIMIT ?",
        {title, board, count});
    std::cout << title << " / " << board << "\n";
    int rank = 0;
    for (const Row& row : r)
      std::cout << "  " << ++rank << ". player " << row.Int(0) << "  " << (row.Str(1).empty() ? "-" : row.Str(1))
                << "  " << row.Str(2) << "  " << row.Int(3) << "\n";
    if (r.empty()) std::cout << "  (empty)\n";
  });
  if (!known) Fail("no board \"" + board + "\" in " + title + " (levels, coins, flowers)");
  return 0;
}

// For commands that must act on a single player. An address without --title can match a player in
// each of several titles, so more than one match ends the command instead of picking the first.
int64_t OnePlayer(Store& store, const Args& a) {
  std::vector<int64_t> ids = SelectPlayers(store, a);
  if (ids.empty()) Fail("no player found");
  if (ids.size() > 1) Fail("more than one player matches; use --id (see: letterrain-admin player ...)");
  return ids[0];
}

int CmdScores(Store& store, const Args& a) {
  int64_t id = OnePlayer(store, a);
  store.Read([&](Db& db) {
    Rows r = db.Query("SELECT title, board, value, achieved_at FROM scores WHERE player_id = ? ORDER BY title, board",
                      {id});
    std::cout << "player " << id << "\n";
    for (const Row& row : r)
      std::cout << "  " << row.Str(0) << " / " << row.Str(1) << "  " << row.Int(2) << "  " << Time(row.Int(3)) << "\n";
    if (r.empty()) std::cout << "  (no scores)\n";
  });
  return 0;
}

int CmdRemoveScore(Store& store, const Args& a) {
  int64_t id = OnePlayer(store, a);
  std::string board = Need(a, "board");
  int64_t removed = 0, value = 0;
  // Looking up the value, deleting the row and recording it form one change, so the audit entry
  // names exactly the value that was removed. Without a score nothing is recorded, and removed
  // stays 0 for the check below.
  store.Write([&](Db& db) {
    Rows r = db.Query("SELECT value FROM scores WHERE player_id = ? AND board = ?", {id, board});
    if (r.empty()) return;
    value = r[0].Int(0);
    removed = db.Exec("DELETE FROM scores WHERE player_id = ? AND board = ?", {id, board});
    Audit(db, "remove-score", id, board + " value " + std::to_string(value) +
                                      (a.Has("reason") ? " reason: " + a.Get("reason") : ""));
  });
  if (!removed) Fail("player " + std::to_string(id) + " has no score on \"" + board + "\"");
  std::cout << "player " << id << ": " << board << " score " << value << " removed\n";
  return 0;
}

int CmdBan(Store& store, const Args& a, bool ban) {
  int64_t id = OnePlayer(store, a);
  std::string reason = a.Get("reason");
  // Checked before the storage is touched. An empty reason is valid, so --reason can be left out.
  if (reason.size() > 500 || !ValidLabel(reason, 500)) Fail("--reason wants up to 500 characters of text");
  bool changed = false;
  store.Write([&](Db& db) {
    int64_t was = db.Query("SELECT banned_at FROM players WHERE id = ?", {id}).at(0).Int(0);
    // Nothing to do when the player is already in the wanted state: a second ban keeps the time
    // and reason of the first and adds no audit entry.
    if ((was > 0) == ban) return;
    // Lifting a ban clears the time and the stored reason; a reason given with unban is kept only
    // in the audit entry.
    db.Exec("UPDATE players SET banned_at = ?, ban_reason = ? WHERE id = ?",
            {ban ? NowMs() : int64_t(0), ban ? reason : std::string(), id});
    Audit(db, ban ? "ban" : "unban", id, reason);
    changed = true;
  });
  std::cout << "player " << id << (changed ? (ban ? ": banned\n" : ": ban lifted\n")
                                           : (ban ? ": already banned\n" : ": not banned\n"));
  return 0;
}

int CmdAudit(Store& store, const Args& a) {
  int64_t count = Number(a, "count", 20, 1, 10000);
  // 0 stands for no filter; it cannot be typed, because Number wants at least 1 here.
  int64_t id = a.Has("id") ? Number(a, "id", 0, 1, INT64_MAX) : 0;
  store.Read([&](Db& db) {
    Rows r = id ? db.Query("SELECT at, actor, action, player_id, detail FROM audit WHERE player_id = ? "
                           "ORDER BY id DESC LIMIT ?",
                           {id, count})
                : db.Query("SELECT at, actor, action, player_id, detail FROM audit ORDER BY id DESC LIMIT ?", {count});
    for (const Row& row : r)
      std::cout << Time(row.Int(0)) << "  " << (row.Str(1).empty() ? "-" : row.Str(1)) << "  " << row.Str(2)
                << (row.IsNull(3) ? "" : "  player " + row.Str(3)) << "  " << row.Str(4) << "\n";
    if (r.empty()) std::cout << "(nothing recorded)\n";
  });
  return 0;
}

// ---- Backup and restore ----

std::string SqlitePath(const std::string& db) {
  std::string path = db.substr(7);
  if (path.rfind("//", 0) == 0) path = path.substr(2);
  return path;
}

// Copies database `from` into `to` with SQLite's online backup: a
// consistent snapshot, also of a database in use (WAL).
void SqliteCopy(const std::string& from, const std::string& to, bool checkSource) {
  sqlite3 *src = nullptr, *dst = nullptr;
  auto fail = [&](const std::string& what) {
    // The message is put together before the connections are closed, because the error text
    // belongs to them. Closing a null handle does nothing, so this works at any point of the copy.
    std::string msg = what + (dst && sqlite3_errcode(dst) ? std::string(": ") + sqlite3_errmsg(dst) : "");
    sqlite3_close(src);
    sqlite3_close(dst);
    Fail(msg);
  };
  if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    fail("cannot open " + from + ": " + sqlite3_errmsg(src));
  sqlite3_busy_timeout(src, 10000);
  if (checkSource) {
    // Only a whole, sound database of this program's schema replaces the storage.
    sqlite3_stmt* st = nullptr;
    std::string check;
    if (sqlite3_prepare_v2(src, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    // quick_check answers with the single word "ok" for a sound file; otherwise its first row
    // describes a problem and goes into the message. An empty check means the query itself failed.
    if (check != "ok") fail(from + " is not a sound SQLite database (" + (check.empty() ? sqlite3_errmsg(src) : check) + ")");
    // Stays -1 when the table does not exist. An empty table gives NULL, which reads as 0, so both
    // cases fall under the test for less than 1.
    int64_t version = -1;
    if (sqlite3_prepare_v2(src, "SELECT MAX(version) FROM schema_migrations", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    int64_t newest = Migrations().empty() ? 0 : Migrations().back().version;
    if (version < 1) fail(from + " is not a letterrain-server storage");
    // An older schema is let through, because CmdRestore opens the storage afterwards and that
    // applies the pending migrations. There is no way back from a newer one.
    if (version > newest)
      fail(from + " has schema version " + std::to_string(version) + ", newer than this program knows (" +
           std::to_string(newest) + ")");
  }
  // The target is opened only after the checks, so a backup that is refused leaves the storage
  // untouched.
  if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    fail("cannot open " + to);
  sqlite3_busy_timeout(dst, 10000);
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  if (!b) fail("cannot start the backup to " + to);
  int rc;
  // Copies 256 pages at a time, which gives other connections a chance between the steps.
  // SQLITE_OK means that pages remain; a busy or locked database is tried again after 50 ms, and
  // any other code ends the loop.
  while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    sqlite3_sleep(rc == SQLITE_OK ? 0 : 50);
  // Has to come before dst is closed, and it leaves a copy error in dst, where fail picks up the
  // text.
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) fail("backup to " + to + " failed");
  // The copy is on disk before the tool says so.
  sqlite3_exec(dst, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(src);
  sqlite3_close(dst);
}

// Runs a PostgreSQL client program (no shell) on the storage's connection.
// A password in the connection text goes to the program in PGPASSWORD, not
// on its command line where other users could read it.
int RunPgTool(const std::string& program, std::vector<std::string> args, const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (!opts) {
    std::string m = err ? err : "bad connection text";
    PQfreemem(err);
    Fail(m);
  }
  std::string conn, password;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    // Settings without a value are left out, so the program applies its own defaults to them.
    if (!o->val || !*o->val) continue;
    if (std::string(o->keyword) == "password") {
      password = o->val;
      continue;
    }
    std::string v;
    for (const char* c = o->val; *c; ++c) {
      // Inside the single quotes of a connection string a quote or backslash needs a backslash
      // before it: o'k becomes o\'k.
      if (*c == '\'' || *c == '\\') v += '\\';
      v += *c;
    }
    conn += std::string(conn.empty() ? "" : " ") + o->keyword + "='" + v + "'";
  }
  PQconninfoFree(opts);
  args.insert(args.begin(), program);
  args.push_back("--dbname=" + conn);
  std::vector<std::string> env;
  // An inherited PGPASSWORD is dropped, so the variable carries the password from the connection
  // text or is not set at all.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "PGPASSWORD=", 11) != 0) env.push_back(*e);
  if (!password.empty()) env.push_back("PGPASSWORD=" + password);
  // These hold pointers into the strings of args and env, so neither vector may change before
  // posix_spawnp has returned. Both lists end with a null pointer, as exec requires.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    Fail("cannot run " + program + " (Debian package postgresql-client)");
  int st = 0;
  // A signal can interrupt the wait; the loop then waits again, so st holds the child's real
  // status.
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Decides between SQLite's own backup and the PostgreSQL programs; text without this prefix goes
// to the latter.
bool IsSqlite(const std::string& db) { return db.rfind("sqlite:", 0) == 0; }

int CmdBackup(const std::string& db, const std::string& file) {
  if (IsSqlite(db)) {
    std::string tmp = file + ".part";
    std::filesystem::remove(tmp);
    try {
      PrepareOwnFile(tmp);
    } catch (const DbError& e) {
      Fail(e.what());
    }
    SqliteCopy(SqlitePath(db), tmp, false);
    std::filesystem::rename(tmp, file);
  } else {
    try {
      PrepareOwnFile(file);  // pg_dump writes into the file as it finds it
    } catch (const DbError& e) {
      Fail(e.what());
    }
    if (RunPgTool("pg_dump", {"--format=custom", "--no-owner", "--file=" + file}, db) != 0)
      Fail("pg_dump failed; nothing was written to " + file);
  }
  std::unique_ptr<Store> store = OpenStore(db, 1);
  Log(*store, "backup", file);
  std::cout << "backup written to " << file << "\n";
  return 0;
}

int CmdRestore(const std::string& db, const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) Fail("no backup file " + file);
  if (IsSqlite(db)) {
    try {
      PrepareOwnFile(SqlitePath(db));
    } catch (const DbError& e) {
      Fail(e.what());
    }
    SqliteCopy(file, SqlitePath(db), true);
  } else {
    // One transaction: a restore that fails leaves the storage as it was.
    if (RunPgTool("pg_restore", {"--clean", "--if-exists", "--no-owner", "--single-transaction", file}, db) != 0)
      Fail("pg_restore failed; the storage is as it was");
  }
  // The restored storage brought up to this program's schema.
  std::unique_ptr<Store> store = OpenStore(db, 1);
  Log(*store, "restore", file);
  std::cout << "restored from " << file << " (schema version " << store->SchemaVersion() << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  std::string db;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--help" || s == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (s == "--version") {
      lr::PrintVersion("letterrain-admin");
      return 0;
    }
    if (s.rfind("--", 0) == 0) {
      if (i + 1 >= argc) Fail(s + " needs a value");
      a.opts[s.substr(2)] = argv[++i];
    } else if (a.command.empty()) {
      a.command = s;
    } else if ((a.command == "backup" || a.command == "restore") && !a.Has("file")) {
      a.opts["file"] = s;
    } else {
      Fail("unexpected argument \"" + s + "\"\n" + kUsage);
    }
  }
  db = a.Get("db");
  if (db.empty() || a.command.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (a.command == "backup" || a.command == "restore") {
      if (!a.Has("file")) Fail(a.command + " needs a FILE");
      return a.command == "backup" ? CmdBackup(db, a.Get("file")) : CmdRestore(db, a.Get("file"));
    }
    std::unique_ptr<Store> store = OpenStore(db, 2);
    if (a.command == "player") return CmdPlayer(*store, a);
    if (a.command == "change-code") return CmdChangeCode(*store, a);
    if (a.command == "publish") return CmdPublish(*store, a);
    if (a.command == "correct") return CmdCorrect(*store, a);
    if (a.command == "page") return CmdPage(*store, a);
    if (a.command == "board") return CmdBoard(*store, a);
    if (a.command == "scores") return CmdScores(*store, a);
    if (a.command == "remove-score") return CmdRemoveScore(*store, a);
    if (a.command == "ban") return CmdBan(*store, a, true);
    if (a.command == "unban") return CmdBan(*store, a, false);
    if (a.command == "audit") return CmdAudit(*store, a);
    if (a.command == "migrate") {
      std::cout << "schema version " << store->SchemaVersion() << "\n";
      return 0;
    }
    std::cerr << "letterrain-admin: unknown command \"" << a.command << "\"\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}
