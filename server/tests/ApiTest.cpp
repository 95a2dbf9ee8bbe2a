// The HTTP contract of API.md, over real HTTP on 127.0.0.1, against both
// storages.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Fixture.h"
#include "server/Page.h"

namespace lr::srv::test {
namespace {

// Drives a running server through its HTTP calls and the admin tool, and checks status codes, JSON
// fields, mail, log lines and message pages. The ServerTest fixture provides the client, the
// accounts and the admin runs; the suite at the end repeats every test for each storage. Within a
// test the calls build on each other: accounts, statistics and scores made early decide what later
// calls may do. Credentials and StatsBody join JSON bodies as plain text without escaping, which
// lets the refusal tests pass in malformed values.
std::string Credentials(const std::string& email, const std::string& password) {
  return "{\"email\":\"" + email + "\",\"password\":\"" + password + "\"}";
}

// Names are put in quotes but values go in raw, so "120" becomes a JSON number, while a value
// carrying its own quotes becomes a JSON string.
std::string StatsBody(const std::vector<std::pair<std::string, std::string>>& stats) {
  std::string s = "{\"statistics\":[";
  for (size_t i = 0; i < stats.size(); ++i)
    s += (i ? "," : "") + std::string("{\"name\":\"") + stats[i].first + "\",\"value\":" + stats[i].second + "}";
  return s + "]}";
}

using Api = ServerTest;

TEST_P(Api, AccountLifecycle) {
  EXPECT_EQ(api_->Get("/health").status, 200);
  std::string id = Register("Ayse.Yilmaz@Example.COM");
  // Addresses compare without regard to case, and each title has its own accounts.
  std::string token = Login("ayse.yilmaz@example.com");
  ASSERT_EQ(token.size(), 43u);
  Reply me = api_->Get("/v1/me", token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(std::to_string(me.Int("/player_id")), id);
  EXPECT_EQ(me.Str("/email"), "ayse.yilmaz@example.com");
  EXPECT_EQ(me.Str("/title"), "letterrain");
  // The same address under the other title answers 201, not the 409 that a taken address gets
  // within one title.
  EXPECT_EQ(api_->Post("/v1/titles/harfyagmuru/register", Credentials("ayse.yilmaz@example.com", "111111")).status, 201);

  EXPECT_EQ(api_->Put("/v1/me/display-name", "{\"display_name\":\"QWE123456\"}", token).status, 200);
  // The contact address is stored in lower case, like the login address; the mixed case sent here
  // is read back folded below.
  EXPECT_EQ(api_->Put("/v1/me/contact-email", "{\"email\":\"Ayse@Example.org\"}", token).status, 200);
  me = api_->Get("/v1/me", token);
  EXPECT_EQ(me.Str("/display_name"), "QWE123456");
  EXPECT_EQ(me.Str("/contact_email"), "ayse@example.org");
  // A login answer carries the display name, so a client gets it back without asking for /v1/me.
  // This also shows 482913 to be the password that the fixture's Register uses.
  Reply again = api_->Post("/v1/titles/letterrain/login", Credentials("ayse.yilmaz@example.com", "482913"));
  EXPECT_EQ(again.Str("/display_name"), "QWE123456");

  EXPECT_EQ(api_->Post("/v1/session/logout", "", token).status, 204);
  // The token itself is unchanged, so the 401 shows that logging out ends the session on the
  // server.
  EXPECT_EQ(api_->Get("/v1/me", token).status, 401);
}

// One refused call: path is the last part of the URL behind the title, and what only labels a
// failure in the output.
struct ErrorCase {
  const char* what;
  const char* path;
  std::string body;
  int status;
  const char* code;
  const char* message;
};

// The first registration is needed by two rows: "taken" expects 409 and "wrong password" expects
// 401, and both depend on the account being there. A wrong password has the same message as
// malformed input, so a client that must tell them apart has to read the code or the status.
TEST_P(Api, AccountErrorsCarryTheMessagesTheGameMaps) {
  Register("taken@example.com");
  const ErrorCase cases[] = {
      {"short address", "register", Credentials("a@b", "482913"), 400, "invalid_input", "Invalid input"},
      {"no @", "register", Credentials("taken.example.com", "482913"), 400, "invalid_input", "Invalid input"},
      {"undotted domain", "register", Credentials("x@localhost", "482913"), 400, "invalid_input", "Invalid input"},
      {"space", "register", Credentials("x y@example.com", "482913"), 400, "invalid_input", "Invalid input"},
      {"short password", "register", Credentials("new@example.com", "12345"), 400, "invalid_input", "Invalid input"},
      {"no password", "register", "{\"email\":\"new@example.com\"}", 400, "invalid_input", "Invalid input"},
      {"number as password", "register", "{\"email\":\"new@example.com\",\"password\":482913}", 400,
       "invalid_input", "Invalid input"},
      {"taken", "register", Credentials("TAKEN@example.com", "654321"), 409, "email_not_available",
       "Email address not available"},
      {"unknown user", "login", Credentials("nobody@example.com", "482913"), 404, "user_not_found", "User not found"},
      {"wrong password", "login", Credentials("taken@example.com", "000000"), 401, "wrong_password", "Invalid input"},
      {"malformed login", "login", "{\"email\":", 400, "invalid_input", "Invalid input"},
      {"recover unknown", "recover", "{\"email\":\"nobody@example.com\"}", 404, "user_not_found", "User not found"},
      {"recover bad address", "recover", "{\"email\":\"abc\"}", 400, "invalid_input", "Invalid input"},
  };
  for (const ErrorCase& c : cases) {
    Reply r = api_->Post(std::string("/v1/titles/letterrain/") + c.path, c.body);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_EQ(r.Str("/error/code"), c.code) << c.what;
    EXPECT_EQ(r.Str("/error/message"), c.message) << c.what;
  }
  // The credentials are valid here, so the unknown title alone causes the 404.
  Reply r = api_->Post("/v1/titles/nosuchtitle/register", Credentials("new@example.com", "482913"));
  EXPECT_EQ(r.status, 404);
}

TEST_P(Api, StatisticsAndTheOperatorsChangeCode) {
  std::string token = NewPlayer("stats@example.com");
  Reply empty = api_->Get("/v1/me/statistics", token);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.Count("/statistics"), 0u);

  // The game's upload, in its order.
  Reply up = api_->Post("/v1/me/statistics",
                        StatsBody({{"Bolum", "120"}, {"Jeton", "3400"}, {"RastgeleBolum", "7"},
                                   {"BonusBolum", "3"}, {"VersiyonNo", "58"}, {"CicekToplam", "95"},
                                   {"Dakika", "611"}}),
                        token);
  EXPECT_EQ(up.status, 200) << up.body;
  // Counts the entries sent, seven in this upload.
  EXPECT_EQ(up.Int("/updated"), 7);
  // An upload merges into what is stored: Bolum is overwritten and KaymaVar is new, so the seven
  // statistics become eight and the ones not mentioned keep their values.
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "121"}, {"KaymaVar", "-4"}}), token).status, 200);

  Reply got = api_->Get("/v1/me/statistics", token);
  ASSERT_EQ(got.Count("/statistics"), 8u) << got.body;
  EXPECT_EQ(got.Str("/statistics/0/name"), "Bolum");  // sorted by name, byte by byte
  EXPECT_EQ(got.Str("/statistics/1/name"), "BonusBolum");
  // In byte order the eight are Bolum, BonusBolum, CicekToplam, Dakika, Jeton, KaymaVar,
  // RastgeleBolum, VersiyonNo. Bolum leads because 'l' sorts before 'n'.
  EXPECT_EQ(got.Str("/statistics/7/name"), "VersiyonNo");
  std::map<std::string, int64_t> values;
  for (size_t i = 0; i < 8; ++i)
    values[got.Str("/statistics/" + std::to_string(i) + "/name")] = got.Int("/statistics/" + std::to_string(i) + "/value");
  EXPECT_EQ(values["Bolum"], 121);
  EXPECT_EQ(values["KaymaVar"], -4);
  EXPECT_EQ(values["Dakika"], 611);

  std::string out;
  // The operator's code is stored as the statistic Degisim, so the player receives it through the
  // ordinary statistics call, with the session already open.
  ASSERT_EQ(Admin({"change-code", "--email", "stats@example.com", "--title", "letterrain", "--code", "50321"}, &out), 0) << out;
  got = api_->Get("/v1/me/statistics", token);
  // Compares raw text, so it also holds the server to compact JSON with the name before the value.
  EXPECT_NE(got.body.find("{\"name\":\"Degisim\",\"value\":50321}"), std::string::npos) << got.body;
  // The game acknowledges the change code by sending it back as 0.
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Degisim", "0"}}), token).status, 200);
  // A 0 is stored like any other value; the entry stays in the list and is not deleted.
  EXPECT_NE(api_->Get("/v1/me/statistics", token).body.find("{\"name\":\"Degisim\",\"value\":0}"), std::string::npos);
}

