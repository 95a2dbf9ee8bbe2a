#pragma once
// A text file shipped beside the game (content files, the scene description).
#include <string>

namespace lr {

struct TextAsset {
  std::string name;
  std::string text;
  bool loaded = false;  // false: the file could not be read (text is empty)
};

TextAsset LoadTextAsset(const std::string& path);

}  // namespace lr
