// `--web DIR`: the static site beside the API, over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "Harness.h"

namespace lr::srv::test {
namespace {

namespace fs = std::filesystem;

// Creates the folders on the way. The stream is a temporary, so the file is flushed and closed
// when the statement ends and is complete before the server can read it.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Unpacks a gzip body, or returns "<bad>" when it is damaged or cut short, which no expected
// content equals.
std::string Gunzip(const std::string& in) {
  z_stream z{};
  // 15 is the largest window; adding 16 makes zlib accept the gzip wrapper only, so a bare zlib
  // stream fails.
  if (inflateInit2(&z, 15 + 16) != Z_OK) return "<bad>";
  std::string out;
  char buf[65536];
  // The cast only satisfies the type of next_in; inflate does not write to its input.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // Takes just the bytes this round produced. A cut-off input ends the loop too: with no
    // progress possible inflate stops returning Z_OK, and the result is not Z_STREAM_END.
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<bad>";
}

class Web : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = dir_.Path() / "site";
    Write(site_ / "index.html", "<!DOCTYPE html><title>Letter Rain</title>");
    Write(site_ / "game.js", std::string(4000, 'j'));
    Write(site_ / "game.js.gz", "precompressed-gz");
    Write(site_ / "game.js.br", "precompressed-br");
    Write(site_ / "game.wasm", std::string("\0asm", 4) + std::string(20000, 'w'));
    Write(site_ / "levels.json", "{\"levels\":[]}");
    Write(site_ / "look.css", "body{}");
    Write(site_ / "icon.png", "\x89PNG");
    Write(site_ / "logo.svg", "<svg/>");
    Write(site_ / "app.webmanifest", "{}");
    Write(site_ / "notes.txt", "notes");
    Write(site_ / "favicon.ico", "ico");
    Write(site_ / "sub/index.html", "sub page");
    Write(site_ / ".hidden", "hidden");
    Write(dir_.Path() / "secret.txt", "SECRET");
    fs::create_directories(dir_.Path() / "outside");
    Write(dir_.Path() / "outside/secret.txt", "SECRET");
    fs::create_symlink(dir_.Path() / "outside", site_ / "out");
    fs::create_symlink(dir_.Path() / "secret.txt", site_ / "secret-link.txt");
    fs::create_symlink(site_ / "notes.txt", site_ / "notes-link.txt");
    // Visible names leading to hidden ones.
    fs::create_symlink(site_ / ".hidden", site_ / "visible.txt");
    Write(site_ / ".private/hidden-too.txt", "hidden");
    fs::create_symlink(site_ / ".private", site_ / "shown");
    fs::create_symlink(site_ / ".private/hidden-too.txt", site_ / "sub/plain.txt");
    ASSERT_TRUE(server_.Start({"--db", "sqlite:" + (dir_ / "db.sqlite"), "--hash-cost", "minimal", "--web",
                               site_.string()},
                              dir_ / "server.log"))
        << server_.Log();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log:\n" << server_.Log() << "---\n";
  }

  // Declared first so that it is destroyed last, after the server whose database and log lie in
  // it.
  TempDir dir_;
  fs::path site_;
  ServerProcess server_;
};

// Pages, JSON, manifests and text must be checked again at each use, while scripts, styles, images
// and wasm may be kept for an hour. A folder path ending in a slash gives its index.html.
TEST_F(Web, ServesFilesWithTheirTypes) {
  struct Case {
    const char* path;
    const char* type;
    const char* cache;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "no-cache"},
      {"/index.html", "text/html; charset=utf-8", "no-cache"},
      {"/sub/", "text/html; charset=utf-8", "no-cache"},
      {"/game.js", "text/javascript; charset=utf-8", "public, max-age=3600"},
      {"/game.wasm", "application/wasm", "public, max-age=3600"},
      {"/levels.json", "application/json", "no-cache"},
      {"/look.css", "text/css; charset=utf-8", "public, max-age=3600"},
      {"/icon.png", "image/png", "public, max-age=3600"},
      {"/logo.svg", "image/svg+xml", "public, max-age=3600"},
      {"/app.webmanifest", "application/manifest+json", "no-cache"},
      {"/notes.txt", "text/plain; charset=utf-8", "no-cache"},
      {"/favicon.ico", "image/x-icon", "public, max-age=3600"},
      {"/notes-link.txt", "text/plain; charset=utf-8", "no-cache"},  // a link that stays inside
  };
  for (const Case& c : cases) {
    Reply r = RawExchange(server_.Port(), "GET", c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.header("Content-Type"), c.type) << c.path;
    EXPECT_EQ(r.header("Cache-Control"), c.cache) << c.path;
    // The request names no accepted encoding, so even game.js, which has compressed siblings, must
    // come as it is.
    EXPECT_EQ(r.header("Content-Encoding"), "") << c.path;
    EXPECT_EQ(r.header("X-Content-Type-Options"), "nosniff") << c.path;
  }
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/").body, "<!DOCTYPE html><title>Letter Rain</title>");
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/sub/").body, "sub page");
  // Without the slash a browser would resolve the page's relative links against the parent folder,
  // hence the redirect.
  Reply folder = RawExchange(server_.Port(), "GET", "/sub");
  EXPECT_EQ(folder.status, 301);
  EXPECT_EQ(folder.header("Location"), "/sub/");
  // HEAD announces the full length, 4 + 20,000 bytes, but sends no body.
  Reply head = RawExchange(server_.Port(), "HEAD", "/game.wasm");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("Content-Length"), "20004");
  EXPECT_EQ(head.body, "");
}