TEST_P(Api, ATokenReachesOnlyItsOwnPlayer) {
  std::string a = NewPlayer("a@example.com"), b = NewPlayer("b@example.com");
  std::string other = NewPlayer("c@example.com", "harfyagmuru");
  ASSERT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "120"}, {"Dakika", "100"}}), a).status, 200);
  ASSERT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "5"}}), b).status, 200);
  EXPECT_NE(api_->Get("/v1/me/statistics", a).body.find("\"value\":120"), std::string::npos);
  EXPECT_EQ(api_->Get("/v1/me/statistics", b).body.find("\"value\":120"), std::string::npos);

  for (const std::string& bad : {std::string(), std::string("not-a-token"), a + "x", std::string(43, 'A')}) {
    EXPECT_EQ(api_->Get("/v1/me/statistics", bad).status, 401) << bad;
    EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "999"}}), bad).status, 401) << bad;
    EXPECT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":999}", bad).status, 401);
  }
  // A session of one edition cannot write another edition's boards.
  Reply wrong = api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":999}", other);
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.Str("/error/code"), "wrong_title");
  // There is no path that names another player's statistics.
  EXPECT_EQ(api_->Get("/v1/players/1/statistics", b).status, 404);
  EXPECT_NE(api_->Get("/v1/me/statistics", a).body.find("\"value\":120"), std::string::npos);
}

