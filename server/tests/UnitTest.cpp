// Parts that need no running server: address checks, the page format, the
// rate limits and expiries on a clock the test moves, and migrations.
#include <gtest/gtest.h>

#include "Harness.h"
#include "server/Crypto.h"
#include "server/Mailer.h"
#include "server/Page.h"
#include "server/Service.h"
#include "server/Store.h"
#include "server/Text.h"
#include "common/JsonText.h"

namespace lr::srv::test {
namespace {

// Besides malformed names and domains, the table holds line breaks: an address with CR LF inside
// could add a header to a mail, so it must be refused even when the rest looks right.
TEST(Email, AcceptsAddressesAndRefusesTheRest) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"ayse@example.com", true},        {"a.b+tag@mail.example.co.uk", true},
      {"o'brien@example.ie", true},      {"UPPER@EXAMPLE.COM", true},
      {"a@b.co", true},                  {"", false},
      {"a@b", false},                    {"@example.com", false},
      {"ayse@", false},                  {"ayse example@x.com", false},
      {"ayse@@example.com", false}, {".ayse@example.com", false},
      {"ay..se@example.com", false},     {"ayse@-example.com", false},
      {"ayse@example..com", false},      {"ayse@127.0.0.1", false},
      {"ayse@example.c", false},         {"ayse@exa_mple.com", false},
      {"a\r\nBcc: x@y.com@example.com", false},
      {"ayse@example.com\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidEmail(c.address), c.ok) << c.address;
  // One character over the 64 that mail standards allow before the '@'.
  std::string longLocal(65, 'a');
  EXPECT_FALSE(ValidEmail(longLocal + "@example.com"));
  // Both sides of the '@' are lowered, so spellings that differ in case meet in one address.
  EXPECT_EQ(NormalEmail("Ayse@Example.COM"), "ayse@example.com");
}

// The key is three capital letters and six digits without dashes. Input of another shape gives an
// empty string, not an exception, so callers have to test for it.
TEST(PlayerNumber, BothFormsMeetInOneKey) {
  EXPECT_EQ(PlayerNumberKey("QWE-123-456"), "QWE123456");
  EXPECT_EQ(PlayerNumberKey("qwe123456"), "QWE123456");
  EXPECT_EQ(PlayerNumberKey("QWE-12A-456"), "");
  EXPECT_EQ(PlayerNumberKey("QWE-123-4567"), "");
  EXPECT_EQ(PlayerNumberWithDashes("QWE123456"), "QWE-123-456");
}

// IPv4 keeps its own key and an IPv4 address mapped into IPv6 gets that same key. Other IPv6
// addresses keep only their first four groups, each padded to four digits: 2001:db8:1:2:aaaa::1
// becomes 2001:0db8:0001:0002::/64.
TEST(ClientAddress, IPv6CountsByItsNetwork) {
  EXPECT_EQ(AddressKey("203.0.113.9"), "203.0.113.9");
  EXPECT_EQ(AddressKey("::ffff:203.0.113.9"), "203.0.113.9");
  EXPECT_EQ(AddressKey("2001:db8:1:2:aaaa::1"), "2001:0db8:0001:0002::/64");
  // These differ only in the last four groups and share a key; the next pair differs in the fourth
  // group and must not.
  EXPECT_EQ(AddressKey("2001:db8:1:2:bbbb:cccc:dddd:eeee"), AddressKey("2001:db8:1:2::9"));
  EXPECT_NE(AddressKey("2001:db8:1:3::1"), AddressKey("2001:db8:1:2::1"));
}

// The server and the game write JSON strings with the same code.
TEST(JsonText, ControlCharactersQuotesAndUtf8) {
  // The fields are std::string because one text has a NUL in the middle; with its length of 5
  // given, the '!' after the NUL is kept.
  struct Case {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {"\b\f", "\"\\b\\f\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0!", 5), "\"nul\\u0000!\""},
      {"ğaç", "\"ğaç\""},  // UTF-8 kept as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonQuote(c.text), c.json) << c.text;
    EXPECT_EQ(json::Quoted(c.text), c.json) << c.text;
  }
}

// A valid page that tests copy and then spoil in one place. The numbers that differ from their
// neighbours, such as the gift of 50 and the rekno of 2, show when a reader mixes up fields.
Page SamplePage() {
  Page p;
  p.message = Message{true, 12, "Title", "Line one\nLine two", "Caption", "Button", "https://example.com", 30, 58, 2};
  p.corrections.push_back(Correction{"QWE-123-456", 5, 0, 0, 50, 0, 0});
  return p;
}

