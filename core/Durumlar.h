#pragma once
// The named values of the game's two state codes. Their numbers are kept:
// the state line (app/Oyun.cpp) prints them, and the tools and tests that
// read it compare numbers.
#include <cstdint>
#include <string_view>

namespace lr {

// What the game manager is doing (OyunYK::oyunModu). Guards read it: boxes
// fall only while playing, a touch counts only while playing, and so on.
enum class OyunModu : int8_t {
  Menu = 0,            // the menu (also while the loading panel shows)
  Oyunda = 1,          // a level is being played
  BolumSonu = 2,       // the level-end panel
  KelimePatliyor = 3,  // a word's boxes explode
  BolumDegisiyor = 4,  // the next level is being opened
  EkstraHarfler = 7,   // an extra word's letters fly to the gauge
};

// The state of one letter box (KutuKod::durum).
enum class KutuDurumu : int8_t {
  Duruyor = 0,  // at rest, can be touched
  Secili = 1,   // part of the current selection
  Dusuyor = 2,  // falling into a gap below it
  Vidali = 3,   // a blank box screwed in place: never moves nor takes a touch
  Geliyor = 9,  // coming into view from above the board
};

inline int Sayi(OyunModu m) { return static_cast<int>(m); }
inline int Sayi(KutuDurumu d) { return static_cast<int>(d); }

// The one test of the edition: the Turkish edition's code is "TUR", every
// other code plays the English edition.
inline bool TurkceMi(std::string_view sDil) { return sDil == "TUR"; }

}  // namespace lr
