#pragma once
// A static site served from one folder on the same origin as the API
// (`--web DIR`): the web edition's pages, scripts and data. Independent of
// the HTTP transport: the caller passes the raw request target and headers
// and sends what comes back.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/HttpServer.h"

namespace lr::srv {

struct StaticReply {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type
  std::string contentType;
  std::string body;  // also for HEAD (the transport sends only its length); empty for 304
  // A large file's body instead of `body`: read from the open file as it
  // is sent, or the one shared compressed copy.
  std::shared_ptr<const StreamBody> stream;
};

class StaticSite {
 public:
  // `root` must be an existing folder; throws std::runtime_error otherwise.
  explicit StaticSite(const std::filesystem::path& root);

  // `target` is the request path as sent (percent-encoded, without the
  // query string). Only files under the root are served: "..", encoded
  // slashes or dots that would climb, NUL bytes and symbolic links leading
  // out are refused (404, the same answer as for a missing file).
  StaticReply Serve(const std::string& method, const std::string& target,
                    const std::string& acceptEncoding, const std::string& ifNoneMatch) const;

  // The content type by file name ("" for a type not served compressed
  // on the fly).
  static std::string TypeOf(const std::string& name);

 private:
  std::filesystem::path root_;  // canonical
  // On-the-fly gzip results by (path, size, mtime), up to a byte budget.
  mutable std::mutex cacheMutex_;
  mutable std::map<std::string, std::shared_ptr<const std::string>> gzCache_;
  mutable size_t gzBytes_ = 0;
};

// Percent-decodes a request path; false on a malformed escape or a
// decoded NUL.
bool DecodePath(const std::string& in, std::string& out);

}  // namespace lr::srv
