#include "tools/letterrain-content/src/Bolumler.h"

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace lr::content {

namespace {

// Entry r is the last level of rank r, so a rank starts one past the entry before it: English
// level 61 is the first of rank 3. Both tables hold seventeen entries for ranks 1 to 16, and the
// huge last one leaves rank 16 open-ended.
const std::vector<int> kGecisENG{0, 20, 60, 120, 200, 300, 450, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 9999999};
const std::vector<int> kGecisTUR{0, 20, 40, 70, 110, 170, 250, 350, 500, 700, 900, 1100, 1400, 1700, 2000, 2300, 9999999};

std::vector<std::string> Harfler(const std::string& w) {
  std::vector<std::string> cps;
  KodNoktalari(w, cps);
  return cps;
}

int Uzunluk(const std::string& w) { return static_cast<int>(HarfSayisi(w)); }

// Reverses by code point; reversing the bytes would break letters that take more than one.
std::string Ters(const std::string& w) {
  auto cps = Harfler(w);
  std::string s;
  for (auto it = cps.rbegin(); it != cps.rend(); ++it) s += *it;
  return s;
}

// The letter runs of an upper-cased text (accented letters split words, as
// the level texts were built).
std::vector<std::string> Sozcukler(const std::string& buyuk) { return content::Sozcukler(Harfler(buyuk), false); }

// Steps on by one byte after a hit, so overlapping occurrences count too: ANA is found twice in
// ANANAS.
size_t AltDizeSayisi(const std::string& s, const std::string& w) {
  size_t n = 0;
  for (size_t p = s.find(w); p != std::string::npos; p = s.find(w, p + 1)) ++n;
  return n;
}

// Candidates in a random order with the least used first.
template <class T, class Anahtar>
std::vector<T> AzKullanilanlarOnce(std::vector<T> v, Rastgele& r, const std::map<std::string, int>& kullanim,
                                   Anahtar anahtar) {
  // The shuffle must come before the stable sort: entries with equal use keep their shuffled
  // order, which is where the variety comes from. Counts are read once into `say`, with 0 for keys
  // not yet in the map, and indices are sorted in place of the items.
  r.Karistir(v);
  std::vector<int> say(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    auto it = kullanim.find(anahtar(v[i]));
    say[i] = it == kullanim.end() ? 0 : it->second;
  }
  std::vector<size_t> idx(v.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return say[a] < say[b]; });
  std::vector<T> out;
  for (size_t i : idx) out.push_back(v[i]);
  return out;
}

// Words from `havuz` (in preference order) whose lengths add up to exactly
// `toplam`, as close to `hedef` words as the pool allows, no word inside
// another: a random split of the total into word lengths that the pool has
// enough words for, then the most preferred words of each length.
bool KelimeSec(const std::vector<std::string>& havuz, int toplam, int hedef, int enAz, int enCok, Rastgele& r,
               std::vector<std::string>& out) {
  // Buckets the pool by word length and keeps its order of preference within each bucket. The
  // pointers refer into `havuz`, which must stay unchanged during the call.
  std::map<int, std::vector<const std::string*>> kova;
  for (const auto& w : havuz) kova[Uzunluk(w)].push_back(&w);
  // Word counts to try, spreading out from the wanted one: with hedef 8, enAz 6 and enCok 10 the
  // order is 8, 9, 7, 10, 6.
  std::vector<int> sayilar;
  for (int d = 0; d <= 12; ++d) {
    if (hedef + d >= enAz && hedef + d <= enCok) sayilar.push_back(hedef + d);
    if (d > 0 && hedef - d >= enAz && hedef - d <= enCok) sayilar.push_back(hedef - d);
  }
  const int enKisa = static_cast<int>(kKelimeEnKisa), enUzun = static_cast<int>(kKelimeEnUzun);
  // Which (word count, letter sum) pairs the pool's lengths can make at all,
  // so that counts it cannot make cost nothing.
  const int enCokN = sayilar.empty() ? 0 : *std::max_element(sayilar.begin(), sayilar.end());
  // olur[n][t] tells whether n words can add up to t letters. Each pass over a length adds at most
  // one word of it, because n runs downwards and row n - 1 still holds the state before the pass.
  // Two words of length 3 thus mark (1, 3) in the first pass and (2, 6) in the second. Words lying
  // inside one another are not considered here, so a reachable pair can still fail below.
  std::vector<std::vector<char>> olur(static_cast<size_t>(enCokN + 1), std::vector<char>(static_cast<size_t>(toplam + 1), 0));
  olur[0][0] = 1;
  for (int l = enKisa; l <= enUzun; ++l) {
    const int adet = static_cast<int>(kova.count(l) ? kova[l].size() : 0);
    for (int kez = 0; kez < adet; ++kez) {
      bool degisti = false;
      for (int n = enCokN; n >= 1; --n)
        for (int t = toplam; t >= l; --t)
          if (!olur[static_cast<size_t>(n)][static_cast<size_t>(t)] && olur[static_cast<size_t>(n - 1)][static_cast<size_t>(t - l)]) {
            olur[static_cast<size_t>(n)][static_cast<size_t>(t)] = 1;
            degisti = true;
          }
      if (!degisti) break;
    }
  }
  for (int n : sayilar) {
    if (!olur[static_cast<size_t>(n)][static_cast<size_t>(toplam)]) continue;
    for (int deneme = 0; deneme < 24; ++deneme) {
      // The lengths: each drawn among those that keep the rest reachable.
      std::map<int, int> adet;
      std::vector<int> uz;
      int kalan = toplam;
      for (int m = n; m > 0; --m) {
        // Lengths allowed for the next word: what remains must still be divisible among m - 1
        // words of legal length, and the bucket must have a word left. For the last word (m = 1)
        // both bounds become 0, which forces its length to equal `kalan`. This list hides the
        // outer table of the same name.
        std::vector<int> olur;
        for (int l = enKisa; l <= enUzun; ++l)
          if (kalan - l >= enKisa * (m - 1) && kalan - l <= enUzun * (m - 1) &&
              adet[l] < static_cast<int>(kova[l].size()))
            olur.push_back(l);
        if (olur.empty()) break;
        const int l = olur[r.Sayi(olur.size())];
        ++adet[l];
        uz.push_back(l);
        kalan -= l;
      }
      if (kalan != 0 || static_cast<int>(uz.size()) != n) continue;
      // Longest lengths first, so a short word is passed over when it lies inside a longer one
      // already taken.
      std::sort(uz.rbegin(), uz.rend());
      std::vector<std::string> secilen;
      std::map<int, size_t> sira;
      bool ok = true;
      for (int l : uz) {
        const auto& k = kova[l];
        // The position in a bucket only moves forward. A word skipped for a clash need not be
        // looked at again, since `secilen` only grows and the clash would remain.
        size_t& i = sira[l];
        while (i < k.size() && std::any_of(secilen.begin(), secilen.end(),
                                           [&](const std::string& s) { return IcIceMi(s, *k[i]); }))
          ++i;
        if (i == k.size()) {
          ok = false;
          break;
        }
        secilen.push_back(*k[i++]);
      }
      if (!ok) continue;
      out = secilen;
      return true;
    }
  }
  return false;
}

// The geometry for words already chosen: a few play orders (the given one
// first when `sirayiKoru`), each with its own hidden columns.
bool Yerlestir(std::vector<std::string> kelimeler, const BolumIstegi& is, Rastgele& r, bool sirayiKoru,
               BolumSatiri& out) {
  // Up to ten attempts, because a given order of lengths and set of hidden columns may have no
  // layout. `kelimeler` is a copy, so shuffling it leaves the caller's list alone, and `out` is
  // written only once a layout exists.
  const int x = is.ebat.x, y = is.ebat.y;
  for (int deneme = 0; deneme < 10; ++deneme) {
    if (deneme > 0 || !sirayiKoru) r.Karistir(kelimeler);
    std::vector<int> sutunlar;
    for (int c = 0; c < x; ++c) sutunlar.push_back(c);
    r.Karistir(sutunlar);
    // The first columns of the shuffled list become the ones with a hidden box; the count is
    // capped at the board width, one per column.
    sutunlar.resize(static_cast<size_t>(std::min(is.gizliSayi, x)));
    std::vector<int> uz;
    for (const auto& w : kelimeler) uz.push_back(Uzunluk(w));
    KurmaSonucu k = YollariKur(x, y, sutunlar, uz, r);
    if (!k.ok) continue;
    out.x = x;
    out.y = y;
    out.gizli = is.gizliTahta;
    out.kelimeler.clear();
    for (size_t i = 0; i < kelimeler.size(); ++i) out.kelimeler.push_back({kelimeler[i], k.yollar[i], 0});
    return true;
  }
  return false;
}

void SoruNumaralari(const Kaynak& k, Rastgele& r, BolumSatiri& b) {
  // `sira` is the question number in force as the words are read in order, and a number is written
  // only when it changes. With three questions each, draws of 3, 3, 1 give "3>", nothing, "1>". A
  // word with fewer than two questions gets no number and leaves `sira` as it was. Draws stop at 9
  // because the line has room for one digit.
  int sira = 1;
  for (auto& w : b.kelimeler) {
    int q = 1;
    for (const auto& s : k.sorular)
      if (s.kelime == w.kelime) q = s.soruSayisi;
    w.soruNo = 0;
    if (q < 2) continue;
    const int istenen = 1 + static_cast<int>(r.Sayi(static_cast<size_t>(std::min(q, 9))));
    if (istenen != sira) {
      w.soruNo = istenen;
      sira = istenen;
    }
  }
}

// The word count that comes closest to the mean length: 30 letters at 4.8 per word give 6.25, so
// 6. It is never below two, the least a level line may have.
int HedefSayi(int toplam, double ort) { return std::max(2, static_cast<int>(std::lround(toplam / ort))); }

bool KonuYap(const Kaynak& k, const BolumIstegi& is, Rastgele& r, const std::vector<std::string>& komsular,
             std::map<std::string, int>& kullanim, BolumSatiri& out) {
  const int toplam = is.ebat.x * is.ebat.y + is.gizliSayi;
  std::vector<size_t> idx;
  for (size_t i = 0; i < k.konular.size(); ++i) idx.push_back(i);
  idx = AzKullanilanlarOnce(idx, r, kullanim, [&](size_t i) { return "K:" + k.konular[i].baslik; });
  // Difficulty grows with the topics too: the least used first, then the
  // topics whose words are on average nearest the wanted commonness.
  if (is.hedefDerece > 0) {
    std::vector<std::pair<double, size_t>> anahtar;
    for (size_t i : idx) {
      const Konu& konu = k.konular[i];
      double ort = 0;
      for (const auto& w : konu.kelimeler) ort += std::min(k.Derece(w), 6);
      ort /= std::max<size_t>(1, konu.kelimeler.size());
      auto it = kullanim.find("K:" + konu.baslik);
      anahtar.push_back({(it == kullanim.end() ? 0 : it->second) + is.dereceAgirligi * 1.25 * std::abs(ort - is.hedefDerece), i});
    }
    std::stable_sort(anahtar.begin(), anahtar.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    idx.clear();
    for (const auto& [a, i] : anahtar) idx.push_back(i);
  }
  // A topic never served yet is tried first, until a board fits it, once its
  // words are about as common as the rank wants (a topic of rare words,
  // HATTAT and HOKKA, waits for the later ranks); short lists, which only
  // fill the boards of up to 7 x 7, are let in a grade earlier there.
  auto ortalama = [&](const Konu& konu) {
    double ort = 0;
    for (const auto& w : konu.kelimeler) ort += std::min(k.Derece(w), 6);
    return ort / static_cast<double>(std::max<size_t>(1, konu.kelimeler.size()));
  };
  auto kisa = [&](const Konu& konu) {
    int harf = 0;
    for (const auto& w : konu.kelimeler) harf += Uzunluk(w);
    return harf < 75;
  };
  std::stable_partition(idx.begin(), idx.end(), [&](size_t i) {
    return !kullanim.count("U:" + k.konular[i].baslik) &&
           (is.hedefDerece <= 0 ||
            ortalama(k.konular[i]) <= is.hedefDerece + (is.hedefDerece > 1 && is.ebat.x * is.ebat.y <= 49 &&
                                                                 kisa(k.konular[i]) ? 1.75 : 0.75));
  });
  // While fewer than about a third of the topic levels so far are on
  // Turkish life, those topics come first.
  const std::string tlRutbe = std::to_string(is.yerler.empty() ? 0 : SeviyeOf(k.dil, is.yerler.front()));
  if (!k.turkHayati.empty() && kullanim["TL:tr:" + tlRutbe] * 100 < 36 * (kullanim["TL:all:" + tlRutbe] + 1))
    std::stable_partition(idx.begin(), idx.end(), [&](size_t i) { return k.turkHayati.count(k.konular[i].baslik) > 0; });
  int denenen = 0;
  for (size_t i : idx) {
    const Konu& konu = k.konular[i];
    if (std::find(komsular.begin(), komsular.end(), "K:" + konu.baslik) != komsular.end()) continue;
    if (++denenen > 400) break;
    std::vector<std::string> uygun;
    for (const auto& w : konu.kelimeler)
      if (k.Derece(w) <= is.enCokDerece) uygun.push_back(w);
    auto havuz = AzKullanilanlarOnce(uygun, r, kullanim,
                                     [&](const std::string& w) { return "W:" + konu.baslik + ":" + w; });
    if (is.hedefDerece > 0) {
      // The least used first, then the words nearest the wanted commonness.
      std::vector<std::pair<double, size_t>> anahtar;
      for (size_t i = 0; i < havuz.size(); ++i) {
        auto it = kullanim.find("W:" + konu.baslik + ":" + havuz[i]);
        const int kez = it == kullanim.end() ? 0 : it->second;
        anahtar.push_back({kez + is.dereceAgirligi * std::abs(std::min(k.Derece(havuz[i]), 6) - is.hedefDerece), i});
      }
      std::stable_sort(anahtar.begin(), anahtar.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<std::string> sirali;
      for (const auto& [a, i] : anahtar) sirali.push_back(havuz[i]);
      havuz = std::move(sirali);
    }
    std::vector<std::string> secilen;
    if (!is.sabitYollar.empty()) {
      // A fixed layout (the tutorial levels): one word of each length in turn.
      for (const auto& yol : is.sabitYollar) {
        auto it = std::find_if(havuz.begin(), havuz.end(), [&](const std::string& w) {
          if (Uzunluk(w) != static_cast<int>(yol.size())) return false;
          if (std::find(secilen.begin(), secilen.end(), w) != secilen.end()) return false;
          return std::none_of(secilen.begin(), secilen.end(), [&](const std::string& s) { return IcIceMi(s, w); });
        });
        if (it == havuz.end()) break;
        secilen.push_back(*it);
      }
      if (secilen.size() != is.sabitYollar.size()) continue;
      out.x = is.ebat.x;
      out.y = is.ebat.y;
      out.gizli = false;
      out.kelimeler.clear();
      for (size_t j = 0; j < secilen.size(); ++j) out.kelimeler.push_back({secilen[j], is.sabitYollar[j], 0});
    } else {
      const int enAz = std::max(2, (toplam + 7) / 8), enCok = toplam / 3;
      // A word set the topic had within the window is drawn again from a
      // reshuffled pool, a few times.
      bool bulundu = false;
      for (int deneme = 0; deneme < 4 && !bulundu; ++deneme) {
        if (deneme > 0) {
          const size_t bas = std::min(havuz.size(), static_cast<size_t>(2 * deneme));
          std::vector<std::string> ust(havuz.begin(), havuz.begin() + static_cast<long>(bas));
          havuz.erase(havuz.begin(), havuz.begin() + static_cast<long>(bas));
          r.Karistir(ust);
          havuz.insert(havuz.end(), ust.begin(), ust.end());
        }
        if (!KelimeSec(havuz, toplam, HedefSayi(toplam, is.ortalamaUzunluk), enAz, enCok, r, secilen)) continue;
        std::vector<std::string> sirali = secilen;
        std::sort(sirali.begin(), sirali.end());
        std::string kume;
        for (const auto& x : sirali) kume += x + " ";
        if (is.gecmis && (is.gecmis->Yakin(konu.baslik, kume, is.yerler, kKumePencere + 6) ||
                          is.gecmis->Erken(konu.baslik, kume, kKonuEnAzKume)))
          continue;
        bulundu = true;
      }
      if (!bulundu) {
        // A topic with no fresh set for this board counts as tried, so it
        // does not stay first in the queue of least used topics; one never
        // served yet stays first until a board fits it.
        if (kullanim.count("U:" + konu.baslik)) ++kullanim["K:" + konu.baslik];
        continue;
      }
      if (!Yerlestir(secilen, is, r, false, out)) continue;
    }
    out.tur = BolumTuru::Konu;
    out.konu = konu.baslik;
    return true;
  }
  return false;
}

bool SoruYap(const Kaynak& k, const BolumIstegi& is, Rastgele& r, const std::vector<std::string>& komsular,
             std::map<std::string, int>& kullanim, BolumSatiri& out) {
  if (k.sorular.size() < kSoruKelimesiEnAz) return false;
  if (std::find(komsular.begin(), komsular.end(), "H#") != komsular.end()) return false;
  std::vector<std::string> havuz;
  // The question words are as common as the rank's topic words: the rare
  // ones (SADRAZAM) wait until the wanted grade is near theirs.
  for (const auto& s : k.sorular)
    if (k.Derece(s.kelime) <= is.enCokDerece && (is.hedefDerece <= 0 || k.Derece(s.kelime) <= is.hedefDerece + 1.5))
      havuz.push_back(s.kelime);
  havuz = AzKullanilanlarOnce(havuz, r, kullanim, [](const std::string& w) { return "Q:" + w; });
  const int toplam = is.ebat.x * is.ebat.y + is.gizliSayi;
  for (int deneme = 0; deneme < 6; ++deneme) {
    std::vector<std::string> secilen;
    std::vector<std::string> parca(havuz.begin() + std::min<long>(static_cast<long>(havuz.size()), deneme * 40),
                                   havuz.end());
    const int enAz = std::max(2, (toplam + 7) / 8), enCok = toplam / 3;
    if (!KelimeSec(parca, toplam, HedefSayi(toplam, is.ortalamaUzunluk), enAz, enCok, r, secilen)) continue;
    if (!Yerlestir(secilen, is, r, false, out)) continue;
    out.tur = BolumTuru::Soru;
    out.konu.clear();
    SoruNumaralari(k, r, out);
    return true;
  }
  return false;
}

// One way to play a password text: its index in k.parolalar, the words to find, and the board with
// the number of hidden boxes they fill exactly.
struct ParolaSecimi {
  size_t metin = 0;
  std::vector<std::string> kelimeler;
  Ebat ebat;
  bool gizliTahta = false;
  int gizli = 0;
};

// The largest board of the rank's size or smaller that one of the least used
// password texts fills exactly with its words (at least three of them).
// The candidates in turn: the least used text first (every text comes
// round before any comes again), then the largest board it fills.
std::vector<ParolaSecimi> ParolaAdaylari(const Kaynak& k, const BolumIstegi& is, Rastgele& r,
                                         const std::vector<std::string>& komsular,
                                         const std::map<std::string, int>& kullanim) {
  // A text is paired with each board option whose letter total one of its word sets matches. The
  // sort key is the total minus 1000 per use. Totals reach at most 63, so one use outweighs any
  // difference in size: an unused text on 12 letters scores 12, a text used once on 63 letters
  // scores -937.
  const auto secenekler = ParolaSecenekleri(is.ebat, is.gizliIzinli);
  std::vector<size_t> idx;
  for (size_t i = 0; i < k.parolalar.size(); ++i) idx.push_back(i);
  r.Karistir(idx);
  std::vector<std::pair<double, ParolaSecimi>> aday;
  for (size_t i : idx) {
    const auto& p = k.parolalar[i];
    if (std::find(komsular.begin(), komsular.end(), "P:" + p.metin) != komsular.end()) continue;
    auto it = kullanim.find("P:" + p.metin);
    const int kez = it == kullanim.end() ? 0 : it->second;
    for (const auto& s : secenekler) {
      auto t = p.toplamlar.find(s.toplam);
      if (t != p.toplamlar.end()) aday.push_back({s.toplam - 1000.0 * kez, {i, t->second, s.e, s.gizliTahta, s.gizli}});
    }
  }
  std::stable_sort(aday.begin(), aday.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<ParolaSecimi> out;
  for (auto& [p, sc] : aday) out.push_back(std::move(sc));
  return out;
}

// Splits a long text in two lines at the space nearest its middle.
std::string IkiSatir(const std::string& metin) {
  // Texts of up to 44 code points stay on one line. Longer ones have one space replaced by "//",
  // which KomsuAnahtari turns back into a space to recover the text. `best` at 0 means no space
  // was found, and the text is then left whole.
  const auto cps = Harfler(metin);
  if (cps.size() <= 44) return metin;
  size_t best = 0;
  for (size_t i = 0; i < cps.size(); ++i)
    if (cps[i] == " " && (best == 0 || std::abs(static_cast<long>(i) - static_cast<long>(cps.size() / 2)) <
                                          std::abs(static_cast<long>(best) - static_cast<long>(cps.size() / 2))))
      best = i;
  if (best == 0) return metin;
  std::string s;
  for (size_t i = 0; i < cps.size(); ++i) s += i == best ? std::string("//") : cps[i];
  return s;
}

bool ParolaYap(const Kaynak& k, const BolumIstegi& is, Rastgele& r, const std::vector<std::string>& komsular,
               std::map<std::string, int>& kullanim, BolumSatiri& out) {
  const auto adaylar = ParolaAdaylari(k, is, r, komsular, kullanim);
  const ParolaSecimi* secilen = nullptr;
  // Tries at most 24 candidates, best first. `secilen` points into `adaylar`, which does not
  // change afterwards.
  for (size_t a = 0; a < adaylar.size() && a < 24 && !secilen; ++a) {
    const ParolaSecimi& sec = adaylar[a];
    BolumIstegi kucuk = is;
    kucuk.ebat = sec.ebat;
    kucuk.gizliTahta = sec.gizliTahta;
    kucuk.gizliSayi = sec.gizli;
    // Reading order first: the words are met in the text in that order.
    if (Yerlestir(sec.kelimeler, kucuk, r, true, out)) secilen = &sec;
  }
  if (!secilen) return false;
  const ParolaSecimi& sec = *secilen;
  const auto& p = k.parolalar[sec.metin];
  static const char* kBaslikENG[] = {"HIDDEN WORDS", "PASSWORD", "SECRET TEXT"};
  static const char* kBaslikTUR[] = {"GİZLİ KELİMELER", "ŞİFRE", "GİZLİ METİN"};
  static const char* kModlar[] = {"0", "1", "3"};
  const size_t mod = r.Sayi(3);
  const std::string baslik = (k.dil == Dil::ENG ? kBaslikENG : kBaslikTUR)[r.Sayi(3)];
  // Modes 1 and 3 drop the text's first character when they show it.
  out.tur = BolumTuru::Parola;
  // Builds mode, title and text separated by '<', for example "1<PASSWORD< text". Modes 1 and 3
  // get a leading space as the character to be dropped, so that no letter is lost.
  out.konu = std::string(kModlar[mod]) + "<" + baslik + "<" + (mod == 0 ? "" : " ") + IkiSatir(p.metin);
  return true;
}

// Every trace of `harfler` on a fixed board of letters (at most `sinir`),
// as the boxes it runs over.
std::vector<std::vector<int>> Izler(const std::vector<std::string>& tahta, const std::vector<std::string>& harfler,
                                    size_t sinir) {
  // Depth-first search over side neighbours, never using a box twice within one trace. The test
  // against `sinir` comes before the push, so each push is matched by the pop at the end. Emptied
  // boxes hold an empty string and so match no letter, which lets the caller leave out words
  // already played.
  std::vector<std::vector<int>> out;
  std::vector<int> yol;
  std::function<void(int)> ara = [&](int b) {
    if (out.size() >= sinir) return;
    yol.push_back(b);
    if (yol.size() == harfler.size()) {
      out.push_back(yol);
    } else {
      const int c = b / 8, s = b % 8;
      const int komsu[4][2] = {{c + 1, s}, {c - 1, s}, {c, s + 1}, {c, s - 1}};
      for (const auto& k : komsu) {
        if (k[0] < 0 || k[0] >= 7 || k[1] < 0 || k[1] >= 8) continue;
        const int n = 8 * k[0] + k[1];
        if (std::find(yol.begin(), yol.end(), n) != yol.end()) continue;
        if (tahta[static_cast<size_t>(n)] == harfler[yol.size()]) ara(n);
      }
    }
    yol.pop_back();
  };
  for (int b = 0; b < 56; ++b)
    if (!harfler.empty() && tahta[static_cast<size_t>(b)] == harfler[0]) ara(b);
  return out;
}

bool LabirentYap(const Kaynak& k, const BolumIstegi& is, Rastgele& r, const std::vector<std::string>& komsular,
                 std::map<std::string, int>& kullanim, BolumSatiri& out) {
  if (k.sorular.size() < kSoruKelimesiEnAz) return false;
  if (std::find(komsular.begin(), komsular.end(), "L#") != komsular.end()) return false;
  const int L = is.labirentUzunluk;
  std::vector<std::string> havuz;
  for (const auto& s : k.sorular) havuz.push_back(s.kelime);
  havuz = AzKullanilanlarOnce(havuz, r, kullanim, [](const std::string& w) { return "Q:" + w; });
  // Running sums of the square roots of the letter counts. A draw picks the first sum above a
  // random value: counts 4 and 9 give sums 2 and 5, so 2.5 picks the second letter. The index is
  // capped in case the value reaches the total.
  std::vector<double> agirlik;
  double toplamAgirlik = 0;
  // Flattened letter weights: common letters everywhere would spell the
  // short words a second time.
  for (const auto& [h, w] : k.harfSikligi) agirlik.push_back(toplamAgirlik += std::sqrt(w));
  auto harfCek = [&]() {
    const double v = r.Oran() * toplamAgirlik;
    const size_t i = static_cast<size_t>(std::upper_bound(agirlik.begin(), agirlik.end(), v) - agirlik.begin());
    return k.harfSikligi[std::min(i, k.harfSikligi.size() - 1)].first;
  };
  // The fewest extra traces among the boards built so far. The starting value doubles as the sign
  // that no attempt produced a board.
  int enAzFazla = 1 << 30;
  for (int deneme = 0; deneme < 10; ++deneme) {
    std::vector<std::string> secilen;
    const std::vector<std::string> parca(havuz.begin() + std::min<long>(static_cast<long>(havuz.size()), deneme * 40),
                                         havuz.end());
    if (!KelimeSec(parca, L, HedefSayi(L, is.ortalamaUzunluk), std::max(2, (L + 7) / 8), L / 3, r, secilen)) continue;
    const std::vector<int> yol = LabirentYolu(L, r);
    if (yol.empty()) continue;
    r.Karistir(secilen);
    // Filler letters; while a word could also be traced on other boxes at
    // its turn, a filler box of each such trace is drawn again. The board
    // with fewest such traces is kept.
    std::vector<bool> rotada(56, false);
    for (int b : yol) rotada[static_cast<size_t>(b)] = true;
    std::vector<std::string> harf(56);
    for (int b = 1; b <= 54; ++b) harf[static_cast<size_t>(b)] = harfCek();
    {
      size_t p = 0;
      for (const auto& w : secilen)
        for (const auto& h : Harfler(w)) harf[static_cast<size_t>(yol[p++])] = h;
    }
    std::vector<std::string> enIyiHarf = harf;
    int enIyiFazla = 1 << 30;
    for (int tur = 0; tur < 80; ++tur) {
      int fazla = 0;
      std::vector<int> yeniden;
      // A copy that is emptied word by word in playing order, so each word is searched for on the
      // letters still present at its turn and not through words already removed.
      std::vector<std::string> tahta = harf;
      size_t p = 0;
      for (const auto& w : secilen) {
        const auto h = Harfler(w);
        const std::vector<int> kendi(yol.begin() + static_cast<long>(p), yol.begin() + static_cast<long>(p + h.size()));
        // At most six traces per word are looked at, so `fazla` is a capped count. It serves to
        // compare boards, and only zero has a meaning of its own.
        for (const auto& iz : Izler(tahta, h, 6)) {
          // Its own boxes in another order (a palindrome) explode the same boxes.
          if (std::is_permutation(iz.begin(), iz.end(), kendi.begin())) continue;
          ++fazla;
          std::vector<int> dolgu;
          for (int b : iz)
            if (!rotada[static_cast<size_t>(b)]) dolgu.push_back(b);
          // Changing one filler letter is enough to break this trace. A trace that runs over route
          // boxes alone offers nothing to change and only adds to the count.
          if (!dolgu.empty()) yeniden.push_back(dolgu[r.Sayi(dolgu.size())]);
        }
        for (int b : kendi) tahta[static_cast<size_t>(b)].clear();
        p += h.size();
      }
      // The best letters are saved before the redraw, since new fillers can open more traces than
      // they close. When nothing can be redrawn, further rounds would give the same board, so the
      // loop ends.
      if (fazla < enIyiFazla) {
        enIyiFazla = fazla;
        enIyiHarf = harf;
      }
      if (fazla == 0 || yeniden.empty()) break;
      for (int b : yeniden) harf[static_cast<size_t>(b)] = harfCek();
    }
    // Traces over other words' boxes only: another order or route may do better.
    if (enIyiFazla >= enAzFazla) continue;
    enAzFazla = enIyiFazla;
    out.x = 7;
    out.y = 8;
    out.gizli = false;
    out.tur = BolumTuru::Labirent;
    out.konu.clear();
    // Writes the letters of boxes 1 to 54. The corner boxes 0 and 55 are not part of the text, and
    // AcilisTahtasi relies on the same shift by one when it reads the letters back.
    for (int b = 1; b <= 54; ++b) out.konu += enIyiHarf[static_cast<size_t>(b)];
    out.kelimeler.clear();
    size_t p = 0;
    for (const auto& w : secilen) {
      SatirKelimesi sk{w, {}, 0};
      for (int j = 0; j < Uzunluk(w); ++j) sk.yol.push_back(yol[p++]);
      out.kelimeler.push_back(sk);
    }
    if (enAzFazla == 0) break;
  }
  if (enAzFazla == 1 << 30) return false;
  // Numbered after the loop, because a better attempt replaces the whole word list and any numbers
  // would be lost with it.
  SoruNumaralari(k, r, out);
  return true;
}

}  // namespace

int BolumSayisi(Dil d) { return d == Dil::ENG ? 2652 : 4363; }
int BonusSayisi(Dil d) { return d == Dil::ENG ? 110 : 181; }
int IlkUzunlugu(Dil d) { return d == Dil::ENG ? 1000 : 2000; }
const std::vector<int>& SeviyeGecis(Dil d) { return d == Dil::ENG ? kGecisENG : kGecisTUR; }

// The first rank whose last level is not below `no`. Level 0 also falls in rank 1.
int SeviyeOf(Dil d, int no) {
  const auto& g = SeviyeGecis(d);
  for (size_t r = 1; r < g.size(); ++r)
    if (no <= g[r]) return static_cast<int>(r);
  return 16;
}

// The tables are indexed by rank, so entry 0 is only a filler. English level 100 is rank 3 and
// gets 5 x 6. In Turkish, rank 1 is split: levels up to 10 use 3 x 4, and 11 to 20 already use the
// 4 x 5 of rank 2.
Ebat RutbeTahtasi(Dil d, int no) {
  const int r = SeviyeOf(d, std::max(no, 1));
  if (d == Dil::ENG) {
    static const Ebat kENG[] = {{3, 4}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
    return r <= 4 ? kENG[r] : Ebat{7, 8};
  }
  static const Ebat kTUR[] = {{3, 4}, {3, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}};
  if (r == 1) return no <= 10 ? Ebat{3, 4} : Ebat{4, 5};
  return r <= 7 ? kTUR[r] : Ebat{7, 8};
}

int GizliBaslangic(Dil d) { return d == Dil::ENG ? 5 : 6; }

Konum BolumKonumu(Dil d, int no, int ilk, int ekN, int ekHLP) {
  // The first `ilk` levels use list 0 at their own number. After that Turkish alternates between
  // lists 1 and 2, while English sends every fourth level to list 2. With ilk 1000, English level
  // 1003 (b = 4) is entry 0 of list 2 and level 1004 is entry 3 of list 1. The modulo makes both
  // lists repeat for numbers past their end.
  if (no < ilk) return {0, no};
  const int b = no - ilk + 1;
  if (d == Dil::TUR) return b % 2 ? Konum{1, ((b - 1) / 2) % ekN} : Konum{2, (b / 2 - 1) % ekHLP};
  return b % 4 ? Konum{1, (b - b / 4 - 1) % ekN} : Konum{2, (b / 4 - 1) % ekHLP};
}

// The reversed forms count as well: TOP and POTS clash, because TOP backwards is POT.
bool IcIceMi(const std::string& a, const std::string& b) {
  return a.find(b) != std::string::npos || b.find(a) != std::string::npos ||
         a.find(Ters(b)) != std::string::npos || b.find(Ters(a)) != std::string::npos;
}

bool BaslikIcerir(const std::string& baslik, const std::string& kelime, Dil d) {
  // A plain substring test and not one by whole words: CAT is found in the title CATS AND DOGS.
  return BuyukHarfeDonustur(baslik, d == Dil::ENG).find(kelime) != std::string::npos;
}

// Question levels and mazes have one key per kind, so two of a kind count as neighbours whatever
// their words; topics and passwords are told apart by title or text. For a password the "//" and
// the added leading space are undone, so the key equals the "P:" plus text that ParolaAdaylari
// looks up. If the two differed, uses of a text would not be counted.
std::string KomsuAnahtari(const BolumSatiri& b) {
  switch (b.tur) {
    case BolumTuru::Soru: return "H#";
    case BolumTuru::Labirent: return "L#";
    case BolumTuru::Parola: {
      const auto p = Bol(b.konu, '<');
      std::string m = p.size() >= 3 ? p[2] : b.konu;
      for (size_t q; (q = m.find("//")) != std::string::npos;) m.replace(q, 2, " ");
      return "P:" + Kirp(m);
    }
    default: return "K:" + b.konu;
  }
}

std::string KelimeKumesi(const BolumSatiri& b) {
  std::vector<std::string> w;
  for (const auto& k : b.kelimeler) w.push_back(k.kelime);
  std::sort(w.begin(), w.end());
  std::string s;
  for (const auto& x : w) s += x + " ";
  return s;
}

bool KaynakYukle(const Yollar& y, Dil d, Kaynak& k, std::ostream& log) {
  k = Kaynak{};
  k.dil = d;
  std::string err;
  static Sozluk sozluk[2];
  static std::vector<SapkaCifti> tablo;
  Sozluk& sz = sozluk[d == Dil::TUR];
  if (!SozlukYukle(y, d, sz, err) || !SapkaYukle(y, tablo, err)) {
    log << DilKodu(d) << ": " << err << "\n";
    return false;
  }
  const SapkaArama sapka(tablo);
  const std::set<std::string> blok = BlokYukle(y, d);
  if (blok.empty()) {
    log << DilKodu(d) << ": the blocklist is missing or empty\n";
    return false;
  }
  const auto izin = IzinYukle(y, d);
  const Sozlukce s{d, &sz, &sapka, &blok, &izin};
  // A topic's word may be a word of the offensive lists in its innocent
  // sense where data/offensive-allow-*.txt names the topic; no other level may.
  auto kullanilir = [&](const std::string& w, const std::string& baslik = std::string()) {
    const int n = Uzunluk(w);
    return HarfleriGecerli(w, d) && n >= static_cast<int>(kKelimeEnKisa) && n <= static_cast<int>(kKelimeEnUzun) &&
           s.Gecerli(w) && (baslik.empty() ? !s.Engelli(w) : !s.KonudaEngelli(w, baslik));
  };
  std::vector<std::string> errs;
  for (auto& konu : KonuVerisiYukle(y, d, errs)) {
    Konu temiz{konu.baslik, {}, konu.satir};
    for (const auto& w : konu.kelimeler)
      if (kullanilir(w, konu.baslik) && !BaslikIcerir(konu.baslik, w, d) &&
          std::find(temiz.kelimeler.begin(), temiz.kelimeler.end(), w) == temiz.kelimeler.end())
        temiz.kelimeler.push_back(w);
    const bool baslikTemiz = !temiz.baslik.empty() && temiz.baslik.find_first_of("*|#<") == std::string::npos &&
                             temiz.baslik.find("   ") == std::string::npos;
    if (baslikTemiz && temiz.kelimeler.size() >= 3) k.konular.push_back(std::move(temiz));
  }
  if (!errs.empty()) {
    log << DilKodu(d) << ": " << errs.front() << "\n";
    return false;
  }
  // The question words the game finds: each entry of the list decoded with
  // the same table the game's look-up uses.
  Degistirme deg;
  if (!DegistirmeYukle(y, deg, err)) {
    log << DilKodu(d) << ": " << err << "\n";
    return false;
  }
  bool ok = true;
  const std::string qtext = DosyaOku(y.Icerik(d, "questions.json"), ok);
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  simdjson::dom::array liste;
  if (ok && !parser.parse(qtext).get(doc) && !doc["liste"].get(liste)) {
    std::vector<std::string> e;
    for (auto v : liste) {
      std::string_view sv;
      e.push_back(v.get(sv) ? std::string() : std::string(sv));
    }
    std::set<std::string> goruldu;
    for (size_t i = 0; i + 1 < e.size(); i += 2) {
      const std::string w = deg.YaziDegistir(e[i], false);
      if (!goruldu.insert(w).second || !kullanilir(w) || HarfSayisi(e[i + 1]) <= 2) continue;
      const std::string q = deg.YaziDegistir(e[i + 1], false);
      const auto parcalar = Bol(q, '|');
      bool bosVar = false;
      for (const auto& p : parcalar) bosVar = bosVar || Kirp(p).empty();
      if (bosVar) continue;
      k.sorular.push_back({w, static_cast<int>(parcalar.size())});
    }
  }
  for (const auto& metin : ParolaVerisiYukle(y, d)) {
    Kaynak::Parola p{metin, {}, {}};
    const std::string buyuk = BuyukHarfeDonustur(metin, d == Dil::ENG);
    const auto sozcukler = Sozcukler(buyuk);
    for (const auto& w : ParolaKelimeleri(metin, s)) {
      // Masked only where it stands as a word of its own.
      if (AltDizeSayisi(buyuk, w) == static_cast<size_t>(std::count(sozcukler.begin(), sozcukler.end(), w)))
        p.kelimeler.push_back(w);
    }
    const size_t n = std::min<size_t>(p.kelimeler.size(), 16);
    for (uint32_t m = 1; m < (1u << n); ++m) {
      if (__builtin_popcount(m) < 3) continue;
      std::vector<std::string> ks;
      int t = 0;
      bool ok = true;
      for (size_t j = 0; j < n && ok; ++j)
        if (m & (1u << j)) {
          for (const auto& w : ks) ok = ok && !IcIceMi(w, p.kelimeler[j]);
          ks.push_back(p.kelimeler[j]);
          t += Uzunluk(p.kelimeler[j]);
        }
      auto& best = p.toplamlar[t];
      if (ok && ks.size() > best.size()) best = ks;
    }
    for (auto it = p.toplamlar.begin(); it != p.toplamlar.end();) it = it->second.empty() ? p.toplamlar.erase(it) : std::next(it);
    if (!p.toplamlar.empty()) k.parolalar.push_back(std::move(p));
  }
  k.derece = DereceYukle(y, d);
  k.kufur = KufurYukle(y, d);
  if (d == Dil::TUR) k.turkHayati = TurkHayatiYukle(y);
  std::map<std::string, double> say;
  for (const auto& konu : k.konular)
    for (const auto& w : konu.kelimeler)
      for (const auto& h : Harfler(w)) say[h] += 1;
  for (const auto& q : k.sorular)
    for (const auto& h : Harfler(q.kelime)) say[h] += 1;
  k.harfSikligi.assign(say.begin(), say.end());
  return true;
}

std::vector<ParolaSecenek> ParolaSecenekleri(Ebat rutbe, bool gizliIzinli) {
  std::vector<ParolaSecenek> out;
  static const Ebat kTahtalar[] = {{7, 8}, {7, 7}, {6, 7}, {6, 6}, {5, 6}, {5, 5}, {4, 5}, {3, 4}};
  // Not much smaller than the rank's board: at least a third of its boxes.
  const int enAz = rutbe.x * rutbe.y / 3;
  for (Ebat e : kTahtalar) {
    if (e.x > rutbe.x || e.y > rutbe.y || e.x * e.y < enAz) continue;
    // Only boards one row taller than wide can have hidden boxes, as the line format derives the
    // height from the width there. Such a board is offered once for each count from its width down
    // to 0, so 7 x 8 covers the totals 63 to 56.
    const bool gizliOlur = gizliIzinli && e.y == e.x + 1;
    for (int g = gizliOlur ? e.x : 0; g >= 0; --g) out.push_back({e, gizliOlur && g > 0, g, e.x * e.y + g});
  }
  std::stable_sort(out.begin(), out.end(), [](const ParolaSecenek& a, const ParolaSecenek& b) { return a.toplam > b.toplam; });
  return out;
}

std::vector<std::string> AcilisTahtasi(const BolumSatiri& b) {
  // Shows the board as it stands before the first move: letters in hidden boxes (56 and up) are
  // left out and unused boxes stay empty. For a maze the filler letters go in first and the words
  // are written over them.
  std::vector<std::string> t(56);
  if (b.tur == BolumTuru::Labirent) {
    std::vector<std::string> h;
    KodNoktalari(b.konu, h);
    for (size_t i = 0; i < h.size() && i + 1 < 56; ++i) t[i + 1] = h[i];
  }
  for (const auto& w : b.kelimeler) {
    std::vector<std::string> h;
    KodNoktalari(w.kelime, h);
    for (size_t i = 0; i < h.size() && i < w.yol.size(); ++i)
      if (w.yol[i] >= 0 && w.yol[i] < 56) t[static_cast<size_t>(w.yol[i])] = h[i];
  }
  return t;
}

bool KumeBenzer(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::istringstream ia(a), ib(b);
  std::set<std::string> sa, sb;
  for (std::string w; ia >> w;) sa.insert(w);
  for (std::string w; ib >> w;) sb.insert(w);
  if (sa.empty() || sb.empty()) return false;
  size_t ortak = 0;
  for (const auto& w : sa) ortak += sb.count(w);
  return ortak * 100 >= kKumeBenzerlik * std::min(sa.size(), sb.size());
}

bool KumeGecmisi::Yakin(const std::string& baslik, const std::string& kume, const std::vector<int>& yerler,
                        int pencere) const {
  auto it = konu.find(baslik);
  if (it == konu.end()) return false;
  for (const auto& [onceki, k] : it->second) {
    if (!KumeBenzer(k, kume)) continue;
    for (int a : onceki)
      for (int b : yerler)
        if (std::abs(a - b) <= pencere) return true;
  }
  return false;
}

// True when the topic had this set before and has shown fewer than `enAz` different sets so far; a
// set may return only after enough others.
bool KumeGecmisi::Erken(const std::string& baslik, const std::string& kume, size_t enAz) const {
  auto it = konu.find(baslik);
  if (it == konu.end()) return false;
  std::set<std::string> farkli;
  bool vardi = false;
  for (const auto& [y, k] : it->second) {
    farkli.insert(k);
    vardi = vardi || k == kume;
  }
  return vardi && farkli.size() < enAz;
}

bool BolumYap(const Kaynak& k, const BolumIstegi& istek, Rastgele& r, const std::vector<std::string>& komsular,
              std::map<std::string, int>& kullanim, BolumSatiri& out) {
  bool ok = false;
  // A board that spells an offensive word along a path is made again (the
  // base list's short words, such as ASS or SEX, need a few more tries on
  // the largest boards).
  for (int deneme = 0; deneme < 100 && !ok; ++deneme) {
    out = BolumSatiri{};
    switch (istek.tur) {
      case BolumTuru::Konu: ok = KonuYap(k, istek, r, komsular, kullanim, out); break;
      case BolumTuru::Soru: ok = SoruYap(k, istek, r, komsular, kullanim, out); break;
      case BolumTuru::Parola: ok = ParolaYap(k, istek, r, komsular, kullanim, out); break;
      case BolumTuru::Labirent: ok = LabirentYap(k, istek, r, komsular, kullanim, out); break;
    }
    if (!ok) return false;
    if (!k.kufur.Bos() && !TahtadaKufur(AcilisTahtasi(out), out.x, out.tur == BolumTuru::Labirent ? 8 : out.y,
                                        k.kufur).empty()) {
      ok = false;
    }
  }
  if (!ok) return false;
  // The word set of a neighbour is never repeated either.
  const std::string kume = "S:" + KelimeKumesi(out);
  if (std::find(komsular.begin(), komsular.end(), kume) != komsular.end()) return false;
  // Only a level that is kept counts as a use of its topic, words or text.
  switch (out.tur) {
    case BolumTuru::Konu:
      ++kullanim["K:" + out.konu];
      ++kullanim["U:" + out.konu];
      if (!k.turkHayati.empty()) {
        const std::string rt = std::to_string(istek.yerler.empty() ? 0 : SeviyeOf(k.dil, istek.yerler.front()));
        ++kullanim["TL:all:" + rt];
        kullanim["TL:tr:" + rt] += k.turkHayati.count(out.konu) > 0;
      }
      for (const auto& w : out.kelimeler) ++kullanim["W:" + out.konu + ":" + w.kelime];
      break;
    case BolumTuru::Parola: ++kullanim[KomsuAnahtari(out)]; break;
    default:
      for (const auto& w : out.kelimeler) ++kullanim["Q:" + w.kelime];
  }
  return true;
}

namespace {

// What level `no` of the sequence (or bonus level `no`) asks for.
BolumIstegi Plan(Dil d, int no, bool bonus, Rastgele& r) {
  BolumIstegi is;
  int rutbe, sira;
  if (bonus) {
    // Bonus levels: larger boards from the start, the full mix of kinds.
    is.ebat = no <= 15 ? Ebat{5, 6} : no <= 40 ? Ebat{6, 7} : Ebat{7, 8};
    rutbe = no <= 15 ? 4 : no <= 40 ? 6 : 10;
    sira = no;
  } else {
    is.ebat = RutbeTahtasi(d, no);
    rutbe = SeviyeOf(d, std::max(no, 1));
    sira = no;
  }
  const int gizliRutbe = bonus ? 5 : GizliBaslangic(d);
  is.gizliIzinli = rutbe >= gizliRutbe;
  // Mean word length: grows with the rank, and slowly through the 7 x 8 ranks.
  const int tamRutbe = d == Dil::ENG ? 5 : 8;
  const int tamBaslangic = SeviyeGecis(d)[static_cast<size_t>(tamRutbe - 1)] + 1;
  if (rutbe < tamRutbe) {
    is.ortalamaUzunluk = 4.0 + (d == Dil::ENG ? 0.4 : 0.2) * (rutbe - 1);
  } else {
    const double ilerleme = bonus ? 0.5 : std::min(1.0, (no - tamBaslangic) / 2000.0);
    is.ortalamaUzunluk = 5.2 + 0.8 * ilerleme;
  }
  // Commonness of topic words: the first ranks take only the most common
  // words; from there the preference moves towards rarer words, rank by rank.
  if (!bonus) {
    is.enCokDerece = rutbe <= 2 ? 2 : rutbe <= 4 ? 3 : rutbe <= 6 ? 4 : 99;
    // The wanted grade grows rank by rank and within each rank, so that no
    // rank is easier than the one before.
    const auto& gecis = SeviyeGecis(d);
    const int bas = gecis[static_cast<size_t>(rutbe - 1)] + 1;
    const int son = rutbe < 16 ? gecis[static_cast<size_t>(rutbe)] : BolumSayisi(d);
    const double icinde = std::clamp(static_cast<double>(no - bas) / std::max(1, son - bas), 0.0, 1.0);
    const int ilkZor = d == Dil::ENG ? 5 : 6;  // the first rank past the most common words
    is.hedefDerece = rutbe < ilkZor ? 1 : 1.6 + 2.6 * (rutbe - ilkZor + icinde) / (17 - ilkZor);
    // The rare words wear out as the levels use them: the further on, the
    // more the wanted grade weighs against how often a word has been used.
    is.dereceAgirligi = 4.0 * std::max(1.0, no / 200.0) * std::max(1.0, no / 2000.0);
  } else {
    is.hedefDerece = 3;
  }
  // Kinds: from level 11 on, each block of ten levels has a question level,
  // a password level and, on 7 x 8 boards, a maze; their places shift from
  // block to block.
  is.tur = BolumTuru::Konu;
  if (bonus || no > 10) {
    const int blok = (sira - 1) / 10;
    const int yer = (sira - 1) % 10 - blok % 3;
    if (yer == 1) is.tur = BolumTuru::Soru;
    // On the largest boards every other block: the texts fill smaller ones.
    else if (yer == 4 && (is.ebat.x * is.ebat.y < 49 || blok % 2 == 0)) is.tur = BolumTuru::Parola;
    else if (yer == 7 && is.ebat.x == 7 && is.ebat.y == 8) is.tur = BolumTuru::Labirent;
  }
  if (is.tur == BolumTuru::Labirent) {
    const double ilerleme = bonus ? 0.6 : std::min(1.0, (no - tamBaslangic) / 1800.0);
    int L = 30 + 2 * static_cast<int>(std::lround(11 * ilerleme)) + 2 * (static_cast<int>(r.Sayi(3)) - 1);
    is.labirentUzunluk = std::clamp(L, 30, 54);
  }
  // Hidden top boxes on the boards one row taller than wide, from the middle
  // ranks on: more often and more of them in the higher ranks.
  if (is.gizliIzinli && is.ebat.y == is.ebat.x + 1 && is.tur != BolumTuru::Labirent) {
    const int ust = rutbe - gizliRutbe;
    const double olasilik = std::min(0.7, 0.3 + 0.05 * ust);
    if (r.Oran() < olasilik) {
      is.gizliTahta = true;
      is.gizliSayi = 1 + static_cast<int>(r.Sayi(static_cast<size_t>(std::min(is.ebat.x, 2 + ust))));
    }
  }
  return is;
}

const char* TurAdi(BolumTuru t) {
  switch (t) {
    case BolumTuru::Soru: return "question";
    case BolumTuru::Parola: return "password";
    case BolumTuru::Labirent: return "maze";
    default: return "topic";
  }
}

// Makes one level, falling back to an ordinary topic level of the same
// board when the kind asked for cannot be made, then to fewer hidden boxes.
bool BirBolum(const Kaynak& k, BolumIstegi is, Rastgele& r, const std::vector<std::string>& komsular,
              std::map<std::string, int>& kullanim, BolumSatiri& out) {
  // The first two tries keep the kind asked for, and after them a special kind becomes a topic
  // level. From the fourth failure on, one hidden box is given up each time, which changes the
  // letter total the words must reach. At zero the hidden flag goes too, so the line gets its
  // plain height digit.
  for (int deneme = 0; deneme < 6; ++deneme) {
    if (BolumYap(k, is, r, komsular, kullanim, out)) return true;
    if (deneme >= 1 && is.tur != BolumTuru::Konu) {
      is.tur = BolumTuru::Konu;
      continue;
    }
    if (deneme >= 3 && is.gizliSayi > 0) is.gizliSayi = std::max(0, is.gizliSayi - 1);
    if (is.gizliSayi == 0) is.gizliTahta = false;
  }
  return false;
}

std::vector<std::string> Anahtarlar(const BolumSatiri& b) { return {KomsuAnahtari(b), "S:" + KelimeKumesi(b)}; }

}  // namespace

bool BolumleriUret(const Kaynak& k, uint64_t tohum, Uretim& out, std::ostream& log) {
  const Dil d = k.dil;
  const int toplam = BolumSayisi(d), ilk = IlkUzunlugu(d);
  // Levels after the first list are shared out in the ratio BolumKonumu uses, so each fills a slot
  // of its own: 1239 and 413 in English, 1182 and 1181 in Turkish. Changing one side alone would
  // leave gaps or overwrite entries.
  const int ek = toplam - ilk;
  const int ekHLP = d == Dil::TUR ? ek / 2 : ek / 4, ekN = ek - ekHLP;
  out = Uretim{};
  out.ilk.assign(static_cast<size_t>(ilk), "");
  out.ekN.assign(static_cast<size_t>(ekN), "");
  out.ekHLP.assign(static_cast<size_t>(ekHLP), "");
  std::map<std::string, int> kullanim;
  KumeGecmisi gecmis;
  std::vector<BolumSatiri> dizi(static_cast<size_t>(toplam));
  struct Sayac {
    std::map<std::string, int> tur, ebat;
    int gizli = 0, kelime = 0, harf = 0, bolum = 0;
    int konuKelime = 0, derece = 0, yaygin = 0;  // topic words: count, grade sum, grade 1-2
  };
  std::map<int, Sayac> rutbeler;
  // A different constant for each language keeps the two editions from running through the same
  // random numbers.
  const uint64_t dilTohum = tohum ^ (d == Dil::ENG ? 0x454E47ULL : 0x545552ULL);
  for (int no = 0; no < toplam; ++no) {
    // Each level has its own generator, seeded from its number, so the draws spent on one level do
    // not shift those of the next. Its content still depends on earlier levels through `kullanim`,
    // `gecmis` and the neighbours.
    Rastgele r(dilTohum * 1000003ULL + static_cast<uint64_t>(no));
    BolumIstegi is = Plan(d, std::max(no, 1), false, r);
    if (no == 0) is.tur = BolumTuru::Konu;
    // The first two levels follow the tutorial finger's paths.
    if (no == 1) is.sabitYollar = {{3, 11, 19}, {2, 1, 9, 17}, {0, 8, 10, 18, 16}};
    if (no == 2) is.sabitYollar = {{3, 2, 1, 0}, {9, 17, 16, 8}, {10, 11, 19, 18}};
    // Neighbours: the levels just before, five of them, because the
    // extension lists repeat and the Turkish ones (one entry longer than the
    // other) pair each level with those 3 and 5 places on in later rounds.
    std::vector<std::string> komsular;
    for (int g = 1; g <= kKomsuPencere; ++g)
      if (no - g >= 1) for (auto& a : Anahtarlar(dizi[static_cast<size_t>(no - g)])) komsular.push_back(a);
    // The extension lists repeat: the last levels lead back to the first of them.
    if (no >= toplam - kKomsuPencere)
      for (int g = 0; g <= kKomsuPencere; ++g)
        for (auto& a : Anahtarlar(dizi[static_cast<size_t>(ilk + g)])) komsular.push_back(a);
    // Where the level is played: its place, and for the extension lists
    // the places of the next two rounds (the lists repeat).
    is.yerler = {no};
    // English has 1652 levels in the repeating part, so level 1000 is also met as 2652 and 4304.
    if (no >= ilk) is.yerler = {no, no + ek, no + 2 * ek};
    is.gecmis = &gecmis;
    BolumSatiri& b = dizi[static_cast<size_t>(no)];
    if (!BirBolum(k, is, r, komsular, kullanim, b)) {
      log << DilKodu(d) << ": no level could be made for level " << no << "\n";
      return false;
    }
    b.serbest = std::to_string(no);
    // Recorded only once the level is made, and for topic levels alone, since KonuYap is the only
    // maker that consults the history.
    if (b.tur == BolumTuru::Konu) gecmis.konu[b.konu].push_back({is.yerler, KelimeKumesi(b)});
    const Konum kn = BolumKonumu(d, no, ilk, ekN, ekHLP);
    auto& liste = kn.liste == 0 ? out.ilk : kn.liste == 1 ? out.ekN : out.ekHLP;
    liste[static_cast<size_t>(kn.sira)] = SatirYaz(b);
    // Level 0 is written to its list but left out of the statistics.
    if (no == 0) continue;
    Sayac& s = rutbeler[SeviyeOf(d, no)];
    ++s.tur[TurAdi(b.tur)];
    ++s.ebat[std::to_string(b.x) + "x" + std::to_string(b.y)];
    ++s.bolum;
    for (const auto& w : b.kelimeler) {
      if (b.tur == BolumTuru::Konu) {
        ++s.konuKelime;
        s.derece += std::min(k.Derece(w.kelime), 6);
        s.yaygin += k.Derece(w.kelime) <= 2;
      }
      ++s.kelime;
      s.harf += Uzunluk(w.kelime);
      s.gizli += std::count_if(w.yol.begin(), w.yol.end(), [](int x) { return x >= kGizliKutu; });
    }
  }
  // Bonus levels (entry 0 is never played, but is a level too).
  BolumSatiri onceki;
  // The bound is inclusive, so the list holds one entry more than the number of bonus levels. Each
  // of them avoids only the one just before it.
  for (int no = 0; no <= BonusSayisi(d); ++no) {
    Rastgele r(dilTohum * 7919ULL + 0xB0B0ULL + static_cast<uint64_t>(no));
    BolumIstegi is = Plan(d, std::max(no, 1), true, r);
    std::vector<std::string> komsular;
    if (no > 0) komsular = Anahtarlar(onceki);
    BolumSatiri b;
    if (!BirBolum(k, is, r, komsular, kullanim, b)) {
      log << DilKodu(d) << ": no bonus level could be made for bonus level " << no << "\n";
      return false;
    }
    b.serbest = "B" + std::to_string(no);
    out.bonus.push_back(SatirYaz(b));
    onceki = b;
  }
  std::ostringstream o;
  o << DilKodu(d) << " levels by rank (kinds; boards; hidden letters; words; mean letters per word):\n";
  for (const auto& [rt, s] : rutbeler) {
    o << "  rank " << rt << ": " << s.bolum << " levels;";
    for (const auto& [t, n] : s.tur) o << " " << t << " " << n;
    o << ";";
    for (const auto& [e, n] : s.ebat) o << " " << e << " " << n;
    char buf[160];
    std::snprintf(buf, sizeof buf, "; hidden %d; %.1f words; %.2f letters; topic words: grade %.2f, %.0f %% grade 1-2\n",
                  s.gizli, static_cast<double>(s.kelime) / s.bolum, static_cast<double>(s.harf) / std::max(1, s.kelime),
                  static_cast<double>(s.derece) / std::max(1, s.konuKelime),
                  100.0 * s.yaygin / std::max(1, s.konuKelime));
    o << buf;
  }
  out.ozet = o.str();
  return true;
}

namespace {

std::string Liste(const std::vector<std::string>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ",\n" : "\n") + JsonYazi(v[i]);
  return s + "\n]";
}

}  // namespace

std::string BolumJson(const Uretim& u) {
  return "{\"ilk\":" + Liste(u.ilk) + ",\n\"ekN\":" + Liste(u.ekN) + ",\n\"ekHLP\":" + Liste(u.ekHLP) + "}\n";
}

std::string BonusJson(const Uretim& u) { return "{\"bolum\":" + Liste(u.bonus) + "}\n"; }

bool BolumleriKur(const Yollar& y, std::ostream& log, uint64_t tohum) {
  // A failed load or generation ends the run at once, so the English files may already be written
  // when Turkish fails. A failed write is logged and remembered, and the other edition is still
  // built.
  bool ok = true;
  for (Dil d : {Dil::ENG, Dil::TUR}) {
    const auto t0 = std::chrono::steady_clock::now();
    Kaynak k;
    if (!KaynakYukle(y, d, k, log)) return false;
    if (k.sorular.size() < kSoruKelimesiEnAz)
      log << DilKodu(d) << ": only " << k.sorular.size()
          << " words of questions.json are usable level words; no question or maze levels\n";
    Uretim u;
    if (!BolumleriUret(k, tohum, u, log)) return false;
    std::string err;
    if (!DosyaYaz(y.CikisIcerik(d, "levels.json"), BolumJson(u), err) ||
        !DosyaYaz(y.CikisIcerik(d, "bonus.json"), BonusJson(u), err)) {
      log << "build-levels: " << err << "\n";
      ok = false;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    log << u.ozet << DilKodu(d) << ": " << u.ilk.size() + u.ekN.size() + u.ekHLP.size() << " levels (ilk "
        << u.ilk.size() << ", ekN " << u.ekN.size() << ", ekHLP " << u.ekHLP.size() << "), " << u.bonus.size() - 1
        << " bonus levels; " << k.konular.size() << " topics, " << k.sorular.size() << " question words, "
        << k.parolalar.size() << " password texts; " << static_cast<long>(ms) << " ms\n";
  }
  return ok;
}

std::set<std::string> TurkHayatiYukle(const Yollar& y) {
  bool ok = true;
  const std::string text = DosyaOku(y.Veri("turkish-life-tur.txt"), ok);
  std::set<std::string> out;
  if (!ok) return out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = Kirp(line);
    if (!line.empty() && line[0] != '#') out.insert(line);
  }
  return out;
}

std::vector<std::string> SeviyeKurallari(Dil d, const std::vector<std::string>& ilk, const std::vector<std::string>& ekN,
                                         const std::vector<std::string>& ekHLP, const std::vector<std::string>& bonus,
                                         const KufurListesi& kufur, const std::vector<Konu>& konular,
                                         const std::set<std::string>& turkHayati,
                                         const std::map<std::string, int>* derece) {
  std::vector<std::string> errs;
  if (ilk.empty() || ekN.empty() || ekHLP.empty()) return {"an empty level list"};
  const int toplam = static_cast<int>(ilk.size() + ekN.size() + ekHLP.size());
  auto satir = [&](int no) {
    const Konum k = BolumKonumu(d, no, static_cast<int>(ilk.size()), static_cast<int>(ekN.size()),
                                static_cast<int>(ekHLP.size()));
    return (k.liste == 0 ? ilk : k.liste == 1 ? ekN : ekHLP)[static_cast<size_t>(k.sira)];
  };
  std::vector<BolumSatiri> sira;
  for (int no = 0; no < toplam + 2 * (toplam - static_cast<int>(ilk.size())); ++no) {
    BolumSatiri b;
    std::string e;
    if (no > 0 && !SatirOku(satir(no), b, e)) {
      if (no < toplam) errs.push_back("level " + std::to_string(no) + ": " + e);
      b = BolumSatiri{};
      b.tur = BolumTuru::Soru;
    }
    sira.push_back(std::move(b));
  }
  auto tahta = [&](const BolumSatiri& b, const std::string& yer) {
    if (b.kelimeler.empty() || kufur.Bos()) return;
    const std::string k = TahtadaKufur(AcilisTahtasi(b), b.x, b.tur == BolumTuru::Labirent ? 8 : b.y, kufur);
    if (!k.empty()) errs.push_back(yer + ": the opening board spells " + k + " along a path");
  };
  for (int no = 1; no < toplam; ++no) tahta(sira[static_cast<size_t>(no)], "level " + std::to_string(no));
  for (size_t no = 1; no < bonus.size(); ++no) {
    BolumSatiri b;
    std::string e;
    if (SatirOku(bonus[no], b, e)) tahta(b, "bonus level " + std::to_string(no));
  }
  // Word sets again within the window, in serving order.
  std::map<std::string, std::vector<std::pair<std::string, int>>> yerler;
  std::map<std::string, int> kullanim;
  for (int n = 1; n < static_cast<int>(sira.size()); ++n) {
    const BolumSatiri& b = sira[static_cast<size_t>(n)];
    if (b.tur != BolumTuru::Konu) continue;
    const std::string kume = KelimeKumesi(b);
    auto& yer = yerler[b.konu];
    for (auto it = yer.rbegin(); it != yer.rend() && n - it->second <= kKumePencere; ++it)
      if (KumeBenzer(it->first, kume)) {
        errs.push_back("level " + std::to_string(n) + " (in serving order): most words of the topic " + b.konu +
                       " of level " + std::to_string(it->second) + " again");
        break;
      }
    yer.emplace_back(kume, n);
    if (n < toplam) ++kullanim[b.konu];
  }
  for (const auto& k : konular)
    if (!kullanim.count(k.baslik)) errs.push_back("the topic " + k.baslik + " is never served");
  if (derece) {
    // Difficulty grows: the mean grade of each rank's topic words.
    std::map<int, std::pair<double, int>> rutbe;  // rank: grade sum, words
    for (int n = 1; n < toplam; ++n) {
      const BolumSatiri& b = sira[static_cast<size_t>(n)];
      if (b.tur != BolumTuru::Konu) continue;
      auto& r = rutbe[SeviyeOf(d, n)];
      for (const auto& w : b.kelimeler) {
        auto it = derece->find(w.kelime);
        r.first += std::min(it == derece->end() ? 6 : it->second, 6);
        ++r.second;
      }
    }
    double onceki = 0;
    for (const auto& [no, r] : rutbe) {
      const double ort = r.first / std::max(1, r.second);
      if (no > 1 && ort < onceki - kDereceTolerans) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "rank %d: topic words of mean grade %.2f, more common than rank %d's %.2f", no,
                      ort, no - 1, onceki);
        errs.push_back(buf);
      }
      onceki = ort;
    }
  }
  if (d == Dil::TUR && !turkHayati.empty()) {
    for (const auto& t : turkHayati)
      if (std::none_of(konular.begin(), konular.end(), [&](const Konu& k) { return k.baslik == t; }))
        errs.push_back("data/turkish-life-tur.txt names " + t + ", which is no topic");
    std::map<int, std::pair<int, int>> rutbe;  // rank: Turkish life, all topic levels
    for (int n = 1; n < toplam; ++n) {
      const BolumSatiri& b = sira[static_cast<size_t>(n)];
      if (b.tur != BolumTuru::Konu) continue;
      auto& r = rutbe[SeviyeOf(d, n)];
      r.first += turkHayati.count(b.konu) > 0;
      ++r.second;
    }
    int hepsi = 0, tr = 0;
    for (const auto& [no, r] : rutbe) {
      hepsi += r.second;
      tr += r.first;
      if (r.first * 3 < r.second)
        errs.push_back("rank " + std::to_string(no) + ": " + std::to_string(r.first) + " of " +
                       std::to_string(r.second) + " topic levels on Turkish life (at least a third wanted)");
    }
    if (tr * 3 < hepsi)
      errs.push_back(std::to_string(tr) + " of " + std::to_string(hepsi) + " topic levels on Turkish life");
  }
  return errs;
}

std::vector<std::string> SeviyeDosyalariDenetle(const Yollar& y, Dil d) {
  std::vector<std::string> liste[4];
  int i = 0;
  for (const auto& [ad, alan] : {std::pair<const char*, const char*>{"levels.json", "ilk"}, {"levels.json", "ekN"},
                                 {"levels.json", "ekHLP"}, {"bonus.json", "bolum"}}) {
    bool ok = true;
    const std::string text = DosyaOku(y.Icerik(d, ad), ok);
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    simdjson::dom::array a;
    if (!ok || parser.parse(text).get(doc) || doc[alan].get(a))
      return {std::string("cannot read the list ") + alan + " of content/" + DilKodu(d) + "/" + ad};
    for (auto v : a) {
      std::string_view sv;
      liste[i].emplace_back(v.get(sv) ? std::string() : std::string(sv));
    }
    ++i;
  }
  std::vector<std::string> errs;
  Kaynak k;
  std::ostringstream sessiz;
  if (!KaynakYukle(y, d, k, sessiz)) return {sessiz.str()};
  return SeviyeKurallari(d, liste[0], liste[1], liste[2], liste[3], k.kufur, k.konular,
                         d == Dil::TUR ? TurkHayatiYukle(y) : std::set<std::string>{}, &k.derece);
}

}  // namespace lr::content
