#pragma once
// The two editions' dictionaries: built from the word-list sources, written
// as the game's dictionary file (members veri03 ... veri15) and read back.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

struct Sozluk {
  static constexpr int kEnKisa = 3, kEnUzun = 15;
  std::array<std::vector<std::string>, kEnUzun - kEnKisa + 1> veri;  // sorted, distinct
  std::set<std::string> hepsi;

  void Ekle(const std::string& word);  // caller keeps lengths within 3..15
  void Sirala();                       // sorts and removes duplicates
  bool Var(const std::string& word) const { return hepsi.count(word) > 0; }
  size_t Toplam() const { return hepsi.size(); }
};

// Lines of a word file: one entry a line, '#' starts a comment, upper case.
std::set<std::string> KelimeKumesiOku(const std::string& text, Dil dil);

// English: the SCOWL word lists (english-, american- and british-words of sizes
// 10 to 50) from `scowlDir`; letters a-z only, 3 to 15 letters, upper case,
// less `exclude`. The proper-name, abbreviation, upper-case and contraction
// lists of SCOWL are separate files and are not read.
bool IngilizceSozlukKur(const std::string& scowlDir, const std::set<std::string>& exclude, Sozluk& out,
                        std::string& error);

// One line of the Turkish dictionary source: the bare form and its tags.
struct TurkceGirdi {
  std::string kelime;  // lower case as in the source
  std::vector<std::string> etiketler;
  bool Etiketli(const char* tag) const;
  // A common word: has a part-of-speech tag, and is neither a proper name,
  // an abbreviation nor markup.
  bool SozlukKelimesi() const;
  // Tagged both as a proper name and with a part of speech: ANNE, DENİZ and
  // KİRAZ are here next to foreign place names, so these need a second opinion.
  bool AdVeKelime() const;
};
std::vector<TurkceGirdi> TurkceKaynakOku(const std::string& text);

// The lower-case stems of a Hunspell .dic file (first line the count; each
// entry "stem/flags"); capitalised entries (names) are left out.
std::set<std::string> HunspellKokleri(const std::string& text);

// Turkish: the tagged word list; common words (see SozlukKelimesi), plus the
// words tagged both as a name and a part of speech whose bare form is a
// lower-case stem of `lowerStems` (the spelling dictionary keeps names
// capitalised); Turkish letters only, with a vowel, 3 to 15 letters,
// upper-cased with the Turkish i rules, less `exclude`.
bool TurkceSozlukKur(const std::string& dictionaryFile, const std::set<std::string>& lowerStems,
                     const std::set<std::string>& exclude, Sozluk& out, std::string& error);

std::string SozlukJson(const Sozluk& s);
bool SozlukJsonOku(const std::string& text, Sozluk& out, std::string& error);

}  // namespace lr::content