TEST_P(Api, FiveWrongPasswordsLockTheAccount) {
  Register("locked@example.com");
  Register("bystander@example.com");
  // Tries 111110 to 111114, none of them the right password. The fifth still answers 401; the lock
  // shows on the call after it.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", Credentials("locked@example.com", "11111" + std::to_string(i))).status, 401);
  // The right password is refused as well while the lock holds, so the answer gives no hint that
  // it was right.
  Reply r = api_->Post("/v1/titles/letterrain/login", Credentials("locked@example.com", "482913"));
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.Str("/error/code"), "too_many_attempts");
  EXPECT_GE(std::atoi(r.header("Retry-After").c_str()), 60);
  // The lock holds for this account from this address, not for other
  // accounts, and it survives a restart.
  Login("bystander@example.com");
  RestartServer();
  // The lock can only survive the restart if it is kept outside the server's memory.
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", Credentials("locked@example.com", "482913")).status, 429);
}

TEST_P(Api, OneAddressCannotGuessAcrossAccounts) {
  // Each address is tried once, so no account comes near its own limit of five. Unknown accounts
  // answer 404 but still count against the client address.
  for (int i = 0; i < 30; ++i) {
    Reply r = api_->Post("/v1/titles/letterrain/login", Credentials("user" + std::to_string(i) + "@example.com", "482913"));
    ASSERT_EQ(r.status, 404) << i;
  }
  // Registering still works from the blocked address. The login after it has the right password,
  // so the 429 comes from the address limit alone.
  Register("fresh@example.com");
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", Credentials("fresh@example.com", "482913")).status, 429);
}


TEST_P(Api, RecoveryMailResetsThePassword) {
  // This session is opened before the reset, to see further down that the reset ends it.
  std::string oldToken = NewPlayer("forgot@example.com");
  Reply sent = api_->Post("/v1/titles/letterrain/recover", "{\"email\":\"Forgot@example.com\"}");
  // 202 says the request was accepted, not that the mail is out, which is why the test waits for
  // the file.
  ASSERT_EQ(sent.status, 202) << sent.body;
  std::string mail = WaitForMail(mailDir_);
  ASSERT_FALSE(mail.empty()) << "no recovery mail delivered";
  EXPECT_NE(mail.find("To: forgot@example.com\r\n"), std::string::npos);
  size_t at = mail.find("token=");
  ASSERT_NE(at, std::string::npos) << mail;
  // Skips the six characters of "token=" and takes the 43 of the token, the same length as a
  // session token.
  std::string token = mail.substr(at + 6, 43);
  // Cuts the link from the server address to the end of the token: 6 characters of "token=" and 43
  // of the token make the 49.
  std::string link = mail.substr(mail.find(server_.Url()), mail.find("token=") + 49 - mail.find(server_.Url()));

  // The client wants a path, so the address the link starts with is removed.
  Reply page = api_->Get(link.substr(server_.Url().size()));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("name=\"password2\""), std::string::npos);
  // The form: both fields must agree.
  Reply mismatch = api_->Post("/v1/titles/letterrain/reset", "token=" + token + "&password=newpass1&password2=newpass2",
                              "", "application/x-www-form-urlencoded");
  // A mismatch must not use up the token, since the next call succeeds with the same one.
  EXPECT_EQ(mismatch.status, 400);
  Reply done = api_->Post("/v1/titles/letterrain/reset", "token=" + token + "&password=newpass1&password2=newpass1",
                          "", "application/x-www-form-urlencoded");
  EXPECT_EQ(done.status, 200) << done.body;
  // Every answer of the page keeps it from being framed, sniffed or loading
  // anything from elsewhere.
  for (const Reply* r : {&page, &mismatch, &done}) {
    EXPECT_EQ(r->header("Content-Security-Policy"),
              "default-src 'none'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    EXPECT_EQ(r->header("X-Frame-Options"), "DENY");
    EXPECT_EQ(r->header("X-Content-Type-Options"), "nosniff");
  }

  EXPECT_EQ(api_->Get("/v1/me", oldToken).status, 401) << "old sessions end with the reset";
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/login", Credentials("forgot@example.com", "482913")).status, 401);
  Login("forgot@example.com", "newpass1");
  // The same path also takes JSON, where one password field is enough. A used token answers 410,
  // even with a valid new password.
  Reply reuse = api_->Post("/v1/titles/letterrain/reset", "{\"token\":\"" + token + "\",\"password\":\"again123\"}");
  EXPECT_EQ(reuse.status, 410);

  // Three recovery mails an hour per account.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(api_->Post("/v1/titles/letterrain/recover", "{\"email\":\"forgot@example.com\"}").status, 202);
  // The first mail of this test counts too: one above and two in the loop make three, so the
  // fourth request is refused. The completed reset does not clear the count.
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/recover", "{\"email\":\"forgot@example.com\"}").status, 429);
}