// Sends one page through both readers: ReadAsGame, which yields text fields and numbers, and
// ParsePage, which yields a Page again. WritePage reports failure by an empty string and puts the
// reason in error.
TEST(PageFormat, WrittenPagesReadBackAsTheGameReadsThem) {
  std::string error;
  std::string text = WritePage(SamplePage(), error);
  ASSERT_FALSE(text.empty()) << error;
  GameView v = ReadAsGame(text);
  ASSERT_TRUE(v.ok && v.messageOk) << v.error;
  EXPECT_EQ(v.fields[3], "Line one\nLine two");
  EXPECT_EQ(CorrectionFor(v, "QWE-123-456"), (std::vector<int64_t>{5, 0, 0, 50, 0, 0}));
  auto parsed = ParsePage(text, error);
  ASSERT_TRUE(parsed.has_value()) << error;
  EXPECT_EQ(parsed->message.rekno, 2);
  EXPECT_EQ(parsed->corrections.at(0).gift, 50);
  // Without corrections the content still carries the '*' the game looks for.
  Page bare = SamplePage();
  bare.corrections.clear();
  EXPECT_TRUE(ReadAsGame(WritePage(bare, error)).messageOk);
}

// Adds spaces until the text has the wanted number of UTF-16 units, not bytes. A body that is
// already longer comes back unchanged.
std::string Padded(const std::string& body, size_t length) {
  std::string text = body;
  while (Utf16Length(text) < length) text += ' ';
  return text;
}

TEST(PageFormat, TheGamesChecksHoldAtTheirEdges) {
  const std::string block =
      "\n--- Link *\n==13\n==Title\n==Text\n==Cap\n==Btn\n==Link\n==30\n==0\n==0\n==0\n==0\n==0\n==0\n";
  // The whole frame: start mark, message block, the =~= divider, a player number with its
  // correction on the next line, end mark.
  const std::string inner = "#BASLANGIC#" + block + "=~=\nQWE-123-456\n6*120*0*0*0*0\n#BiTiS#";
  // The length must exceed 1000, so the same content fails at 1000 and passes at 1001. The other
  // cases are padded to 1001 to keep length from being the cause of a refusal.
  EXPECT_FALSE(ReadAsGame(Padded(inner, 1000)).ok) << "1000 characters are too few";
  GameView v = ReadAsGame(Padded(inner, 1001));
  ASSERT_TRUE(v.ok && v.messageOk) << v.error;
  EXPECT_EQ(CorrectionFor(v, "QWE-123-456"), (std::vector<int64_t>{6, 120, 0, 0, 0, 0}));
  // Turkish letters count as one character each, as they do on a device.
  EXPECT_TRUE(ReadAsGame(Padded(inner + "ççç", 1001)).ok);

  // Markup the editor leaves is removed, entities become letters.
  std::string marked = inner;
  // The tag sits inside the word to show that it goes without leaving a space: the entity turns
  // into ç and the title reads "Baçlik".
  marked.replace(marked.find("Title"), 5, "Ba&ccedil;<br class=\"wixui-rich-text__text\">lik");
  GameView m = ReadAsGame(Padded(marked, 1001));
  ASSERT_TRUE(m.messageOk) << m.error;
  EXPECT_EQ(m.fields[2], "Baçlik");

  struct Bad {
    const char* what;
    std::string text;
    const char* error;
  } bad[] = {
      {"nine fields", "#BASLANGIC#\n--- Link *\n==13\n==Title\n==Text\n==Cap\n==Btn\n==Link\n==30\n=~=\n*\n#BiTiS#",
       "* MVC Error\n"},
      {"number not an integer", "#BASLANGIC#" + block.substr(0, 12) + "x" + block.substr(12) + "=~=\n#BiTiS#",
       "* MVC Error\n"},
      {"no Link", "#BASLANGIC#\n--- *** *\n==13\n==Title\n==Text\n==Cap\n==Btn\n==Addr\n==30\n==0\n==0\n=~=\n#BiTiS#",
       "* MVC Read Error\n"},
  };
  // Two flags are at work: ok says the frame of the page was accepted, messageOk that the block
  // inside it was read. A bad block leaves ok true and sets the error text.
  for (const Bad& b : bad) {
    GameView g = ReadAsGame(Padded(b.text, 1001));
    EXPECT_TRUE(g.ok) << b.what;
    EXPECT_FALSE(g.messageOk) << b.what;
    EXPECT_EQ(g.error, b.error) << b.what;
    EXPECT_EQ(g.fields[2], "BAŞLIK") << "defaults stay when the block is bad: " << b.what;
  }
  // Each star is swapped for another character, not removed, so the length stays the same.
  std::string noStar = inner;
  for (char& c : noStar)
    if (c == '*') c = '+';
  EXPECT_FALSE(ReadAsGame(Padded(noStar, 1001)).ok) << "content without '*' is ignored";
  // Cuts the 7 characters of the end mark off the tail and puts them in front, so both marks are
  // present but in the wrong order.
  EXPECT_FALSE(ReadAsGame(Padded("#BiTiS#" + inner.substr(0, inner.size() - 7), 1001)).ok) << "end before start";
  // A correction line of 8 characters or fewer is not one.
  GameView shortLine = ReadAsGame(Padded("#BASLANGIC#" + block + "=~=\nQWE-123-456\n1*2*3*4*\n#BiTiS#", 1001));
  EXPECT_FALSE(CorrectionFor(shortLine, "QWE-123-456").has_value());
}

