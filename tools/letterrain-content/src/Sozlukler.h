#pragma once
// The two editions' dictionaries: built from the word-list sources, written
// as the game's dictionary file (members veri03 ... veri15) and read back.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

struct Sozluk {
  static constexpr int kEnKisa = 3, kEnUzun = 15;
  std::array<std::vector<std::string>, kEnUzun - kEnKisa + 1> veri;  // sorted, distinct
  std::set<std::string> hepsi;

  void Ekle(const std::string& word);  // caller keeps lengths within 3..15
  void Sirala();                       // sorts and removes duplicates
  // Removes the words `k` matches; returns how many went.
  template <class Eslesme>
  size_t Sil(const Eslesme& k) {
    size_t n = 0;
    for (auto& l : veri)
      l.erase(std::remove_if(l.begin(), l.end(), [&](const std::string& w) { return k.Eslesir(w) && ++n; }), l.end());
    for (auto it = hepsi.begin(); it != hepsi.end();) it = k.Eslesir(*it) ? hepsi.erase(it) : std::next(it);
    return n;
  }
  bool Var(const std::string& word) const { return hepsi.count(word) > 0; }
  size_t Toplam() const { return hepsi.size(); }
};

// Lines of a word file: one entry a line, '#' starts a comment, upper case.
std::set<std::string> KelimeKumesiOku(const std::string& text, Dil dil);

// Latin letters with accents written plain (café -> cafe, naïve -> naive).
std::string AksanSiz(const std::string& word);

// English: the SCOWL word lists (english-, british- and british_variant_1-words
// of sizes 10 to 70, american-words to 50) from `scowlDir`; accents written plain, then letters a-z only, 3 to 15 letters, upper case,
// less `exclude`. The proper-name, abbreviation, upper-case and contraction
// lists of SCOWL are separate files and are not read.
// What the lists tell of each word: the smallest list size that holds it
// (10 the most common ... 70), and which spelling lists hold it.
struct IngilizceBilgi {
  std::map<std::string, int> boy;
  std::set<std::string> ortak, amerikan, ingiliz;
  // American spellings that no common or British list holds (COLOR, ALUMINUM).
  bool SadeceAmerikan(const std::string& w) const { return amerikan.count(w) && !ortak.count(w) && !ingiliz.count(w); }
};
bool IngilizceSozlukKur(const std::string& scowlDir, const std::set<std::string>& exclude, Sozluk& out,
                        std::string& error, IngilizceBilgi* bilgi = nullptr);

// Adds to `s` the words of the wide list that hunspell-en-gb also has as
// stems (NAN), the British inflections (plural and -s, -ing, -ed) that its
// affix rules S, G and D make from its stems in `s` (QUEUEING), and the
// plurals of words in `s` that the wide list holds (TELLYS); returns how
// many words came in.
size_t IngilizceCekimEkle(Sozluk& s, const std::string& affText, const std::string& dicText,
                          const std::set<std::string>& genis, const std::set<std::string>& exclude);
// SCOWL's common and British lists to size 80, with the second British
// variants (letters only, upper case).
std::set<std::string> IngilizceGenisListe(const std::string& scowlDir, std::string& error);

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
// With `forms` (the words a Turkish spelling dictionary accepts, lower
// case), every noun, adjective and verb that is not in `blocked` also brings
// its inflected forms (see Cekim.h) that `forms` holds; `added` counts them.
// With `corpus` (the word types of a text collection), only the roots that
// occur in it, bare or inflected, bring forms, and those `everyday` holds
// (upper case: the level words and our everyday list, which a news corpus
// rarely has: PİKNİK, ŞEFTALİ).
bool TurkceSozlukKur(const std::string& dictionaryFile, const std::set<std::string>& lowerStems,
                     const std::set<std::string>& exclude, Sozluk& out, std::string& error,
                     const std::unordered_set<std::string>* forms = nullptr,
                     const std::set<std::string>* blocked = nullptr, size_t* added = nullptr,
                     const std::unordered_map<std::string, int>* corpus = nullptr,
                     const std::set<std::string>* everyday = nullptr);

std::string SozlukJson(const Sozluk& s);
bool SozlukJsonOku(const std::string& text, Sozluk& out, std::string& error);

}  // namespace lr::content