TEST_P(Api, LeaderboardsKeepTheBestAndRankWithNames) {
  std::vector<std::string> tokens;
  for (int i = 0; i < 5; ++i) {
    tokens.push_back(NewPlayer("p" + std::to_string(i) + "@example.com"));
    api_->Put("/v1/me/display-name", "{\"display_name\":\"PLY00000" + std::to_string(i) + "\"}", tokens.back());
    api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "100"}, {"Dakika", "100"}}), tokens.back());
  }
  const int values[] = {40, 90, 70, 90, 10};
  for (int i = 0; i < 5; ++i) {
    Reply r = api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":" + std::to_string(values[i]) + "}", tokens[i]);
    ASSERT_EQ(r.status, 200) << r.body;
  }
  // A lower report keeps the best; a higher one replaces it.
  Reply lower = api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":5}", tokens[1]);
  EXPECT_EQ(lower.Int("/value"), 90);
  EXPECT_EQ(lower.Int("/rank"), 1);
  Reply higher = api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":95}", tokens[4]);
  EXPECT_EQ(higher.Int("/value"), 95);
  EXPECT_EQ(higher.Int("/rank"), 1);

  Reply top = api_->Get("/v1/titles/letterrain/boards/levels/top?count=3");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.Count("/entries"), 3u);
  EXPECT_EQ(top.Str("/entries/0/display_name"), "PLY000004");
  EXPECT_EQ(top.Str("/entries/1/display_name"), "PLY000001");  // reached 90 first
  EXPECT_EQ(top.Str("/entries/2/display_name"), "PLY000003");
  EXPECT_EQ(top.Int("/entries/2/rank"), 3);
  // Boards are separate: nothing on coins, nothing in the other edition.
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/coins/top").Count("/entries"), 0u);
  EXPECT_EQ(api_->Get("/v1/titles/harfyagmuru/boards/levels/top").Count("/entries"), 0u);

  Reply around = api_->Get("/v1/titles/letterrain/boards/levels/around/me?radius=1", tokens[2]);
  ASSERT_EQ(around.status, 200) << around.body;
  EXPECT_EQ(around.Int("/rank"), 4);
  EXPECT_EQ(around.Int("/value"), 70);
  ASSERT_EQ(around.Count("/entries"), 3u);
  EXPECT_EQ(around.Int("/entries/0/rank"), 3);
  EXPECT_EQ(around.Int("/entries/2/value"), 40);
  std::string id = std::to_string(around.Int("/entries/1/player_id"));
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/around/" + id + "?radius=0").Count("/entries"), 1u);

  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/coins/around/me", tokens[2]).status, 404);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/gems/top").status, 404);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/top?count=0").status, 400);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/top?count=101").status, 400);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/top?count=1;DROP").status, 400);
}

