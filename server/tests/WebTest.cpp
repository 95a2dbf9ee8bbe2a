// `--web DIR`: the static site beside the API, over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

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
  // Builds the site before the server starts, with bait around it: files holding SECRET lie beside
  // the site folder, and two links inside lead out to them.
  void SetUp() override {
    site_ = dir_.Path() / "site";
    Write(site_ / "index.html", "<!DOCTYPE html><title>Letter Rain</title>");
    Write(site_ / "game.js", std::string(4000, 'j'));
    // Not real compressed data but markers, so a test can tell from the body which file was sent.
    Write(site_ / "game.js.gz", "precompressed-gz");
    Write(site_ / "game.js.br", "precompressed-br");
    // The length 4 is needed because the text begins with a NUL. The file has 20,004 bytes, the
    // length the HEAD test expects, and repeats enough to compress well.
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
    // The counterpart to the two links above: its target is inside the site, so it has to be
    // served.
    fs::create_symlink(site_ / "notes.txt", site_ / "notes-link.txt");
    ASSERT_TRUE(server_.Start({"--db", "sqlite:" + (dir_ / "db.sqlite"), "--hash-cost", "minimal", "--web",
                               site_.string()},
                              dir_ / "server.log"))
        << server_.Log();
  }
  void TearDown() override {
    // Prints the log only after a failure, which includes a server that did not start in SetUp.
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

// The paths try to leave the folder by plain dots, dots and slashes encoded once or twice,
// backslashes, a second leading slash and links. The rest are a hidden file, a NUL in the name, a
// broken escape and a file that does not exist.
TEST_F(Web, RefusesEverythingOutsideTheFolder) {
  const char* paths[] = {
      "/../secret.txt",          "/%2e%2e/secret.txt",      "/%2E%2E/secret.txt",
      "/sub/%2e%2e/../secret.txt", "/..%2fsecret.txt",      "/%2e%2e%2fsecret.txt",
      "/sub/..%5c..%5csecret.txt", "/..\\secret.txt",        "/%252e%252e/secret.txt",
      "//etc/passwd",            "/out/secret.txt",         "/secret-link.txt",
      "/.hidden",                "/notes.txt%00.html",      "/%",
      "/sub/../../secret.txt",   "/./../secret.txt",        "/missing.html",
  };
  for (const char* p : paths) {
    Reply r = RawExchange(server_.Port(), "GET", p);
    // Either status will do, since a malformed path may be turned down before a file is looked
    // for. What counts is that neither marker shows up in the body.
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
