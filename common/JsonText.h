#pragma once
// Writing JSON text: a string as a quoted JSON string. Shared by the game
// (engine/Json.h) and the server, so both escape the same way.
#include <string>
#include <string_view>

namespace lr::json {

// Appends `s` as a quoted JSON string: quote, backslash and the control
// characters escaped (\n \r \t \b \f by name, the others as \u00XX); bytes
// from 0x20 up, UTF-8 included, are copied as they are.
void AppendQuoted(std::string& out, std::string_view s);
std::string Quoted(std::string_view s);

}  // namespace lr::json
