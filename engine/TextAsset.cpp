#include "engine/TextAsset.h"

#include <fstream>
#include <sstream>

namespace lr {

TextAsset LoadTextAsset(const std::string& path) {
  TextAsset a;
  auto slash = path.find_last_of('/');
  a.name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::ifstream in(path, std::ios::binary);
  if (!in) return a;
  std::ostringstream ss;
  ss << in.rdbuf();
  a.text = ss.str();
  a.loaded = !in.bad();
  return a;
}

}  // namespace lr