TEST_P(Api, HostileAndOversizedInputIsRefusedCleanly) {
  std::string token = NewPlayer("hostile@example.com");
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    std::string body;
    int status;
  };
  // Holds a single quote and semicolons but no double quote or backslash, so it can be placed in
  // the JSON body as it is.
  const std::string sqlName = "Robert'); DROP TABLE players;--";
  // Most rows break one rule in an otherwise well-formed call. 2147483648 is one more than a
  // signed 32-bit integer holds, the bytes ff and fe cannot occur in UTF-8, and the padded body
  // exceeds 17 * 1024 = 17408 bytes and gets 413 instead of 400. The last row must succeed, as its
  // text is an acceptable name.
  const Case cases[] = {
      {"quote in address", "POST", "/v1/titles/letterrain/register", Credentials("x' OR '1'='1@example.com", "482913"), 400},
      {"comment in domain", "POST", "/v1/titles/letterrain/login", Credentials("hostile@example.com'--", "482913"), 400},
      {"SQL in statistic name", "POST", "/v1/me/statistics", StatsBody({{"Bolum; DROP TABLE statistics", "1"}}), 400},
      {"quote in statistic name", "POST", "/v1/me/statistics", StatsBody({{"Bolum'", "1"}}), 400},
      {"value over 32 bits", "POST", "/v1/me/statistics", StatsBody({{"Bolum", "2147483648"}}), 400},
      {"fractional value", "POST", "/v1/me/statistics", StatsBody({{"Bolum", "1.5"}}), 400},
      {"value as text", "POST", "/v1/me/statistics", StatsBody({{"Bolum", "\"12\""}}), 400},
      {"empty list", "POST", "/v1/me/statistics", "{\"statistics\":[]}", 400},
      {"array body", "POST", "/v1/me/statistics", "[1,2,3]", 400},
      {"bad UTF-8", "PUT", "/v1/me/display-name", "{\"display_name\":\"\xff\xfe\"}", 400},
      {"control character", "PUT", "/v1/me/display-name", "{\"display_name\":\"a\\u0007b\"}", 400},
      {"long display name", "PUT", "/v1/me/display-name", "{\"display_name\":\"" + std::string(33, 'x') + "\"}", 400},
      {"long password", "POST", "/v1/titles/letterrain/register", Credentials("long@example.com", std::string(129, '1')), 400},
      {"long address", "POST", "/v1/titles/letterrain/register", Credentials(std::string(250, 'a') + "@example.com", "482913"), 400},
      {"score as text", "POST", "/v1/titles/letterrain/boards/levels/scores", "{\"value\":\"1 OR 1=1\"}", 400},
      {"body over 16 KiB", "POST", "/v1/me/statistics", "{\"statistics\":[],\"pad\":\"" + std::string(17 * 1024, 'x') + "\"}", 413},
      {"SQL display name is only text", "PUT", "/v1/me/display-name", "{\"display_name\":\"" + sqlName + "\"}", 200},
  };
  for (const Case& c : cases) {
    // Only "PUT" is told apart; any other method text is sent as a POST. All rows carry the token,
    // including those whose path does not need one.
    Reply r = std::string(c.method) == "PUT" ? api_->Put(c.path, c.body, token) : api_->Post(c.path, c.body, token);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.substr(0, 200);
    // Each refusal must bring a message in the JSON error object, the 413 included.
    if (c.status >= 400) {
      EXPECT_FALSE(r.Str("/error/message").empty()) << c.what << ": " << r.body.substr(0, 200);
    }
  }
  std::vector<std::pair<std::string, std::string>> many;
  // The names S0 to S32 and their values are well formed, so the number of entries is what gets
  // this list refused.
  for (int i = 0; i < 33; ++i) many.emplace_back("S" + std::to_string(i), "1");
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody(many), token).status, 400);
  // Nothing above touched the storage: the account, its name and its (absent) statistics are intact.
  EXPECT_EQ(api_->Get("/v1/me", token).Str("/display_name"), sqlName);
  // An empty list also shows that no refused upload was stored in part.
  EXPECT_EQ(api_->Get("/v1/me/statistics", token).Count("/statistics"), 0u);
  Login("hostile@example.com");
}