// Each title would damage the page or come back changed: =~= and a line starting with == are
// dividers, the marks frame the content, an entity turns into a letter and a tag vanishes. The
// writer refuses them instead of escaping them. A tab and an empty title are refused too.
TEST(PageFormat, WriterRefusesTextThatWouldNotReadBack) {
  const char* hostile[] = {"a =~= b", "x\n==y", "#BiTiS#", "#BASLANGIC#", "&ouml;", "<br>", "tab\there", ""};
  for (const char* text : hostile) {
    Page p = SamplePage();
    p.message.title = text;
    std::string error;
    EXPECT_TRUE(WritePage(p, error).empty()) << "title \"" << text << "\"";
    EXPECT_FALSE(error.empty());
  }
  Page p = SamplePage();
  // The player number of a correction is checked by the writer as well, not only the message
  // texts.
  p.corrections[0].player = "not-a-number";
  std::string error;
  EXPECT_TRUE(WritePage(p, error).empty());
}

// Quotes group words and are dropped. Shell signs such as $( and ; have no meaning and stay in the
// words as plain text.
TEST(MailCommand, SplitsWordsWithoutAShell) {
  EXPECT_EQ(SplitCommand("/usr/sbin/sendmail -t -i"), (std::vector<std::string>{"/usr/sbin/sendmail", "-t", "-i"}));
  EXPECT_EQ(SplitCommand("prog \"two words\" $(rm -rf /) ;x"),
            (std::vector<std::string>{"prog", "two words", "$(rm", "-rf", "/)", ";x"}));
}

// A service over a SQLite file with a clock the test moves.
class ClockedService : public ::testing::Test {
 protected:
  // CryptoInit comes first because registering hashes a password. The service gets a reference to
  // the store and a clock that reads now_ at each call, so a test moves time by adding to now_.
  void SetUp() override {
    ASSERT_TRUE(CryptoInit());
    store_ = OpenStore("sqlite:" + (dir_ / "unit.sqlite"), 4);
    ServiceConfig cfg;
    cfg.hashCost = HashCost::Minimal;
    service_ = std::make_unique<Service>(*store_, cfg, [this] { return now_; });
    service_->Register("letterrain", "clock@example.com", "482913", "10.0.0.1");
  }
  // Turns the outcome into an HTTP status so that tests can compare numbers. Only ApiError is
  // caught; another exception fails the test.
  int LoginStatus(const std::string& password, const std::string& address = "10.0.0.1") {
    try {
      service_->Login("letterrain", "clock@example.com", password, address);
      return 200;
    } catch (const ApiError& e) {
      return e.Status();
    }
  }

  TempDir dir_;
  // Milliseconds, starting from a fixed moment so that runs do not depend on the real time.
  int64_t now_ = 1'700'000'000'000;
  // Declared between the folder and the service on purpose of order: members are destroyed in
  // reverse, so the service goes before the store it refers to, and the store before the folder
  // with its file.
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
};

