#pragma once
// The levels of both editions: which board, kind and words each level of the
// sequence gets, the geometry that keeps it solvable in line order, the lines
// and the two content files (levels.json and bonus.json).
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/BolumSatiri.h"
#include "tools/letterrain-content/src/Icerik.h"
#include "tools/letterrain-content/src/Kufur.h"
#include "tools/letterrain-content/src/Tahta.h"
#include "tools/letterrain-content/src/Veri.h"

namespace lr::content {

// The game's fixed sizes: levels in ilk + ekN + ekHLP, bonus levels.
int BolumSayisi(Dil d);       // 2652 / 4363
int BonusSayisi(Dil d);       // 110 / 181
int IlkUzunlugu(Dil d);       // entries of ilk (entry 0 is never played)
// The last level of each rank (index 1 to 16; 0 is 0).
const std::vector<int>& SeviyeGecis(Dil d);
int SeviyeOf(Dil d, int bolumNo);  // the rank a level belongs to

// The board a level of the sequence gets by its rank (without hidden boxes).
struct Ebat {
  int x = 0, y = 0;
};
Ebat RutbeTahtasi(Dil d, int bolumNo);
// Hidden top boxes are used from this rank on.
int GizliBaslangic(Dil d);

// Where level `no` of the sequence is stored: list 0 ilk, 1 ekN, 2 ekHLP,
// and the index in it (the game's three-to-one and alternating orders).
struct Konum {
  int liste = 0;
  int sira = 0;
};
Konum BolumKonumu(Dil d, int no, int ilkUzunluk, int ekN, int ekHLP);

// Everything a level draws from.
struct Kaynak {
  Dil dil = Dil::ENG;
  std::vector<Konu> konular;  // cleaned: valid, unblocked, distinct words of 3 to 8 letters
  struct SoruKelimesi {
    std::string kelime;
    int soruSayisi = 1;
  };
  std::vector<SoruKelimesi> sorular;  // words of the question file the game finds, usable as level words
  struct Parola {
    std::string metin;
    std::vector<std::string> kelimeler;  // candidates: whole words of the text, masked only where they stand
    // For each letter count: the most candidates (at least three, none
    // inside another) that add up to it, in reading order.
    std::map<int, std::vector<std::string>> toplamlar;
  };
  std::vector<Parola> parolalar;
  std::vector<std::pair<std::string, double>> harfSikligi;  // filler letters of mazes
  std::map<std::string, int> derece;  // how common each level word is: 1 the most common
  KufurListesi kufur;                 // never spelt along a path of an opening board
  std::set<std::string> turkHayati;   // Turkish topics on Turkish life (a third of the topic levels)
  int Derece(const std::string& w) const {
    auto it = derece.find(w);
    return it == derece.end() ? 9 : it->second;
  }
};

// The boards a password level of a rank may take (the rank's board or a
// smaller one of at least a third of its boxes, with any number of hidden
// letters where the rank allows them), largest letter count first.
struct ParolaSecenek {
  Ebat e;
  bool gizliTahta = false;
  int gizli = 0;
  int toplam = 0;
};
std::vector<ParolaSecenek> ParolaSecenekleri(Ebat rutbe, bool gizliIzinli);

// The opening board of a level line: the letter of each box 0..55 as it
// shows when the level opens (hidden top boxes not yet in view).
std::vector<std::string> AcilisTahtasi(const BolumSatiri& b);
// A topic's word set may not come back in the same topic within this many
// levels, nor a set that shares this share (per cent) of the smaller set's words.
inline constexpr int kKumePencere = 200;
inline constexpr size_t kKumeBenzerlik = 80;
// Two word sets (KelimeKumesi) share kKumeBenzerlik per cent of the smaller one's words.
bool KumeBenzer(const std::string& a, const std::string& b);
// Every topic shows at least this many word sets (or all its levels differ).
inline constexpr size_t kKonuEnAzKume = 5;
// The word sets each topic was given and where they are played.
struct KumeGecmisi {
  std::map<std::string, std::vector<std::pair<std::vector<int>, std::string>>> konu;
  bool Yakin(const std::string& baslik, const std::string& kume, const std::vector<int>& yerler, int pencere) const;
  // The set was the topic's before while the topic has had fewer than
  // `enAz` different sets: a topic shows that many sets before any comes again.
  bool Erken(const std::string& baslik, const std::string& kume, size_t enAz) const;
};

// Reads the data files and the committed dictionary and questions.
bool KaynakYukle(const Yollar& y, Dil d, Kaynak& k, std::ostream& log);

// A level's topic, text and kind differ from those of this many levels before it.
inline constexpr int kKomsuPencere = 5;

// Levels below this many usable question words get no question or maze levels.
inline constexpr size_t kSoruKelimesiEnAz = 300;

struct Uretim {
  std::vector<std::string> ilk, ekN, ekHLP, bonus;
  // Per rank: kind counts and sizes, for the report.
  std::string ozet;
};

// Builds every level of the edition, deterministically from `tohum`.
bool BolumleriUret(const Kaynak& k, uint64_t tohum, Uretim& out, std::ostream& log);
std::string BolumJson(const Uretim& u);
std::string BonusJson(const Uretim& u);

// The Turkish topics about Turkish life and culture (data/turkish-life-tur.txt, one title a line).
std::set<std::string> TurkHayatiYukle(const Yollar& y);

// The rules of the shipped level files that need no game, in the order the
// game serves the levels (the first list, then the extension lists three
// times round): no opening board spells an offensive word along a path; no
// topic shows most words of one of its sets again within kKumePencere
// levels; every topic of the data is served; and (Turkish) the share of
// topic levels on Turkish life; with the commonness grades, that no rank's
// topic words are on average more common than the rank before's (by more
// than kDereceTolerans). `lines` and `bonus` are the files' lines.
inline constexpr double kDereceTolerans = 0.1;
std::vector<std::string> SeviyeKurallari(Dil d, const std::vector<std::string>& ilk, const std::vector<std::string>& ekN,
                                         const std::vector<std::string>& ekHLP, const std::vector<std::string>& bonus,
                                         const KufurListesi& kufur, const std::vector<Konu>& konular,
                                         const std::set<std::string>& turkHayati,
                                         const std::map<std::string, int>* derece = nullptr);
// The same on the committed files of the edition.
std::vector<std::string> SeviyeDosyalariDenetle(const Yollar& y, Dil d);

// build-levels: both editions' levels.json and bonus.json.
bool BolumleriKur(const Yollar& y, std::ostream& log, uint64_t tohum = 20260105);

// Parts shared with the tests and the check.
struct BolumIstegi {
  Ebat ebat;
  bool gizliTahta = false;  // height digit 9 (y is x + 1)
  int gizliSayi = 0;        // hidden letters to use
  BolumTuru tur = BolumTuru::Konu;
  double ortalamaUzunluk = 5;  // wanted mean word length
  int labirentUzunluk = 0;     // maze: letters on the route
  bool gizliIzinli = false;    // the rank has hidden boxes (a password level may pick a smaller board)
  std::vector<std::vector<int>> sabitYollar;  // a fixed layout: the boxes of each word in turn
  int enCokDerece = 99;        // topic words no rarer than this (the early levels)
  double hedefDerece = 0;      // topic words near this commonness first (0: no preference)
  double dereceAgirligi = 4;   // one grade off the wanted one weighs as this many earlier uses
  std::vector<int> yerler;     // where the level is played in the sequence (for the word-set window)
  const KumeGecmisi* gecmis = nullptr;
};
// One level of the wanted kind and board from the source, avoiding the keys
// in `komsular` (topic, text or kind of the neighbouring levels); false when
// nothing fitted.
bool BolumYap(const Kaynak& k, const BolumIstegi& istek, Rastgele& r, const std::vector<std::string>& komsular,
              std::map<std::string, int>& kullanim, BolumSatiri& out);
// The neighbour key of a level: its topic title, password text or kind,
// and its word set.
std::string KomsuAnahtari(const BolumSatiri& b);
std::string KelimeKumesi(const BolumSatiri& b);
// The title holds the word (KUŞLAR holds KUŞ): such a word never comes in
// that topic's levels.
bool BaslikIcerir(const std::string& baslik, const std::string& kelime, Dil d);
// Neither word inside the other, forwards or backwards.
bool IcIceMi(const std::string& a, const std::string& b);

}  // namespace lr::content
