#pragma once
// A level line as the game reads it: "free text*XY<kind and topic>*word entry*...".
// Each word entry is an optional question number "N>", the word, then two
// digits per letter naming its box (box n sits in column n / 8, row n % 8,
// row 0 at the bottom; 56 + c is the hidden top box of column c).
#include <string>
#include <vector>

namespace lr::content {

enum class BolumTuru { Konu, Soru, Parola, Labirent };

struct SatirKelimesi {
  std::string kelime;      // upper case, UTF-8
  std::vector<int> yol;    // the box of each letter, in reading order
  int soruNo = 0;          // question number written before this word (0: none)
};

struct BolumSatiri {
  std::string serbest;     // field 0, not read by the game
  int x = 0, y = 0;        // board width and height; y already width + 1 with hidden boxes
  bool gizli = false;      // height digit 9: hidden top boxes
  BolumTuru tur = BolumTuru::Konu;
  std::string konu;        // topic title, password text or maze letters (after the marker)
  std::vector<SatirKelimesi> kelimeler;
};

// Parses a line; false with a reason when the game would not open it as a
// level of words on boxes of its board.
bool SatirOku(const std::string& satir, BolumSatiri& out, std::string& error);
std::string SatirYaz(const BolumSatiri& b);

inline constexpr int kGizliKutu = 56;  // hidden top box of column c: 56 + c
inline int KutuSutun(int n) { return n >= kGizliKutu ? n - kGizliKutu : n / 8; }

}  // namespace lr::content
