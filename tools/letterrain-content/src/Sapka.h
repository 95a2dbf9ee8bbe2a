#pragma once
// The circumflex table: the plain forms that the Turkish board shows and the
// circumflex spellings the dictionary stores for them, in a fixed order. The
// reviewed pairs live in data/circumflex.txt; the build checks them against
// the dictionary and writes them as a C++ source the game compiles in.
#include <map>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Sozlukler.h"

namespace lr::content {

inline constexpr size_t kSapkaCiftSayisi = 401;
inline constexpr size_t kSapkaEnKisa = 3, kSapkaEnUzun = 10;

struct SapkaCifti {
  std::string duz, sapkali;
  bool operator==(const SapkaCifti&) const = default;
};

// Lines "PLAIN CIRCUMFLEX"; '#' starts a comment. Lower-case input is
// upper-cased with the Turkish rules.
bool SapkaListesiOku(const std::string& text, std::vector<SapkaCifti>& out, std::string& error);

// The plain form of a circumflex spelling: Â -> A, Î -> İ, Û -> U.
std::string SapkasizYaz(const std::string& sapkali);
// True when `duz` and `sapkali` have the same length and differ only where
// `sapkali` has Â for A, Î for İ, or Û for U or Ü (at least one such place).
bool SapkaFarkiGecerli(const std::string& duz, const std::string& sapkali);

// Everything wrong with the table: size, lengths, letters, circumflex forms
// missing from the Turkish dictionary, plain forms that are English words
// (the table applies in both editions), and plain forms used more than once
// (one plain form may occur twice; the first pair wins in the game).
std::vector<std::string> SapkaDenetle(const std::vector<SapkaCifti>& table, const Sozluk& tur, const Sozluk& eng);

// The C++ source with the two parallel arrays.
std::string SapkaKaynak(const std::vector<SapkaCifti>& table);

// The dictionary's search word for a traced word: its circumflex form when it
// is a plain form of the table (first pair), else the word itself.
class SapkaArama {
 public:
  explicit SapkaArama(const std::vector<SapkaCifti>& table);
  const std::string& AramaKelimesi(const std::string& word) const;

 private:
  std::map<std::string, std::string> ilk_;
};

// Review aid: every circumflex spelling of 3 to 10 letters among the Turkish
// source's common words, with its plain form and the news corpus counts of
// both, most frequent first.
struct SapkaAdayi {
  std::string duz, sapkali;
  long duzSayi = 0, sapkaliSayi = 0;
  bool duzGirdi = false;  // the plain form is itself an entry of the source
};
std::vector<SapkaAdayi> SapkaAdaylari(const std::vector<TurkceGirdi>& source, const std::string& corpusText);

}  // namespace lr::content
