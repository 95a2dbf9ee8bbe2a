#pragma once
// A JSON reader that fills plain records by member name: each record lists its
// members once, and Fill() copies the matching members of one JSON object into
// them. Members not listed are skipped; listed members missing from the text
// keep the value the record's constructor gave them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/JsonText.h"

namespace lr::json {

using FieldRef = std::variant<std::vector<std::string>*, std::string*, int32_t*, float*, bool*>;

struct Member {
  std::string_view name;
  FieldRef field;
};

// Returns false with `error` set when the text is not one JSON object or a
// listed member has another type; the record may then be partly filled, so
// callers fill a fresh record and keep it only on success.
bool Fill(std::string_view text, std::span<const Member> members, std::string* error = nullptr);

// Writing a JSON string literal (AppendQuoted, Quoted) is in common/JsonText.h,
// shared with the server.

}  // namespace lr::json
