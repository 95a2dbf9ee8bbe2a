#include "engine/TextAsset.h"

#include <optional>

#include "engine/Files.h"

namespace lr {

TextAsset LoadTextAsset(const std::string& path) {
  TextAsset a;
  auto slash = path.find_last_of('/');
  a.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The whole file in large reads (copying a stream's buffer goes one
  // character at a time in some C++ libraries: 0.4 s for the content in a
  // browser).
  if (std::optional<std::string> text = files::ReadAll(path)) {
    a.text = std::move(*text);
    a.loaded = true;
  }
  return a;
}

}  // namespace lr
