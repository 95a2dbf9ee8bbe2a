#pragma once
// Board geometry of the level generator: where each word's boxes lie so that,
// found in line order, every word sits on side-neighbouring boxes at its turn
// after the boxes above the earlier words have fallen; and the maze route.
#include <cstdint>
#include <string>
#include <vector>

namespace lr::content {

// A small seeded generator whose output is the same on every platform (the
// standard distributions are not), so a build always gives the same bytes.
class Rastgele {
 public:
  explicit Rastgele(uint64_t seed) : s_(seed) {}
  uint64_t Sonraki();
  size_t Sayi(size_t n);  // uniform in [0, n); 0 when n is 0
  double Oran();          // uniform in [0, 1)
  template <class T>
  void Karistir(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Sayi(i)]);
  }

 private:
  uint64_t s_;
};

// The board as stacks, one per column, bottom up: the boxes 8c ... 8c+H-1
// and, when the column has a hidden letter, 56+c on top. A box can be traced
// while its place in its stack is below H; removing boxes closes the stack,
// which is what falling does.
class Yigin {
 public:
  Yigin(int x, int y, const std::vector<int>& gizliSutunlar);
  int X() const { return x_; }
  int Y() const { return y_; }
  // The box at column c, place r, or -1.
  int Kutu(int c, int r) const;
  bool Izlenir(int c, int r) const { return r < y_ && Kutu(c, r) >= 0; }
  int Boy(int c) const { return static_cast<int>(s_[static_cast<size_t>(c)].size()); }
  int Toplam() const;
  // Where box b sits now; false when it has gone.
  bool Yer(int b, int& c, int& r) const;
  // True when the boxes form a chain of traceable side neighbours now.
  bool YolIzlenir(const std::vector<int>& yol) const;
  void Cikar(const std::vector<int>& yol);

 private:
  int x_, y_;
  std::vector<std::vector<int>> s_;
};

// An empty column splits the board for good (columns never move sideways):
// true when the word lengths can be grouped to fill each piece exactly.
bool KesimUygun(const std::vector<int>& sutunBoylari, const std::vector<int>& uzunluklar);

struct KurmaSonucu {
  bool ok = false;
  std::vector<std::vector<int>> yollar;  // the boxes of each word, in play order
  long adim = 0;                          // candidate paths tried
};

// The forward build with backtracking: the words' lengths in play order
// (their sum must be the board's box count), up to `aday` random paths per
// word, the cut test after each, giving up after `adimSiniri` candidates.
KurmaSonucu YollariKur(int x, int y, const std::vector<int>& gizliSutunlar, const std::vector<int>& uzunluklar,
                       Rastgele& r, long adimSiniri = 3000, int aday = 6);

// Replays the paths on a fresh board: empty when every path is traceable at
// its turn and the board is empty at the end, else the reason.
std::string YollariSina(int x, int y, const std::vector<int>& gizliSutunlar, const std::vector<std::vector<int>>& yollar);

// A maze route on the 7 x 8 board: `uzunluk` boxes (even, 12 to 54) from a
// neighbour of box 0 to a neighbour of box 55, each a side neighbour of the
// next, never boxes 0 or 55. Empty when no route was found.
std::vector<int> LabirentYolu(int uzunluk, Rastgele& r);

// How many ways `harfler` (one code point each) can be traced on a board of
// letters per box (empty: no box), as chains of side neighbours on the fixed
// 7 x 8 grid (a maze does not fall); stops counting at `sinir`.
int IzSayisi(const std::vector<std::string>& kutuHarfleri, const std::vector<std::string>& harfler, int sinir = 2);

}  // namespace lr::content