// Five wrong passwords lock the login, and then even the right one gets 429. The steps add up to
// 14 min + 61 s = 901 s, one second past a quarter of an hour. The refused try at 14 minutes does
// not prolong the lock.
TEST_F(ClockedService, LockLiftsAfterItsTime) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LoginStatus("000000"), 401);
  EXPECT_EQ(LoginStatus("482913"), 429);
  now_ += 14 * 60 * 1000;
  EXPECT_EQ(LoginStatus("482913"), 429) << "still locked after 14 minutes";
  now_ += 61 * 1000;
  EXPECT_EQ(LoginStatus("482913"), 200);
  // A success clears the count: five more wrong ones are allowed again.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LoginStatus("000000"), 401);
  EXPECT_EQ(LoginStatus("482913"), 429);
}

TEST_F(ClockedService, SessionsAndResetLinksExpire) {
  LoginResult r = service_->Login("letterrain", "clock@example.com", "482913", "10.0.0.1");
  EXPECT_EQ(service_->Authenticate(r.token).title, "letterrain");
  // Stops one millisecond short of 30 days. The LL is needed: 2,592,000,000 does not fit a 32-bit
  // int. Since the session ends a millisecond later, using it here does not extend it.
  now_ += 30LL * 24 * 3600 * 1000 - 1;
  EXPECT_NO_THROW(service_->Authenticate(r.token));
  now_ += 1;
  EXPECT_THROW(service_->Authenticate(r.token), ApiError);
  service_->Housekeeping();
  // Starts at -1 so that a query that never ran cannot pass for an empty table.
  int64_t sessions = -1;
  store_->Read([&](Db& db) { sessions = db.Query("SELECT COUNT(*) FROM sessions").at(0).Int(0); });
  EXPECT_EQ(sessions, 0) << "expired sessions are removed";

  // The token of a reset link is only in the message; the storage keeps its hash.
  service_->Recover("letterrain", "clock@example.com", "10.0.0.1");
  std::string body, hash;
  store_->Read([&](Db& db) {
    body = db.Query("SELECT body FROM outbox").at(0).Str(0);
    hash = db.Query("SELECT token_hash FROM reset_tokens").at(0).Str(0);
  });
  // Skips the 6 characters of "token=" and takes the 43 of the token; one character more or less
  // would give another hash.
  std::string token = body.substr(body.find("token=") + 6, 43);
  EXPECT_EQ(TokenHash(token), hash);
  // Exactly one hour: the link is already dead at that moment, and 410 is the answer for it.
  now_ += 3600 * 1000;
  try {
    service_->ResetPassword("letterrain", token, "newpass1", "10.0.0.1");
    ADD_FAILURE() << "an hour-old link still worked";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.Status(), 410);
  }
}

// The first store is a temporary that closes at the end of its statement, so the second open finds
// a file already migrated.
TEST(Migrations, ApplyOnceAndRefuseANewerSchema) {
  TempDir dir;
  std::string dbUrl = "sqlite:" + (dir / "m.sqlite");
  EXPECT_EQ(OpenStore(dbUrl, 2)->SchemaVersion(), Migrations().back().version);
  auto store = OpenStore(dbUrl, 2);  // a second start changes nothing
  EXPECT_EQ(store->SchemaVersion(), Migrations().back().version);
  // Plays the part of a later program: version 999 is above the last known migration, so the next
  // open must refuse the file.
  store->Write([](Db& db) { db.Exec("INSERT INTO schema_migrations VALUES (999, 'future', 0)"); });
  store.reset();
  try {
    OpenStore(dbUrl, 2);
    ADD_FAILURE() << "a newer schema was accepted";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
  // An unknown kind of database URL raises the same error type.
  EXPECT_THROW(OpenStore("mysql://x", 1), DbError);
}

TEST(Passwords, HashesAreArgon2idAndSalted) {
  ASSERT_TRUE(CryptoInit());
  // The same password twice: the random salt makes the strings differ, yet the check works because
  // the salt is stored inside the hash string.
  std::string a = HashPassword("482913", HashCost::Minimal), b = HashPassword("482913", HashCost::Minimal);
  EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(VerifyPassword(a, "482913"));
  EXPECT_FALSE(VerifyPassword(a, "482914"));
  EXPECT_EQ(a.find("482913"), std::string::npos);
}

}  // namespace
}  // namespace lr::srv::test