TEST_F(Web, RefusesEverythingOutsideTheFolder) {
  const char* paths[] = {
      "/../secret.txt",          "/%2e%2e/secret.txt",      "/%2E%2E/secret.txt",
      "/sub/%2e%2e/../secret.txt", "/..%2fsecret.txt",      "/%2e%2e%2fsecret.txt",
      "/sub/..%5c..%5csecret.txt", "/..\\secret.txt",        "/%252e%252e/secret.txt",
      "//etc/passwd",            "/out/secret.txt",         "/secret-link.txt",
      "/.hidden",                "/notes.txt%00.html",      "/%",
      "/sub/../../secret.txt",   "/./../secret.txt",        "/missing.html",
      "/visible.txt",            "/shown/hidden-too.txt",   "/sub/plain.txt",
  };
  for (const char* p : paths) {
    Reply r = RawExchange(server_.Port(), "GET", p);
    EXPECT_TRUE(r.status == 404 || r.status == 400) << p << " answered " << r.status;
    EXPECT_EQ(r.body.find("SECRET"), std::string::npos) << p;
    EXPECT_EQ(r.body.find("hidden"), std::string::npos) << p;
  }
}

TEST_F(Web, SendsCompressedFormsTheClientAccepts) {
  // Precompressed siblings, brotli first when both are accepted.
  Reply br = RawExchange(server_.Port(), "GET", "/game.js", "Accept-Encoding: gzip, deflate, br\r\n");
  EXPECT_EQ(br.header("Content-Encoding"), "br");
  EXPECT_EQ(br.body, "precompressed-br");
  EXPECT_EQ(br.header("Vary"), "Accept-Encoding");
  EXPECT_EQ(br.header("Content-Type"), "text/javascript; charset=utf-8");
  Reply gz = RawExchange(server_.Port(), "GET", "/game.js", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
  EXPECT_EQ(gz.body, "precompressed-gz");
  // A weight of 0 means the client does not accept that encoding, so finding the name in the
  // header is not enough to send a sibling.
  Reply refused = RawExchange(server_.Port(), "GET", "/game.js", "Accept-Encoding: gzip;q=0, br;q=0\r\n");
  EXPECT_EQ(refused.header("Content-Encoding"), "");
  EXPECT_EQ(refused.body, std::string(4000, 'j'));
  // Without a sibling, compressed on the fly.
  Reply wasm = RawExchange(server_.Port(), "GET", "/game.wasm", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(wasm.header("Content-Encoding"), "gzip");
  // Shows that the body really is compressed and not merely labelled; the next check unpacks it to
  // the original 20,004 bytes.
  EXPECT_LT(wasm.body.size(), 1000u);
  EXPECT_EQ(Gunzip(wasm.body), std::string("\0asm", 4) + std::string(20000, 'w'));
  EXPECT_EQ(wasm.header("Content-Type"), "application/wasm");
  // PNG is already compressed.
  EXPECT_EQ(RawExchange(server_.Port(), "GET", "/icon.png", "Accept-Encoding: gzip\r\n").header("Content-Encoding"), "");
  // Revalidation.
  Reply again = RawExchange(server_.Port(), "GET", "/game.wasm", "If-None-Match: " + wasm.header("ETag") +
                                                                      "\r\nAccept-Encoding: gzip\r\n");
  // The tag comes from the gzip reply and is sent back with the same Accept-Encoding, so it names
  // the same form of the file.
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "");
}

// With a site configured, /health and the /v1 paths still belong to the API: an unknown /v1 path
// gets the API's JSON error, not a page or a file.
TEST_F(Web, ApiRoutesKeepPriority) {
  Reply health = RawExchange(server_.Port(), "GET", "/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "{\"status\":\"ok\"}");
  Reply unknown = RawExchange(server_.Port(), "GET", "/v1/nothing/here");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_NE(unknown.body.find("\"not_found\""), std::string::npos) << unknown.body;
  Reply reg = RawExchange(server_.Port(), "POST", "/v1/titles/letterrain/register",
                          "Content-Type: application/json\r\n",
                          "{\"email\":\"web@example.com\",\"password\":\"482913\"}");
  EXPECT_EQ(reg.status, 201) << reg.body;
  // The file exists, but a site file is not a target for POST, so the answer is 404.
  Reply post = RawExchange(server_.Port(), "POST", "/index.html", "Content-Type: text/plain\r\n", "x");
  EXPECT_EQ(post.status, 404);
}

// A connection that asks for a large file and never reads it: the server
// sends the file from the open file (or its one shared compressed copy)
// through a small buffer, so 200 such clients add little memory; each is
// closed once it has made no progress for the write deadline (10 s). A
// client that reads gets every byte.
TEST(SlowClients, LargeFilesStreamAndStalledReadersAreClosed) {
  TempDir dir;
  fs::path site = dir.Path() / "site";
  constexpr size_t kSize = 8u << 20;
  std::string data(kSize, '\0'), text;
  std::mt19937 rng(7);
  for (char& c : data) c = char(rng());
  // Text that compresses only a little: its compressed copy is large too.
  const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  text.resize(kSize);
  for (size_t i = 0; i < kSize; ++i) text[i] = i % 80 == 79 ? '\n' : letters[rng() % 62];
  Write(site / "index.html", "<!DOCTYPE html>");
  Write(site / "big.data", data);
  Write(site / "big.js", text);
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--db", "sqlite:" + (dir / "db.sqlite"), "--web", site.string(),
                            "--max-connections-per-address", "0", "--metrics", "127.0.0.1:0"},
                           dir / "server.log"))
      << server.Log();

  Reply whole = RawExchange(server.Port(), "GET", "/big.data");
  ASSERT_EQ(whole.status, 200);
  EXPECT_EQ(whole.header("Content-Length"), std::to_string(kSize));
  EXPECT_TRUE(whole.body == data) << "the streamed file differs (" << whole.body.size() << " bytes)";
  Reply packed = RawExchange(server.Port(), "GET", "/big.js", "Accept-Encoding: gzip\r\n");
  ASSERT_EQ(packed.status, 200);
  EXPECT_EQ(packed.header("Content-Encoding"), "gzip");
  EXPECT_TRUE(Gunzip(packed.body) == text);
  Reply head = RawExchange(server.Port(), "HEAD", "/big.data");
  EXPECT_EQ(head.header("Content-Length"), std::to_string(kSize));
  EXPECT_TRUE(head.body.empty());

  const int64_t before = ResidentBytes(server.Pid());
  constexpr int kClients = 200;
  std::vector<int> fds;
  for (int i = 0; i < kClients; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(server.Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::string req = std::string("GET ") + (i % 2 ? "/big.js" : "/big.data") +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n\r\n";
    ASSERT_EQ(send(fd, req.data(), req.size(), MSG_NOSIGNAL), ssize_t(req.size()));
    fds.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const int64_t grown = ResidentBytes(server.Pid()) - before;
  std::cout << "RSS grew by " << (grown >> 20) << " MiB for " << kClients << " clients\n";
  EXPECT_LT(grown, 48 << 20) << kClients << " clients that read nothing added " << (grown >> 20) << " MiB";
  EXPECT_EQ(RawExchange(server.Port(), "GET", "/health").status, 200);

  // No progress for 10 s: closed.
  const std::string timeouts = "lrs_connection_timeouts_total{phase=\"write\"}";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(16);
  while (MetricValue(server, timeouts) < kClients && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_GE(MetricValue(server, timeouts), kClients);
  EXPECT_LE(MetricValue(server, "lrs_open_connections"), 1);
  for (int fd : fds) close(fd);
  server.Stop();
  EXPECT_EQ(server.ExitStatus(), 0) << server.Log();
}

// The folder is never created, so the start must end with code 2 and a message naming the option,
// not leave a server running that answers 404 for each page.
TEST(WebOption, RefusesAMissingFolder) {
  TempDir dir;
  std::string out;
  EXPECT_EQ(RunProgram({ServerBinary(), "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "db.sqlite"), "--web",
                        dir / "nothing"},
                       &out),
            2);
  EXPECT_NE(out.find("--web wants a folder"), std::string::npos) << out;
}

}  // namespace
}  // namespace lr::srv::test
