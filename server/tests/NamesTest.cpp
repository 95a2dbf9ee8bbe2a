// Display names: the characters refused, NFC normalisation and the length
// in code points.
#include <gtest/gtest.h>

#include "server/Names.h"

namespace lr::srv::test {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(DisplayName, StoredNfcAndCountedInCodePoints) {
  struct Case {
    std::string in, stored;
  } cases[] = {
      {"QWE123456", "QWE123456"},
      {"", ""},
      {"Ayşe Çelik", "Ayşe Çelik"},
      {"A\xCC\x81", "\xC3\x81"},                         // A + combining acute -> Á
      {"s\xCC\xA7" "ag\xCC\x86", "şağ"},                 // decomposed Turkish letters
      {"\xE2\x84\xAB", "\xC3\x85"},                      // ANGSTROM SIGN -> Å
      {Repeat("ğ", 32), Repeat("ğ", 32)},                // 32 code points, 64 bytes
      {Repeat("g\xCC\x86", 32), Repeat("ğ", 32)},        // 64 before NFC, 32 after
      {"\xF0\x9F\x98\x80 Ali", "\xF0\x9F\x98\x80 Ali"},  // emoji
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(NormalDisplayName(c.in, out)) << c.in;
    EXPECT_EQ(out, c.stored) << c.in;
  }
  std::string out;
  EXPECT_FALSE(NormalDisplayName(Repeat("ğ", 33), out));
  EXPECT_FALSE(NormalDisplayName(Repeat("a", 33), out));
}

TEST(DisplayName, RefusesInvisibleControlPrivateAndNonCharacters) {
  const char* refused[] = {
      "\x01" "a",               "a\x7F",              "a\xC2\x85",          // C0, DEL, C1 (NEL)
      "a\tb",                   "a\nb",
      "\xE2\x80\xAE" "evil",    "\xE2\x80\xAD" "x",   "\xE2\x81\xA6" "x",   // RLO, LRO, LRI
      "\xE2\x80\x8F" "x",       "\xD8\x9C" "x",                             // RLM, Arabic letter mark
      "a\xE2\x80\x8B" "b",      "a\xE2\x80\x8C" "b",  "a\xE2\x80\x8D" "b",  // zero-width space, ZWNJ, ZWJ
      "a\xE2\x81\xA0" "b",      "\xEF\xBB\xBF" "Ali",                       // word joiner, BOM
      "\xF3\xA0\x80\x81" "x",   "x\xF3\xA0\x81\x81",                        // tag characters
      "\xEE\x80\x80",           "\xF3\xB0\x80\x80",   "\xF4\x8F\xBF\xBD",   // private use (BMP, planes 15, 16)
      "\xEF\xB7\x90",           "\xEF\xBF\xBE",       "\xF0\x9F\xBF\xBF",   // non-characters
      "a\xE2\x80\xA8" "b",      "a\xE2\x80\xA9" "b",                        // line and paragraph separators
      "\xC3",                   "\xC0\xAF",           "\xED\xA0\x80",       // bad UTF-8, overlong, surrogate
  };
  for (const char* s : refused) {
    std::string out = "unchanged";
    EXPECT_FALSE(NormalDisplayName(s, out)) << testing::PrintToString(std::string(s));
  }
}

}  // namespace
}  // namespace lr::srv::test