TEST_P(Api, MessagePagesRoundTripThroughTheGamesReadingRules) {
  // The page answers 404 until something is published for its edition.
  EXPECT_EQ(api_->Get("/lr-android").status, 404);
  std::string out;
  ASSERT_EQ(Admin({"publish", "--edition", "ENG", "--number", "13", "--title", "New words", "--description",
                   "Two hundred new levels.\nHave fun!", "--link", "https://example.com/letterrain",
                   "--link-caption", "Rate the game", "--link-button", "Open", "--min-level", "25", "--build",
                   "58", "--rekno", "3"},
                  &out), 0) << out;
  // A player number is accepted with or without dashes; QWE-123-456 here and QWE123456 below mean
  // the same player.
  ASSERT_EQ(Admin({"correct", "--edition", "ENG", "--player", "QWE-123-456", "--gift", "50"}, &out), 0) << out;
  ASSERT_EQ(Admin({"correct", "--edition", "ENG", "--player", "ZZZ-999-111", "--level", "120"}, &out), 0) << out;
  // A second correction for the same player replaces the first, with a higher number.
  ASSERT_EQ(Admin({"correct", "--edition", "ENG", "--player", "QWE123456", "--coins", "900"}, &out), 0) << out;

  Reply page = api_->Get("/lr-android");
  ASSERT_EQ(page.status, 200);
  // rfind with position 0 tests for a prefix, so a charset behind the type is allowed.
  EXPECT_EQ(page.header("Content-Type").rfind("text/plain", 0), 0u);
  GameView v = ReadAsGame(page.body);
  // Stops the test when the page cannot be read, since the checks below index into the fields.
  ASSERT_TRUE(v.ok) << v.error;
  ASSERT_TRUE(v.messageOk) << v.error;
  EXPECT_NE(v.fields[0].find("+++"), std::string::npos);
  EXPECT_EQ(v.fields[1], "13");
  EXPECT_EQ(v.fields[2], "New words");
  // The line break inside the description has to survive the page format.
  EXPECT_EQ(v.fields[3], "Two hundred new levels.\nHave fun!");
  EXPECT_EQ(v.fields[4], "Rate the game");
  EXPECT_EQ(v.fields[5], "Open");
  EXPECT_EQ(v.fields[6], "https://example.com/letterrain");
  EXPECT_EQ(v.fields[7], "25");
  EXPECT_EQ(v.fields[8], "58");
  EXPECT_EQ(v.fields[9], "3");
  auto qwe = CorrectionFor(v, "QWE-123-456");
  ASSERT_TRUE(qwe.has_value());
  // The three corrections are numbered in order, so the one that replaced the first has 3. It
  // holds only the 900 coins; the gift of 50 is gone, so a new correction does not merge with the
  // old one.
  EXPECT_EQ(*qwe, (std::vector<int64_t>{3, 0, 900, 0, 0, 0}));
  auto zzz = CorrectionFor(v, "ZZZ-999-111");
  ASSERT_TRUE(zzz.has_value());
  EXPECT_EQ(*zzz, (std::vector<int64_t>{2, 120, 0, 0, 0, 0}));
  EXPECT_FALSE(CorrectionFor(v, "AAA-000-000").has_value());
  // The first and the last occurrence are at the same place, so the number stands on the page
  // once.
  EXPECT_EQ(page.body.find("QWE-123-456"), page.body.rfind("QWE-123-456")) << "one line per player";

  // The Turkish page is its own file; Turkish text passes unchanged.
  EXPECT_EQ(api_->Get("/hy-android").status, 404);
  ASSERT_EQ(Admin({"publish", "--edition", "TUR", "--number", "4", "--title", "Yeni bölümler", "--description",
                   "Çiçekler ve şekerler geldi"}, &out), 0) << out;
  GameView tr = ReadAsGame(api_->Get("/hy-android").body);
  ASSERT_TRUE(tr.messageOk) << tr.error;
  EXPECT_EQ(tr.fields[2], "Yeni bölümler");
  EXPECT_EQ(tr.fields[0].find("+++"), std::string::npos);
  // Text the page cannot carry is refused, and the page stays as it was.
  EXPECT_NE(Admin({"publish", "--edition", "TUR", "--number", "5", "--title", "a =~= b", "--description", "x"}, &out), 0);
  // The number is still 4, so the refused publish with number 5 did not touch the page.
  EXPECT_EQ(ReadAsGame(api_->Get("/hy-android").body).fields[1], "4");
}

TEST_P(Api, AdminToolFindsPlayersAndShowsBoards) {
  std::string token = NewPlayer("found@example.com");
  api_->Put("/v1/me/display-name", "{\"display_name\":\"QWE123456\"}", token);
  api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "77"}, {"Dakika", "100"}}), token);
  api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":77}", token);
  std::string out;
  ASSERT_EQ(Admin({"player", "--number", "QWE-123-456"}, &out), 0) << out;
  EXPECT_NE(out.find("found@example.com"), std::string::npos) << out;
  EXPECT_NE(out.find("Bolum=77"), std::string::npos) << out;
  ASSERT_EQ(Admin({"player", "--email", "FOUND@example.com"}, &out), 0) << out;
  EXPECT_NE(out.find("player number QWE-123-456"), std::string::npos) << out;
  EXPECT_EQ(Admin({"player", "--email", "missing@example.com"}, &out), 3) << out;
  ASSERT_EQ(Admin({"board", "--title", "ENG", "--board", "levels"}, &out), 0) << out;
  EXPECT_NE(out.find("1. player"), std::string::npos) << out;
  EXPECT_NE(out.find("QWE123456"), std::string::npos) << out;
  EXPECT_NE(Admin({"board", "--title", "ENG", "--board", "gems"}, &out), 0);
  EXPECT_NE(Admin({"change-code", "--number", "QWE-123-456", "--code", "-5"}, &out), 0);
  EXPECT_EQ(Admin({"migrate"}, &out), 0);
  EXPECT_NE(out.find("schema version 3"), std::string::npos) << out;
}

TEST_P(Api, DisplayNamesAreStoredNfcWithoutInvisibleCharacters) {
  std::string token = NewPlayer("named@example.com");
  // The doubled backslash sends a JSON escape. U+0327 is a combining cedilla, which composes with
  // the s before it into the single letter ş, so the answer has four letters where five code
  // points were sent.
  Reply r = api_->Put("/v1/me/display-name", "{\"display_name\":\"Ays\\u0327e\"}", token);
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.Str("/display_name"), "Ayşe");
  EXPECT_EQ(api_->Get("/v1/me", token).Str("/display_name"), "Ayşe");
  // In order: a right-to-left override, a zero-width space, a byte order mark, a private-use
  // character and a control character.
  for (const char* bad : {"\\u202eevil", "a\\u200bb", "\\ufeffAli", "\\ue000", "a\\u0001"}) {
    Reply b = api_->Put("/v1/me/display-name", std::string("{\"display_name\":\"") + bad + "\"}", token);
    EXPECT_EQ(b.status, 400) << bad;
  }
  // The five refused names must have left the stored one as it was.
  EXPECT_EQ(api_->Get("/v1/me", token).Str("/display_name"), "Ayşe");
}

