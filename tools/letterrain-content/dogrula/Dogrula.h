#pragma once
// Proof that every level can be played as laid out, with the game's own core
// (reached through the puzzle's narrow interface, app/Bulmaca.h): each level
// is opened by the game, its words are traced in line order by a finger
// through the real touch handlers and word check, and the board must empty
// without any word being torn or exploded by itself.
#include <memory>
#include <ostream>
#include <string>

#include "app/Bulmaca.h"
#include "tools/letterrain-content/src/BolumSatiri.h"
#include "tools/letterrain-content/src/Icerik.h"

namespace lr::content {

// A headless game session of the edition, on the content folder `icerik`,
// in the game screen; null (with `error`) when it does not load.
std::unique_ptr<Bulmaca> OyunAc(Dil d, const std::string& icerik, std::string& error);

// Opens level `no` (a bonus level when `bonus`) of the session's content,
// which must read as `beklenen`, and plays it word by word. Empty when the
// level was cleared as laid out, else what went wrong.
std::string BolumOyna(Bulmaca& o, int no, bool bonus, const BolumSatiri& beklenen);

// Opens `satir` as the session's next level (the game's test line) and plays it.
std::string SatirOyna(Bulmaca& o, const std::string& satir);

// The whole check of the committed levels of both editions: counts, formats,
// words, questions, neighbours, and every level played, one level after another.
// (The game's log keeps one shared list of recent lines, so the sessions
// are not run in threads; one pass takes well under a minute.)
bool SeviyeleriDogrula(const Yollar& y, std::ostream& log);

}  // namespace lr::content
