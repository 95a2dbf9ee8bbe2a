#include "server/Static.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace lr::srv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kGzCacheBudget = 64u << 20;
constexpr size_t kMinCompress = 256;
// Files above this are sent from the open file, piece by piece.
constexpr uint64_t kStreamFrom = 64u << 10;
// Larger files are not compressed on the fly (their compressed copy would
// not fit the cache): sent as they are.
constexpr uint64_t kMaxOnTheFly = 16u << 20;

class FileBody : public StreamBody {
 public:
  FileBody(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileBody() override { close(fd_); }
  uint64_t Size() const override { return size_; }
  size_t Read(uint64_t offset, char* out, size_t n) const override {
    for (;;) {
      ssize_t got = pread(fd_, out, n, off_t(offset));
      if (got < 0 && errno == EINTR) continue;
      return got < 0 ? 0 : size_t(got);
    }
  }

 private:
  int fd_;
  uint64_t size_;
};

class SharedBody : public StreamBody {
 public:
  explicit SharedBody(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  uint64_t Size() const override { return text_->size(); }
  size_t Read(uint64_t offset, char* out, size_t n) const override {
    if (offset >= text_->size()) return 0;
    n = std::min<size_t>(n, text_->size() - size_t(offset));
    std::memcpy(out, text_->data() + offset, n);
    return n;
  }

 private:
  std::shared_ptr<const std::string> text_;
};

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Whether Accept-Encoding allows `coding` (present with a q above 0, or
// through "*").
bool Accepts(const std::string& header, const std::string& coding) {
  std::string h = Lower(header);
  bool star = false;
  size_t pos = 0;
  while (pos <= h.size()) {
    size_t comma = h.find(',', pos);
    std::string item = h.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    // After the last item pos goes one past the end, which stops the loop. An empty header still
    // makes one pass with an empty name and ends as not accepted.
    pos = comma == std::string::npos ? h.size() + 1 : comma + 1;
    std::string name = item.substr(0, item.find(';'));
    auto trim = [](std::string& s) {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
      while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    };
    trim(name);
    double q = 1;
    size_t qp = item.find("q=");
    if (qp != std::string::npos) q = std::strtod(item.c_str() + qp + 2, nullptr);
    // A coding listed by name decides at once, whatever "*" says: with "*, br;q=0" brotli is
    // refused while gzip is allowed.
    if (name == coding) return q > 0;
    if (name == "*") star = q > 0;
  }
  return star;
}

// The canonical path of `p` when it is a regular file or folder under
// `root` (after following every symbolic link) with no hidden name on the
// way: a visible link to a hidden file is as hidden as the file. Empty
// otherwise.
std::string Inside(const fs::path& root, const fs::path& p, struct stat& st) {
  char buf[PATH_MAX];
  if (!realpath(p.c_str(), buf)) return {};
  std::string real = buf, r = root.string();
  if (real != r && real.compare(0, r.size() + 1, r + "/") != 0) return {};
  if (real.find("/.", r.size()) != std::string::npos) return {};
  if (stat(buf, &st) != 0) return {};
  return real;
}

// Opens a regular file for reading (no link followed at its last step).
int OpenFile(const std::string& path, struct stat& st) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadAll(int fd, const struct stat& st, std::string& out) {
  out.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  out.resize(got);
  return got == out.size();
}

std::string Gzip(const std::string& in) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // With deflateBound bytes of room a single deflate call with Z_FINISH can complete the stream,
  // so no output loop is needed.
  std::string out(deflateBound(&z, uLong(in.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // Empty means failure to the caller; a finished gzip stream is never empty, as it has at least a
  // header and trailer.
  return rc == Z_STREAM_END ? out : std::string();
}

std::string Hex(uint64_t v) {
  char b[17];
  snprintf(b, sizeof b, "%llx", static_cast<unsigned long long>(v));
  return b;
}

}  // namespace

bool DecodePath(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      if (i + 2 >= in.size()) return false;
      auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // For "%41" this is 4 * 16 + 1 = 65, an "A". The result is not decoded again, so "%2541"
      // ends up as the text "%41".
      c = char(hi * 16 + lo);
      i += 2;
    }
    if (c == '\0') return false;
    out += c;
  }
  return true;
}

StaticSite::StaticSite(const fs::path& root) {
  std::error_code ec;
  // Inside compares this text with what realpath returns, so the root must be free of links and
  // relative parts too.
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_)) throw std::runtime_error("not a folder: " + root.string());
}

std::string StaticSite::TypeOf(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
      {".data", "application/octet-stream"},
  };
  std::string n = Lower(name);
  for (auto& [ext, type] : kTypes)
    if (EndsWith(n, ext)) return type;
  return "application/octet-stream";
}

