// The fun-fact table of the daily envelope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "core/Utf8.h"
#include "extras/ZarfKod.h"

namespace lr {
namespace {

// Matches whole words only: the text is lower-cased, padded with a space at both ends, and every
// ASCII non-letter becomes a space, so "It's" turns into " it s " and counts as "it", while "than"
// does not count as "an". Bytes of 128 and above are kept, so a UTF-8 letter never splits a word.
bool HasWord(std::string s, std::initializer_list<const char*> words) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s = " " + s + " ";
  for (char& c : s)
    if (!std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) c = ' ';
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return s.find(" " + std::string(w) + " ") != std::string::npos; });
}

TEST(FunFacts, ThreeHundredAndNineteenWrittenPairsThenPlaceholders) {
  ZarfKod z;
  // Fatal on purpose: the loop below indexes up to 659, two texts for each of 330 pairs, Turkish
  // at 2k and English at 2k + 1.
  ASSERT_EQ(z.aciklama.size(), 660u);
  std::set<std::string> tur, eng;
  const std::string turHarfler[] = {"ç", "ğ", "ı", "ö", "ş", "ü", "Ç", "Ğ", "İ", "Ö", "Ş", "Ü"};
  for (size_t k = 0; k < 330; ++k) {
    const std::string& t = z.aciklama[2 * k];
    const std::string& e = z.aciklama[2 * k + 1];
    // Pairs 319 to 329 must hold exactly the placeholders; they skip the uniqueness checks, which
    // eleven equal texts would fail.
    if (k >= 319) {
      EXPECT_EQ(t, "--->>>TÜRKÇE<<<---") << k;
      EXPECT_EQ(e, "--->>>İNGİLİZCE<<<---") << k;
      continue;
    }
    EXPECT_EQ(t.find("--->>>"), std::string::npos) << k;
    EXPECT_EQ(e.find("--->>>"), std::string::npos) << k;
    EXPECT_GE(utf8::HarfSay(t), 20u) << k;
    EXPECT_GE(utf8::HarfSay(e), 20u) << k;
    EXPECT_LE(utf8::HarfSay(t), 285u) << k << ": " << t;
    EXPECT_LE(utf8::HarfSay(e), 285u) << k << ": " << e;
    // insert().second is false for a text already seen, so a repeat is reported within its own
    // language.
    EXPECT_TRUE(tur.insert(t).second) << "repeated: " << t;
    EXPECT_TRUE(eng.insert(e).second) << "repeated: " << e;
    // Each side in its own language.
    EXPECT_NE(t, e) << k;
    EXPECT_TRUE(std::any_of(std::begin(turHarfler), std::end(turHarfler),
                            [&](const std::string& h) { return t.find(h) != std::string::npos; }))
        << k << ": " << t;
    EXPECT_TRUE(HasWord(e, {"the", "a", "an", "is", "are", "of", "and", "in", "to", "can", "they", "it", "has", "when",
                            "their", "than", "that"}))
        << k << ": " << e;
    EXPECT_EQ(e.find("ı"), std::string::npos) << k << ": " << e;  // no Turkish dotless i in the English texts
  }
}

}  // namespace
}  // namespace lr
