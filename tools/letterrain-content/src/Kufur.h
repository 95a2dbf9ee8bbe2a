#pragma once
// Slurs and the crudest obscenities of an edition: never in the dictionary,
// never the root of an inflected form, and never spelt along a path of a
// shipped opening board. Lines of data/slurs-*.txt: WORD (that word),
// WORD* (every word beginning with it), *WORD* (every word holding it).
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

struct KufurListesi {
  std::set<std::string> tam, onek, ic;  // upper case
  bool Bos() const { return tam.empty() && onek.empty() && ic.empty(); }
  bool Eslesir(const std::string& word) const;
  // The letter strings a board must not spell along a path: the words, the
  // beginnings and the inner parts.
  std::vector<std::string> Kaliplar() const;
  // The exact words and beginnings: roots that bring no inflected forms.
  std::set<std::string> Kokler() const;
};

KufurListesi KufurOku(const std::string& text, Dil dil);

// The first pattern that a board of letters spells along a chain of side
// neighbours (each box once), or empty. `kutular[b]` is the letter of box b
// = 8 * column + row of a board `x` columns wide and `y` rows high (empty:
// no letter there).
std::string TahtadaKufur(const std::vector<std::string>& kutular, int x, int y, const KufurListesi& k);

}  // namespace lr::content
