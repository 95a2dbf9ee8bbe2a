#pragma once
// The curated data of both editions (topics, questions, password texts,
// blocklist) and the rules every entry must meet.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Metin.h"
#include "tools/letterrain-content/src/Sapka.h"
#include "tools/letterrain-content/src/Sozlukler.h"

namespace lr::content {

inline constexpr size_t kKonuEnAz = 10, kKonuEnCok = 40;     // words per topic
inline constexpr size_t kKelimeEnKisa = 3, kKelimeEnUzun = 8;  // letters of a level word
inline constexpr size_t kSoruEnUzun = 100;                    // characters of one question
inline constexpr size_t kSoruEnAz = 2500;                     // word/question pairs an edition ships with
inline constexpr size_t kParolaEnUzun = 100;                  // characters of a password text
inline constexpr size_t kParolaEnAzKelime = 3;                // hidden words in a password text

// What a level word is checked against.
struct Sozlukce {
  Dil dil = Dil::ENG;
  const Sozluk* sozluk = nullptr;
  const SapkaArama* sapka = nullptr;         // may be null
  const std::set<std::string>* blok = nullptr;  // offensive words, never level words
  // Words of the offensive lists whose innocent sense fits some topics
  // (HIYAR on SEBZELER): level words only on those topics.
  const std::map<std::string, std::set<std::string>>* izin = nullptr;
  bool Gecerli(const std::string& word) const;  // in the dictionary (through the circumflex table)
  bool Engelli(const std::string& word) const;  // never a level word (but where `izin` allows it)
  bool KonudaEngelli(const std::string& word, const std::string& baslik) const;
};

struct Konu {
  std::string baslik;
  std::vector<std::string> kelimeler;
  int satir = 0;
};
// Lines "TITLE: WORD WORD ..."; '#' at the start of a line is a comment.
std::vector<Konu> KonulariOku(const std::string& text, Dil dil, std::vector<std::string>& errors);
std::vector<std::string> KonulariDenetle(const std::vector<Konu>& konular, const Sozlukce& s);

struct SoruGirdisi {
  std::string kelime;
  std::vector<std::string> sorular;  // one or more, joined by "|" in the content file
  int satir = 0;
  std::string dosya;
};
// Lines "WORD: question | question"; '#' at the start of a line is a comment.
std::vector<SoruGirdisi> SorulariOku(const std::string& text, Dil dil, const std::string& file,
                                     std::vector<std::string>& errors);
// The word's forms that a question must not contain: the word, and for longer
// words the stem a suffix might be added to (ENG: the word less two letters
// when that leaves 4 or more; TUR: less one letter when that leaves 3 or more).
std::vector<std::string> YasakKokler(const std::string& word, Dil dil);
// The forms of the word that a clue's word may not hold anywhere: the word,
// and for Turkish also with its final consonant softened (KİTAB, AĞAC, ÇOCUĞ,
// RENG) and with its last vowel dropped (AĞZ, OĞL).
std::vector<std::string> IcindeYasak(const std::string& word, Dil dil);
// The parts of a compound or derived word that a clue may not name either:
// each split of the word into a first part of 3 letters or more that the
// dictionary holds and a rest that is a word of 3 letters or more too
// (BAG + PIPES, BUZ + DAĞI, POST + CARD) or a derivational suffix (GELİN +
// LİK, LİMON + ATA, TÜRK + ÇE, KIND + NESS); for Turkish the first part also
// softened or with its vowel dropped (KULAK -> KULAĞ), and a rest that is
// an inflected word also without its last vowel (DAĞI -> DAĞ).
std::vector<std::string> ParcaKokleri(const std::string& word, Dil dil, const Sozluk& sozluk);
// The clue's problems, if any (empty: fine). With `sozluk`, a clue's word
// that begins with one of the word's parts (ParcaKokleri) is one too: a part
// of 3 letters bare or with a plain ending (BAG, BAGS, not BAGGAGE; BUZ,
// BUZDAN), a longer English one with at most three more letters, a longer
// Turkish one with any ending (KİTAPLARIN).
std::vector<std::string> SoruKurallari(const std::string& word, const std::string& question, Dil dil,
                                       const Degistirme& table, const Sozluk* sozluk = nullptr);
std::vector<std::string> SorulariDenetle(const std::vector<SoruGirdisi>& sorular, const Sozlukce& s,
                                         const Degistirme& table);
// The content file: {"liste":[word, questions, ...]} in the substituted form.
std::string SoruJson(const std::vector<SoruGirdisi>& sorular, const Degistirme& table);

// A password text: one line of plain text; its hidden words are the words of
// 3 to 8 letters in it that are valid, unblocked dictionary words.
std::vector<std::string> ParolaKelimeleri(const std::string& text, const Sozlukce& s);
std::vector<std::string> ParolalarOku(const std::string& text);
std::vector<std::string> ParolalariDenetle(const std::vector<std::string>& parolalar, const Sozlukce& s);

}  // namespace lr::content