TEST_P(Api, ScoresBeyondWhatThePlayerReachedAreRefused) {
  std::string token = NewPlayer("climber@example.com");
  // Without a level statistic the levels board takes the first two levels
  // (the game uploads nothing before level 3).
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":3}", token).status, 400);
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":2}", token).status, 200);
  ASSERT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "120"}, {"Dakika", "100"}}), token).status, 200);
  struct Case {
    const char* board;
    const char* value;
    int status;
  } cases[] = {
      {"levels", "120", 200},       {"levels", "121", 400},
      {"levels", "-5", 400},        {"levels", "9223372036854775807", 400},
      {"coins", "1999999", 200},    {"coins", "2000000", 400},
      {"coins", "-1", 400},         {"flowers", "89250", 200},
      {"flowers", "89251", 400},    {"flowers", "0", 200},
  };
  for (const Case& c : cases) {
    Reply r = api_->Post(std::string("/v1/titles/letterrain/boards/") + c.board + "/scores",
                         std::string("{\"value\":") + c.value + "}", token);
    EXPECT_EQ(r.status, c.status) << c.board << " " << c.value << ": " << r.body;
    if (c.status == 400) {
      EXPECT_EQ(r.Str("/error/code"), "invalid_input");
    }
  }
  // The refused ones left the kept values alone and were logged.
  Reply top = api_->Get("/v1/titles/letterrain/boards/levels/top");
  EXPECT_EQ(top.Int("/entries/0/value"), 120);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/coins/top").Int("/entries/0/value"), 1999999);
  EXPECT_NE(server_.Log().find("score refused: player"), std::string::npos);
  // Lowering the statistic later does not let a new higher score in.
  api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "50"}, {"Dakika", "100"}}), token);
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":60}", token).status, 400);
}

// The level ("Bolum") rises no faster than levels can be played in the
// play minutes ("Dakika") between two uploads (10 a minute, and 10 for the
// minute under way), from the first upload on; the minutes rise no faster
// than the clock. Refusals change nothing, are logged and counted.
TEST_P(Api, TheLevelStatisticFollowsThePlayMinutes) {
  extraArgs_ = {"--metrics", "127.0.0.1:0"};
  RestartServer();
  std::string token = NewPlayer("climber@example.com");
  struct Upload {
    const char* what;
    std::vector<std::pair<std::string, std::string>> stats;
    int status;
  } uploads[] = {
      {"the largest level at once", {{"Bolum", "2147483647"}}, 400},
      {"with a few minutes", {{"Bolum", "2147483647"}, {"Dakika", "5"}}, 400},
      // The game lets a player who is not new skip ahead to level 50, 100
      // or 200 without playing the levels between.
      {"first upload: skipped ahead to level 200 after a minute of play", {{"Bolum", "200"}, {"Dakika", "1"}}, 200},
      {"30 levels beyond it without a minute", {{"Bolum", "230"}, {"Dakika", "1"}}, 400},
      {"8 more in the minute under way", {{"Bolum", "208"}, {"Dakika", "1"}}, 200},
      {"3 minutes of play in no time", {{"Bolum", "210"}, {"Dakika", "4"}}, 400},
      {"one minute more, 8 levels more", {{"Dakika", "2"}, {"Bolum", "216"}}, 200},
      {"a lower level (another device's record)", {{"Bolum", "3"}}, 200},
      {"the level alone, too far beyond the skip", {{"Bolum", "240"}}, 400},
      {"back to a level the skip reaches", {{"Bolum", "100"}}, 200},
  };
  for (const Upload& u : uploads)
    EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody(u.stats), token).status, u.status) << u.what;
  Reply got = api_->Get("/v1/me/statistics", token);
  EXPECT_EQ(got.body, "{\"statistics\":[{\"name\":\"Bolum\",\"value\":100},{\"name\":\"Dakika\",\"value\":2}]}");
  // The levels board takes no more than the stored level.
  EXPECT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":216}", token).status, 400);
  EXPECT_EQ(MetricValue(server_, "lrs_implausible_refused_total{what=\"statistics\"}"), 5);
  EXPECT_EQ(MetricValue(server_, "lrs_implausible_refused_total{what=\"score\"}"), 1);
  EXPECT_NE(server_.Log().find("statistics refused: player"), std::string::npos);

  // A level the operator gives with a save correction comes up from the
  // device without the minutes it would take to play.
  ASSERT_EQ(api_->Put("/v1/me/display-name", "{\"display_name\":\"QWE123456\"}", token).status, 200);
  std::string out;
  ASSERT_EQ(Admin({"correct", "--edition", "ENG", "--player", "QWE-123-456", "--level", "300"}, &out), 0) << out;
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "300"}, {"Dakika", "2"}}), token).status, 200);
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "330"}}), token).status, 400);
}

