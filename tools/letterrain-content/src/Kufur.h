#pragma once
// Slurs and the crudest obscenities of an edition: never in the dictionary,
// never the root of an inflected form, and never spelt along a path of a
// shipped opening board. Lines of data/slurs-*.txt: WORD (that word),
// WORD* (every word beginning with it), *WORD* (every word holding it).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

struct KufurListesi {
  std::set<std::string> tam, onek, ic;  // upper case
  // Words that stay valid (an innocent sense) but no opening board spells.
  std::set<std::string> tahta;
  bool Bos() const { return tam.empty() && onek.empty() && ic.empty(); }
  bool Eslesir(const std::string& word) const;  // tam, onek, ic (not tahta)
  // The letter strings a board must not spell along a path: the words, the
  // beginnings and the inner parts.
  std::vector<std::string> Kaliplar() const;
  // The exact words and beginnings: roots that bring no inflected forms.
  std::set<std::string> Kokler() const;
};

KufurListesi KufurOku(const std::string& text, Dil dil);

// Our list `kendi` with the words of a base list: a base word of 3 letters or
// more that `blok` or `izin` holds keeps its innocent sense (it goes to
// `tahta`, unless `izin` names topics where it is a level word); any other
// joins `tam`. Every word of `izin` with no topic joins `tahta` as well.
KufurListesi KufurBirlestir(KufurListesi kendi, const std::set<std::string>& taban, const std::set<std::string>& blok,
                            const std::map<std::string, std::set<std::string>>& izin);
// Lines "WORD: TITLE; TITLE" ('#' starts a comment); a word with no title is allowed nowhere.
std::map<std::string, std::set<std::string>> IzinOku(const std::string& text, Dil dil);

// The first pattern that a board of letters spells along a chain of side
// neighbours (each box once), or empty. `kutular[b]` is the letter of box b
// = 8 * column + row of a board `x` columns wide and `y` rows high (empty:
// no letter there).
std::string TahtadaKufur(const std::vector<std::string>& kutular, int x, int y, const KufurListesi& k);

}  // namespace lr::content
