#pragma once
// The gallery: every screen state of the game, each reached in a fresh
// session by the game's own buttons and operations, so that it can be drawn
// to a picture (`letterrain --gallery DIR`) and checked by the tests
// (everything inside the canvas, texts inside their boxes, captioned
// buttons, readable letters).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Oyun.h"

namespace lr {

class OyunOturumu;

struct GaleriDurumu {
  std::string ad;  // the picture's name: "menu", "popup-0", "board-7x8", ...
  // Drives a started session (at the menu) to the state; false with `hata`
  // when the game did not get there.
  std::function<bool(OyunOturumu&, std::string& hata)> hazirla;
  std::string sadeceSurum;  // "TUR": a state only that edition has
};

// Every state, in the gallery's order, for the edition ("ENG" or "TUR").
std::vector<GaleriDurumu> GaleriDurumlari(const std::string& edition);

// The gallery's session settings: in memory, offline on scripted replies,
// a fixed seed and date, so every picture of a state is the same each time
// (the screen tests take the same settings for their reference pictures).
// With `program`, its data root and online settings (what the program hands
// its sessions) are taken over.
OyunAyarlari GaleriAyarlari(const std::string& edition, const OyunAyarlari* program = nullptr);

// A fresh in-memory session of the edition with the gallery's settings,
// at the menu, with the look's captions in the edition's language.
std::unique_ptr<OyunOturumu> GaleriOturumu(const std::string& edition, std::string& hata,
                                           const OyunAyarlari* program = nullptr);

// Writes one PNG per state into `dir` (made when missing) at `w` x `h`
// pixels, without a display. Prints one line per picture to `yaz`.
// Returns 0, or 1 when a state could not be reached or a file not written
// (the others are still written).
int GaleriYaz(const std::string& dir, const std::string& edition, int w, int h,
              const std::function<void(const std::string&)>& yaz, const OyunAyarlari* program = nullptr);

}  // namespace lr
