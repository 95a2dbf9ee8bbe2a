/*
 * Lays words on a board of column stacks as chains of side-neighbouring boxes, and draws and
 * counts routes on a fixed 7 x 8 grid. YollariKur takes the words in order: it draws a random
 * path, removes its boxes from a copy of the Yigin, asks KesimUygun whether the columns left can
 * still hold the other lengths, and backs up when they cannot. YollariSina replays a finished list
 * of paths. Boxes keep their numbers (8 x column + row) while they fall. Random draws come from
 * the caller's Rastgele, so a seed repeats its result only while the order of calls stays the
 * same.
 */
#include "tools/letterrain-content/src/Tahta.h"

#include <algorithm>
#include <functional>

namespace lr::content {

uint64_t Rastgele::Sonraki() {
  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

size_t Rastgele::Sayi(size_t n) {
  if (n == 0) return 0;
  // Rejection keeps the draw uniform.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  // The limit is a multiple of n, so each remainder has equally many values below it. With n = 10,
  // UINT64_MAX % 10 is 5, so the six highest values are drawn again.
  uint64_t v;
  do v = Sonraki();
  while (v >= limit);
  return static_cast<size_t>(v % n);
}

// The top 53 bits, as many as a double's significand holds, divided by 2^53; the largest result is
// 1 - 2^-53, so 1 is never reached.
double Rastgele::Oran() { return static_cast<double>(Sonraki() >> 11) * (1.0 / 9007199254740992.0); }

Yigin::Yigin(int x, int y, const std::vector<int>& gizliSutunlar) : x_(x), y_(y), s_(static_cast<size_t>(x)) {
  for (int c = 0; c < x; ++c) {
    auto& st = s_[static_cast<size_t>(c)];
    for (int r = 0; r < y; ++r) st.push_back(8 * c + r);
    // The hidden box lands at place y, which Izlenir refuses, so it can be traced only after a box
    // below it has gone.
    if (std::find(gizliSutunlar.begin(), gizliSutunlar.end(), c) != gizliSutunlar.end()) st.push_back(56 + c);
  }
}

int Yigin::Kutu(int c, int r) const {
  if (c < 0 || c >= x_ || r < 0) return -1;
  const auto& st = s_[static_cast<size_t>(c)];
  return r < static_cast<int>(st.size()) ? st[static_cast<size_t>(r)] : -1;
}

int Yigin::Toplam() const {
  int n = 0;
  for (const auto& st : s_) n += static_cast<int>(st.size());
  return n;
}

// On success c and r hold the place; after a failed search c is x_, so callers must test the
// result before they index with it.
bool Yigin::Yer(int b, int& c, int& r) const {
  for (c = 0; c < x_; ++c) {
    const auto& st = s_[static_cast<size_t>(c)];
    for (r = 0; r < static_cast<int>(st.size()); ++r)
      if (st[static_cast<size_t>(r)] == b) return true;
  }
  return false;
}

bool Yigin::YolIzlenir(const std::vector<int>& yol) const {
  int pc = 0, pr = 0;
  for (size_t i = 0; i < yol.size(); ++i) {
    int c, r;
    if (!Yer(yol[i], c, r) || r >= y_) return false;
    // The neighbour test alone would let a path step back, as in A, B, A, so earlier boxes are
    // looked up too.
    if (std::find(yol.begin(), yol.begin() + static_cast<long>(i), yol[i]) != yol.begin() + static_cast<long>(i))
      return false;
    if (i > 0 && std::abs(c - pc) + std::abs(r - pr) != 1) return false;
    pc = c;
    pr = r;
  }
  return true;
}

// Erasing keeps the order of the boxes that stay: a column 0, 1, 2 that loses 1 becomes 0, 2, and
// box 2 now sits at place 1.
void Yigin::Cikar(const std::vector<int>& yol) {
  for (auto& st : s_)
    st.erase(std::remove_if(st.begin(), st.end(),
                            [&](int b) { return std::find(yol.begin(), yol.end(), b) != yol.end(); }),
             st.end());
}

bool KesimUygun(const std::vector<int>& sutunBoylari, const std::vector<int>& uzunluklar) {
  // Heights 8, 0, 3 give the pieces 8 and 3. Lengths 4, 4, 3 fill them; 6 and 5 do not, since 6
  // leaves 2 of the 8 and 5 fits neither 2 nor 3.
  std::vector<int> parca;
  int cur = 0;
  for (int b : sutunBoylari) {
    if (b > 0) cur += b;
    else if (cur > 0) parca.push_back(cur), cur = 0;
  }
  if (cur > 0) parca.push_back(cur);
  std::vector<int> l = uzunluklar;
  std::sort(l.rbegin(), l.rend());
  long toplam = 0;
  for (int v : l) toplam += v;
  long alan = 0;
  for (int v : parca) alan += v;
  if (toplam != alan) return false;
  if (parca.size() <= 1) return true;
  // Longest word first into each piece with room; pieces with equal room
  // left are the same choice.
  std::function<bool(size_t)> yerlestir = [&](size_t i) {
    // The sums are equal, so once every word has found room each piece is exactly full.
    if (i == l.size()) return true;
    for (size_t p = 0; p < parca.size(); ++p) {
      if (parca[p] < l[i]) continue;
      bool ayni = false;
      for (size_t q = 0; q < p && !ayni; ++q) ayni = parca[q] == parca[p];
      if (ayni) continue;
      parca[p] -= l[i];
      const bool ok = yerlestir(i + 1);
      parca[p] += l[i];
      if (ok) return true;
    }
    return false;
  };
  return yerlestir(0);
}

namespace {

// A random chain of k traceable side-neighbouring boxes, by a randomised
// depth-first walk from a random start (a few starts, a bounded search).
bool RastgeleYol(const Yigin& t, int k, Rastgele& r, std::vector<int>& out) {
  // k must be 1 or more, as the walk starts with one box. False can also mean that no chain turned
  // up within the budget, not that none exists.
  std::vector<std::pair<int, int>> hucre;
  for (int c = 0; c < t.X(); ++c)
    for (int s = 0; s < std::min(t.Y(), t.Boy(c)); ++s) hucre.emplace_back(c, s);
  if (static_cast<int>(hucre.size()) < k) return false;
  static const int kYon[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int deneme = 0; deneme < 4; ++deneme) {
    auto [c0, r0] = hucre[r.Sayi(hucre.size())];
    std::vector<std::pair<int, int>> yol{{c0, r0}};
    // Counts the calls of ilerle from one start. Once it is spent, calls with an unfinished chain
    // fail at once and the walk unwinds.
    int butce = 200;
    std::function<bool()> ilerle = [&]() {
      if (static_cast<int>(yol.size()) == k) return true;
      if (--butce < 0) return false;
      int sira[4] = {0, 1, 2, 3};
      for (int i = 3; i > 0; --i) std::swap(sira[i], sira[r.Sayi(static_cast<size_t>(i + 1))]);
      for (int d : sira) {
        const int c = yol.back().first + kYon[d][0], s = yol.back().second + kYon[d][1];
        if (!t.Izlenir(c, s)) continue;
        if (std::find(yol.begin(), yol.end(), std::make_pair(c, s)) != yol.end()) continue;
        yol.emplace_back(c, s);
        if (ilerle()) return true;
        yol.pop_back();
      }
      return false;
    };
    if (ilerle()) {
      out.clear();
      // Stored as box numbers, because the coordinates stop being true when the stacks fall.
      for (auto [c, s] : yol) out.push_back(t.Kutu(c, s));
      return true;
    }
  }
  return false;
}

}  // namespace

KurmaSonucu YollariKur(int x, int y, const std::vector<int>& gizliSutunlar, const std::vector<int>& uzunluklar,
                       Rastgele& r, long adimSiniri, int aday) {
  KurmaSonucu sonuc;
  const Yigin ilk(x, y, gizliSutunlar);
  long toplam = 0;
  for (int l : uzunluklar) toplam += l;
  if (toplam != ilk.Toplam()) return sonuc;
  // Each level works on its own board, so backing up only has to drop the last path from
  // sonuc.yollar. sonuc.adim is shared by all levels and limits the whole search.
  std::function<bool(const Yigin&, size_t)> kur = [&](const Yigin& t, size_t i) {
    if (i == uzunluklar.size()) return t.Toplam() == 0;
    std::vector<std::vector<int>> denenen;
    const std::vector<int> kalan(uzunluklar.begin() + static_cast<long>(i) + 1, uzunluklar.end());
    for (int a = 0; a < aday && sonuc.adim < adimSiniri; ++a) {
      std::vector<int> yol;
      // A failed draw ends this word's tries and sends the search back to the word before.
      if (!RastgeleYol(t, uzunluklar[i], r, yol)) return false;
      // A repeated path uses up one of the `aday` tries but does not count towards adimSiniri.
      if (std::find(denenen.begin(), denenen.end(), yol) != denenen.end()) continue;
      denenen.push_back(yol);
      ++sonuc.adim;
      Yigin n = t;
      n.Cikar(yol);
      std::vector<int> boy;
      for (int c = 0; c < x; ++c) boy.push_back(n.Boy(c));
      // Goes by lengths alone, so a board that passes may still have no paths; it cuts off
      // hopeless boards before the deeper search.
      if (!KesimUygun(boy, kalan)) continue;
      sonuc.yollar.push_back(yol);
      if (kur(n, i + 1)) return true;
      sonuc.yollar.pop_back();
    }
    return false;
  };
  sonuc.ok = kur(ilk, 0);
  if (!sonuc.ok) sonuc.yollar.clear();
  return sonuc;
}

std::string YollariSina(int x, int y, const std::vector<int>& gizliSutunlar,
                        const std::vector<std::vector<int>>& yollar) {
  Yigin t(x, y, gizliSutunlar);
  for (size_t i = 0; i < yollar.size(); ++i) {
    // The path is tested on the board the earlier words left, so its removal has to follow the
    // test.
    if (!t.YolIzlenir(yollar[i])) return "word " + std::to_string(i + 1) + " is not a chain of traceable boxes at its turn";
    t.Cikar(yollar[i]);
  }
  if (t.Toplam() != 0) return std::to_string(t.Toplam()) + " boxes are left after the last word";
  return "";
}

std::vector<int> LabirentYolu(int uzunluk, Rastgele& r) {
  // The shortest way from box 0 to box 55 has 14 boxes, 12 without its ends, and each detour adds
  // two. So the length is even, and at most 54: the 56 boxes less the two ends.
  if (uzunluk < 12 || uzunluk > 54 || uzunluk % 2) return {};
  using Hucre = std::pair<int, int>;  // column, row
  auto icinde = [](Hucre h) { return h.first >= 0 && h.first < 7 && h.second >= 0 && h.second < 8; };
  for (int deneme = 0; deneme < 40; ++deneme) {
    // A random shortest staircase from box 0 to box 55 ...
    std::vector<int> adim(13);
    // Six steps across and seven up lead from (0, 0) to (6, 7) in whatever order they come.
    for (size_t i = 0; i < adim.size(); ++i) adim[i] = i < 6 ? 0 : 1;
    r.Karistir(adim);
    std::vector<Hucre> yol{{0, 0}};
    for (int a : adim) yol.push_back({yol.back().first + (a == 0), yol.back().second + (a == 1)});
    // ... grown by detours (one step becomes three around two free boxes)
    // and corner flips (a box moves to the free corner of its 2 x 2 square).
    std::vector<std::vector<bool>> dolu(7, std::vector<bool>(8, false));
    for (auto [c, s] : yol) dolu[static_cast<size_t>(c)][static_cast<size_t>(s)] = true;
    auto bos = [&](Hucre h) { return icinde(h) && !dolu[static_cast<size_t>(h.first)][static_cast<size_t>(h.second)]; };
    for (int hamle = 0; hamle < 60000 && static_cast<int>(yol.size()) < uzunluk + 2; ++hamle) {
      if (r.Sayi(2) == 0) {
        const size_t i = r.Sayi(yol.size() - 1);
        const Hucre a = yol[i], b = yol[i + 1];
        const int dc = b.first - a.first, ds = b.second - a.second;
        const int yon = r.Sayi(2) ? 1 : -1;
        // (ds, dc) is at right angles to the step. From (0, 0) to (1, 0) with yon = 1 the new
        // boxes are (0, 1) and (1, 1), inserted in that order so the chain stays joined.
        const Hucre a2{a.first + ds * yon, a.second + dc * yon}, b2{b.first + ds * yon, b.second + dc * yon};
        if (!bos(a2) || !bos(b2)) continue;
        yol.insert(yol.begin() + static_cast<long>(i) + 1, {a2, b2});
        dolu[static_cast<size_t>(a2.first)][static_cast<size_t>(a2.second)] = true;
        dolu[static_cast<size_t>(b2.first)][static_cast<size_t>(b2.second)] = true;
      } else {
        // The index runs from 1 to size - 2, so the two ends never move. A flip keeps the length
        // but can open room for detours.
        const size_t i = 1 + r.Sayi(yol.size() - 2);
        const Hucre p = yol[i - 1], h = yol[i], n = yol[i + 1];
        if (p.first == n.first || p.second == n.second) continue;
        // With p = (0, 0), h = (1, 0) and n = (1, 1) this is (0, 1), a neighbour of both p and n.
        const Hucre k{p.first + n.first - h.first, p.second + n.second - h.second};
        if (!bos(k)) continue;
        dolu[static_cast<size_t>(h.first)][static_cast<size_t>(h.second)] = false;
        dolu[static_cast<size_t>(k.first)][static_cast<size_t>(k.second)] = true;
        yol[i] = k;
      }
    }
    // Growth by two from an even size cannot pass the target, so a mismatch means the moves ran
    // out, and a new staircase is tried.
    if (static_cast<int>(yol.size()) != uzunluk + 2) continue;
    std::vector<int> out;
    for (size_t i = 1; i + 1 < yol.size(); ++i) out.push_back(8 * yol[i].first + yol[i].second);
    return out;
  }
  return {};
}

int IzSayisi(const std::vector<std::string>& kutuHarfleri, const std::vector<std::string>& harfler, int sinir) {
  if (harfler.empty()) return 0;
  int say = 0;
  std::vector<bool> kullanildi(56, false);
  // Counts traces, not sets of boxes: with A in boxes 0 and 2 and B in box 1, ABA is found from
  // either end and counts as two.
  std::function<void(int, size_t)> ara = [&](int b, size_t i) {
    if (say >= sinir) return;
    if (i + 1 == harfler.size()) {
      ++say;
      return;
    }
    kullanildi[static_cast<size_t>(b)] = true;
    const int c = b / 8, s = b % 8;
    const int komsu[4][2] = {{c + 1, s}, {c - 1, s}, {c, s + 1}, {c, s - 1}};
    for (const auto& k : komsu) {
      if (k[0] < 0 || k[0] >= 7 || k[1] < 0 || k[1] >= 8) continue;
      const int n = 8 * k[0] + k[1];
      if (kullanildi[static_cast<size_t>(n)] || kutuHarfleri[static_cast<size_t>(n)] != harfler[i + 1]) continue;
      ara(n, i + 1);
    }
    // Freed again so that other traces may pass through this box.
    kullanildi[static_cast<size_t>(b)] = false;
  };
  for (int b = 0; b < 56 && say < sinir; ++b)
    if (static_cast<size_t>(b) < kutuHarfleri.size() && kutuHarfleri[static_cast<size_t>(b)] == harfler[0]) ara(b, 0);
  return say;
}

}  // namespace lr::content