StaticReply StaticSite::Serve(const std::string& method, const std::string& target,
                              const std::string& acceptEncoding, const std::string& ifNoneMatch) const {
  StaticReply r;
  r.contentType = "text/plain; charset=utf-8";
  auto notFound = [&] {
    r.status = 404;
    r.body = "Not found\n";
    r.headers = {{"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}};
    return r;
  };
  if (method != "GET" && method != "HEAD") {
    r.status = 405;
    r.headers = {{"Allow", "GET, HEAD"}};
    return r;
  }
  // Encoded slashes and backslashes would let a name climb once decoded.
  std::string low = Lower(target);
  if (target.empty() || target[0] != '/' || low.find("%2f") != std::string::npos ||
      low.find("%5c") != std::string::npos || target.find('\\') != std::string::npos)
    return notFound();
  std::string path;
  if (!DecodePath(target, path) || path.find('\\') != std::string::npos) return notFound();

  // Segment by segment: no ".", "..", and no hidden names.
  fs::path rel;
  size_t pos = 1;
  bool folder = path.back() == '/';
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    std::string seg = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() : slash + 1;
    if (seg.empty()) continue;
    if (seg[0] == '.') return notFound();
    rel /= seg;
  }
  if (folder) rel /= "index.html";

  struct stat st;
  std::string real = Inside(root_, root_ / rel, st);
  if (real.empty()) return notFound();
  if (S_ISDIR(st.st_mode)) {
    struct stat ist;
    if (Inside(root_, fs::path(real) / "index.html", ist).empty()) return notFound();
    r.status = 301;
    r.headers = {{"Location", target + "/"}, {"Cache-Control", "no-cache"}};
    r.body = "Moved\n";
    return r;
  }
  if (!S_ISREG(st.st_mode)) return notFound();

  const std::string name = rel.filename().string();
  r.contentType = TypeOf(name);
  bool compressible = r.contentType.rfind("text/", 0) == 0 || r.contentType == "application/wasm" ||
                      r.contentType == "application/json" || r.contentType == "image/svg+xml" ||
                      r.contentType == "application/manifest+json" || r.contentType == "image/x-icon";
  bool revalidate = r.contentType.rfind("text/html", 0) == 0 || r.contentType == "application/json" ||
                    r.contentType == "application/manifest+json" || r.contentType.rfind("text/plain", 0) == 0;

  // A precompressed sibling the client accepts, brotli first.
  std::string file = real, encoding;
  struct stat est;
  if (Accepts(acceptEncoding, "br")) {
    std::string s = Inside(root_, real + ".br", est);
    if (!s.empty() && S_ISREG(est.st_mode)) file = s, encoding = "br", st = est;
  }
  if (encoding.empty() && Accepts(acceptEncoding, "gzip")) {
    std::string s = Inside(root_, real + ".gz", est);
    if (!s.empty() && S_ISREG(est.st_mode)) file = s, encoding = "gzip", st = est;
  }
  bool onTheFly = encoding.empty() && compressible && Accepts(acceptEncoding, "gzip") &&
                  size_t(st.st_size) >= kMinCompress && uint64_t(st.st_size) <= kMaxOnTheFly;
  if (onTheFly) encoding = "gzip";

  std::string etag = "\"" + Hex(uint64_t(st.st_size)) + "-" +
                     Hex(uint64_t(st.st_mtim.tv_sec) * 1000000000ull + uint64_t(st.st_mtim.tv_nsec)) +
                     (encoding.empty() ? "" : "-" + encoding) + "\"";
  r.headers.push_back({"Cache-Control", revalidate ? "no-cache" : "public, max-age=3600"});
  r.headers.push_back({"ETag", etag});
  r.headers.push_back({"X-Content-Type-Options", "nosniff"});
  if (compressible) r.headers.push_back({"Vary", "Accept-Encoding"});
  if (!encoding.empty()) r.headers.push_back({"Content-Encoding", encoding});
  if (!ifNoneMatch.empty() && (ifNoneMatch == etag || ifNoneMatch.find(etag) != std::string::npos)) {
    r.status = 304;
    return r;
  }

  struct stat fst;
  int fd = OpenFile(file, fst);
  if (fd < 0) return notFound();
  r.status = 200;
  if (!onTheFly) {
    if (uint64_t(fst.st_size) > kStreamFrom) {
      r.stream = std::make_shared<FileBody>(fd, uint64_t(fst.st_size));
      return r;
    }
    bool ok = ReadAll(fd, fst, r.body);
    close(fd);
    if (!ok) return notFound();
    return r;
  }
  // Compressed once per file version, and that one copy is shared by every
  // connection that sends it.
  std::shared_ptr<const std::string> z;
  {
    std::lock_guard lock(cacheMutex_);
    std::string key = file + "|" + etag;
    auto it = gzCache_.find(key);
    if (it != gzCache_.end()) {
      z = it->second;
    } else {
      std::string plain;
      bool ok = ReadAll(fd, fst, plain);
      close(fd);
      fd = -1;
      if (!ok) return notFound();
      std::string packed = Gzip(plain);
      if (packed.empty()) {
        // Not compressible after all: send it as it is.
        r.headers.pop_back();
        r.body = std::move(plain);
        return r;
      }
      z = std::make_shared<const std::string>(std::move(packed));
      if (gzBytes_ + z->size() > kGzCacheBudget) {
        gzCache_.clear();
        gzBytes_ = 0;
      }
      if (z->size() <= kGzCacheBudget) {
        gzBytes_ += z->size();
        gzCache_[key] = z;
      }
    }
  }
  if (fd >= 0) close(fd);
  if (z->size() > kStreamFrom) r.stream = std::make_shared<SharedBody>(z);
  else r.body = *z;
  return r;
}

}  // namespace lr::srv
