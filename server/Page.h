#pragma once
// The message page the game fetches once per run: a message block and the
// save corrections between the markers "#BASLANGIC#" and "#BiTiS#". The
// writer makes pages that the game's reading rules accept and that read back
// unchanged; ReadAsGame applies those rules step by step, so tests and the
// admin tool see the page as a device will.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lr::srv {

struct Message {
  bool hasLink = false;
  int64_t number = 0;
  std::string title, description, linkCaption, linkButton, link;
  int64_t minLevel = 30;
  int64_t build = 0;
  int64_t rekno = 0;
};

struct Correction {
  std::string player;  // with dashes, as the device holds it: "QWE-123-456"
  int64_t number = 0, level = 0, coins = 0, gift = 0, bonus = 0, flowers = 0;
};

struct Page {
  Message message;
  std::vector<Correction> corrections;
};

// The page text, or an empty string and `error` when a field holds text the
// format cannot carry (markers, separators, the tags the game removes).
std::string WritePage(const Page& page, std::string& error);

// What a device makes of a page: `ok` when the page passes the checks of the
// whole text and of its content; `messageOk` when the message block is valid;
// `fields` the message fields (14 entries, defaults where the block is not
// valid); `corrections` the lines of the corrections block.
struct GameView {
  bool ok = false;
  bool messageOk = false;
  std::string error;
  std::vector<std::string> fields;
  std::vector<std::string> corrections;
};
GameView ReadAsGame(const std::string& text);

// The six numbers a device with player number `player` finds, if any.
std::optional<std::vector<int64_t>> CorrectionFor(const GameView& view, const std::string& player);

// The page as structured data (for the admin tool, which edits it): nullopt
// when it is not a readable page.
std::optional<Page> ParsePage(const std::string& text, std::string& error);

// Length in UTF-16 units, the measure the game's checks use.
size_t Utf16Length(const std::string& s);

}  // namespace lr::srv
