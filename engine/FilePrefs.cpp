/*
 * Turns a map of preference values into one length-prefixed text and back, and keeps that text in
 * a file. The constructor loads the file and decodes it into values_; Save() encodes the whole map
 * again and hands it to files::WriteAll. Changes count as pending through dirty_ and clearAll_
 * until a write succeeds.
 */
#include "engine/FilePrefs.h"

#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <optional>

#include "engine/Files.h"
#include "engine/Log.h"

namespace lr {

namespace {
constexpr const char* kHeader = "LRPREFS 1\n";

// Reads decimal digits up to the byte `end` and steps past it: "12 " with end ' ' gives 12. The
// limit, tested before each further digit, keeps the product far below overflow.
bool ReadNumber(const std::string& s, size_t& pos, char end, unsigned long long& out) {
  size_t start = pos;
  out = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    if (out > (1ull << 40)) return false;
    out = out * 10 + static_cast<unsigned>(s[pos++] - '0');
  }
  if (pos == start || pos >= s.size() || s[pos] != end) return false;
  ++pos;
  return true;
}
}  // namespace

// Sizes count bytes, so keys and strings may themselves hold spaces or line breaks. Key "hp" with
// int 7 becomes "i 2 1\nhp7\n".
std::string FilePrefs::Encode(const std::map<std::string, Value>& values) {
  std::string out = kHeader;
  for (const auto& [key, v] : values) {
    char kind = 's';
    std::string text;
    if (const int32_t* i = std::get_if<int32_t>(&v)) {
      kind = 'i';
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&v)) {
      kind = 'f';
      uint32_t bits = 0;
      std::memcpy(&bits, f, sizeof bits);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(bits));
      text = buf;
    } else {
      text = std::get<std::string>(v);
    }
    out += kind;
    out += ' ' + std::to_string(key.size()) + ' ' + std::to_string(text.size()) + '\n';
    out += key;
    out += text;
    out += '\n';
  }
  return out;
}

bool FilePrefs::Decode(const std::string& s, std::map<std::string, Value>& values) {
  values.clear();
  if (s.compare(0, std::strlen(kHeader), kHeader) != 0) return false;
  size_t pos = std::strlen(kHeader);
  while (pos < s.size()) {
    char kind = s[pos];
    if (pos + 2 > s.size() || s[pos + 1] != ' ') return false;
    pos += 2;
    unsigned long long klen = 0, vlen = 0;
    if (!ReadNumber(s, pos, ' ', klen) || !ReadNumber(s, pos, '\n', vlen)) return false;
    // The order matters: each subtraction relies on the test before it, so none wraps below zero.
    // The record's closing line break must also lie inside the text.
    if (klen > s.size() - pos || vlen > s.size() - pos - klen || pos + klen + vlen >= s.size() ||
        s[pos + klen + vlen] != '\n')
      return false;
    std::string key = s.substr(pos, klen), text = s.substr(pos + klen, vlen);
    pos += klen + vlen + 1;
    if (kind == 's') {
      values[key] = text;
    } else if (kind == 'i') {
      char* end = nullptr;
      long long n = std::strtoll(text.c_str(), &end, 10);
      // strtoll saturates on overflow, and its limits lie outside the int32 range, so huge numbers
      // are refused here too.
      if (text.empty() || *end || n < INT32_MIN || n > INT32_MAX) return false;
      values[key] = static_cast<int32_t>(n);
    } else if (kind == 'f') {
      char* end = nullptr;
      unsigned long bits = std::strtoul(text.c_str(), &end, 16);
      if (text.size() != 8 || *end) return false;
      uint32_t b = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &b, sizeof f);
      values[key] = f;
    } else {
      return false;
    }
  }
  return true;
}

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
  std::optional<std::string> bytes = files::ReadAll(path_);
  if (!bytes) return;  // a first run: nothing kept yet
  if (!Decode(*bytes, values_)) {
    // Decode may have stored the records that came before the bad one; a fresh start must not keep
    // them.
    values_.clear();
    std::string aside = path_ + ".damaged";
    std::rename(path_.c_str(), aside.c_str());
    openError_ = "the preferences in " + path_ + " could not be read; kept as " + aside + ", starting afresh";
    Log("prefs: " + openError_);
  }
}

bool FilePrefs::Save() {
  if (dirty_.empty() && !clearAll_) return true;
  std::string why;
  if (!files::WriteAll(path_, Encode(values_), &why)) {
    Log("prefs: " + why);
    return false;  // the changes stay pending
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace lr
