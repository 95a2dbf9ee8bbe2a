#pragma once
// The preference store of the web edition: the values in one file of the
// data folder, written whole (files::WriteAll) on Save(). The page keeps the
// data folder in the browser's IndexedDB.
//
// The file: the line "LRPREFS 1", then one record per key:
//   <kind> <key bytes> <value bytes>\n<key><value>\n
// kind i (int32, decimal), f (float, its 32 bits in hex, so it reads back
// exactly) or s (string).
#include <string>

#include "engine/Prefs.h"

namespace lr {

class FilePrefs : public MemoryPrefs {
 public:
  // Reads the file; a damaged file is set aside (renamed with ".damaged")
  // and the store starts empty, saying why in OpenError().
  explicit FilePrefs(std::string path);
  bool Save() override;
  const std::string& OpenError() const { return openError_; }

  // The file's bytes for these values, and back (false: not such a file).
  static std::string Encode(const std::map<std::string, Value>& values);
  static bool Decode(const std::string& bytes, std::map<std::string, Value>& values);

 private:
  std::string path_;
  std::string openError_;
};

}  // namespace lr
