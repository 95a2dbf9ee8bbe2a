/*
 * Parses a JSON text with simdjson and copies its members into the caller's variables. Fill()
 * matches names, and the pointer type in each Member picks the ReadInto overload that checks and
 * converts the value. In simdjson, get() returns an error code, so a true condition means failure.
 */
#include "engine/Json.h"

#include <simdjson.h>

#include <cstdio>

namespace lr::json {

namespace {

using simdjson::dom::element;

bool ReadInto(element v, std::vector<std::string>* out, std::string& err) {
  simdjson::dom::array arr;
  if (v.get_array().get(arr)) {
    err = "not an array of strings";
    return false;
  }
  // Replaces the old content instead of adding to it. A wrong item further on leaves the list
  // partly filled.
  out->clear();
  out->reserve(arr.size());
  for (element item : arr) {
    std::string_view s;
    if (item.get_string().get(s)) {
      err = "not an array of strings";
      return false;
    }
    out->emplace_back(s);
  }
  return true;
}

bool ReadInto(element v, std::string* out, std::string& err) {
  std::string_view s;
  if (v.get_string().get(s)) {
    err = "not a string";
    return false;
  }
  out->assign(s);
  return true;
}

bool ReadInto(element v, int32_t* out, std::string& err) {
  int64_t n;
  // A fraction is refused, and so is 2147483648, one above the largest int32.
  if (v.get_int64().get(n) || n < INT32_MIN || n > INT32_MAX) {
    err = "not a 32-bit integer";
    return false;
  }
  *out = static_cast<int32_t>(n);
  return true;
}

bool ReadInto(element v, float* out, std::string& err) {
  double d;
  // Whole numbers are accepted too: 3 reads as 3.0f.
  if (v.get_double().get(d)) {
    err = "not a number";
    return false;
  }
  *out = static_cast<float>(d);
  return true;
}

bool ReadInto(element v, bool* out, std::string& err) {
  if (v.get_bool().get(*out)) {
    err = "not true or false";
    return false;
  }
  return true;
}

}  // namespace

bool Fill(std::string_view text, std::span<const Member> members, std::string* error) {
  std::string err;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // One parser per thread keeps its buffers between files.
  thread_local simdjson::dom::parser parser;
  element doc;
  // `true` lets simdjson copy the text into a buffer with the padding it needs. The parsed values
  // live in the parser until its next parse, so ReadInto copies strings out.
  if (auto e = parser.parse(text.data(), text.size(), true).get(doc)) return fail(simdjson::error_message(e));
  simdjson::dom::object obj;
  if (doc.get_object().get(obj)) return fail("not a JSON object");
  for (auto field : obj) {
    // The loop does not stop at a match. If the text repeats a key, the later value wins.
    for (const Member& m : members) {
      if (m.name != field.key) continue;
      bool ok = std::visit([&](auto* p) { return ReadInto(field.value, p, err); }, m.field);
      if (!ok) return fail("member \"" + std::string(field.key) + "\": " + err);
    }
  }
  return true;
}

}  // namespace lr::json