TEST_P(Api, OperatorBansRemovesScoresAndEveryActionIsAudited) {
  std::vector<std::string> tokens;
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    std::string email = "mod" + std::to_string(i) + "@example.com";
    ids.push_back(Register(email));
    tokens.push_back(Login(email));
    api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "100"}, {"Dakika", "100"}}), tokens[i]);
    ASSERT_EQ(api_->Post("/v1/titles/letterrain/boards/levels/scores", "{\"value\":" + std::to_string(90 - i * 10) + "}",
                         tokens[i]).status, 200);
    api_->Post("/v1/titles/letterrain/boards/coins/scores", "{\"value\":500}", tokens[i]);
  }
  std::string out;
  ASSERT_EQ(Admin({"scores", "--id", ids[0]}, &out), 0) << out;
  EXPECT_NE(out.find("letterrain / levels  90"), std::string::npos) << out;
  EXPECT_NE(out.find("letterrain / coins  500"), std::string::npos) << out;

  // Banned: gone from every board, the others move up, writes refused.
  ASSERT_EQ(Admin({"ban", "--id", ids[0], "--reason", "posted impossible scores"}, &out), 0) << out;
  Reply top = api_->Get("/v1/titles/letterrain/boards/levels/top");
  ASSERT_EQ(top.Count("/entries"), 2u) << top.body;
  EXPECT_EQ(std::to_string(top.Int("/entries/0/player_id")), ids[1]);
  EXPECT_EQ(top.Int("/entries/0/rank"), 1);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/coins/top").Count("/entries"), 2u);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/around/" + ids[0]).status, 404);
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/around/me", tokens[1]).Int("/rank"), 1);
  const std::pair<const char*, std::string> writes[] = {
      {"/v1/titles/letterrain/boards/levels/scores", "{\"value\":95}"},
      {"/v1/me/statistics", StatsBody({{"Bolum", "101"}, {"Dakika", "100"}})},
  };
  for (auto& [path, body] : writes) {
    Reply r = api_->Post(path, body, tokens[0]);
    EXPECT_EQ(r.status, 403) << path;
    EXPECT_EQ(r.Str("/error/code"), "banned") << path;
    EXPECT_EQ(r.Str("/error/message"), "Account suspended") << path;
  }
  EXPECT_EQ(api_->Put("/v1/me/display-name", "{\"display_name\":\"X\"}", tokens[0]).status, 403);
  EXPECT_EQ(api_->Get("/v1/me/statistics", tokens[0]).status, 200);  // reading stays
  ASSERT_EQ(Admin({"player", "--id", ids[0]}, &out), 0);
  EXPECT_NE(out.find("banned"), std::string::npos) << out;

  // Lifted: back on the boards with the kept score.
  ASSERT_EQ(Admin({"unban", "--id", ids[0]}, &out), 0) << out;
  EXPECT_EQ(std::to_string(api_->Get("/v1/titles/letterrain/boards/levels/top").Int("/entries/0/player_id")), ids[0]);
  EXPECT_EQ(api_->Post("/v1/me/statistics", StatsBody({{"Bolum", "101"}, {"Dakika", "100"}}), tokens[0]).status, 200);

  // A removed score leaves the board.
  ASSERT_EQ(Admin({"remove-score", "--id", ids[1], "--board", "levels"}, &out), 0) << out;
  EXPECT_EQ(api_->Get("/v1/titles/letterrain/boards/levels/top").Count("/entries"), 2u);
  EXPECT_NE(Admin({"remove-score", "--id", ids[1], "--board", "levels"}, &out), 0);

  // Each action is in the audit table with its time and operator.
  ASSERT_EQ(Admin({"audit"}, &out), 0) << out;
  for (const char* action : {"  ban  player " , "  unban  player ", "  remove-score  player "})
    EXPECT_NE(out.find(action), std::string::npos) << action << "\n" << out;
  EXPECT_NE(out.find("posted impossible scores"), std::string::npos) << out;
  EXPECT_NE(out.find(" UTC  "), std::string::npos) << out;
  ASSERT_EQ(Admin({"audit", "--id", ids[1]}, &out), 0);
  EXPECT_NE(out.find("remove-score"), std::string::npos) << out;
  EXPECT_EQ(out.find("unban"), std::string::npos) << out;
}

// Runs every test above once with each storage; StorageName supplies the suffix that tells the
// runs apart in the output.
INSTANTIATE_TEST_SUITE_P(Storage, Api, ::testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace lr::srv::test
