/*
 * Writes the message page, reads it by the game's rules, and turns it back into structured data.
 * WritePage refuses any field that the reading side would cut or alter. ReadAsGame finds the
 * markers, cleans the content, then splits it into message fields and correction lines.
 * CorrectionFor and ParsePage both work on that GameView, so the admin tool's view follows the
 * same rules as a device's. The field order in WritePage, kDefaults and the indexes in ParsePage
 * must stay in step.
 */
#include "server/Page.h"

#include <charconv>

#include "server/Text.h"

namespace lr::srv {
namespace {

const std::string kStart = "#BASLANGIC#";
const std::string kEnd = "#BiTiS#";
const std::string kSplit = "=~=";
// The line break belongs to the separator, so "==" in the middle of a line does not start a field.
const std::string kField = "\n==";
const std::string kBr = "<br class=\"wixui-rich-text__text\">";
const char* const kEntities[][2] = {{"&Ccedil;", "Ç"}, {"&ccedil;", "ç"}, {"&Uuml;", "Ü"},
                                    {"&uuml;", "ü"},   {"&Ouml;", "Ö"},   {"&ouml;", "ö"}};
// One default per message field, in the order WritePage writes them; ReadAsGame shows these when
// the block is not valid.
const char* const kDefaults[14] = {"---",  "0000", "BAŞLIK", "Açıklama", "LnkAçklm",
                                   "LnkButonYazı", "Link", "30", "0", "0", "0", "0", "0", "0"};

// The search goes on behind the inserted text, so a replacement is not itself replaced again.
// `from` must not be empty.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
}

// Empty pieces are kept: "a**b" split at "*" gives "a", "" and "b", and an empty text gives one
// empty piece.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
    out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));
  return out;
}

// An integer as .NET reads one: optional surrounding white space and sign.
bool ReadInt(std::string s, int64_t& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.erase(0, 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.pop_back();
  // from_chars takes a minus sign but no plus.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "12a" fails. On failure `out` may already hold a value, as
  // with 3000000000, which is parsed before the range check refuses it.
  return ec == std::errc() && p == s.data() + s.size() && out >= INT32_MIN && out <= INT32_MAX;
}

// True when ReadAsGame would hand the text back unchanged. Markers and separators would cut it,
// and break tags and the listed entities would be rewritten. An empty field is refused as well.
bool CarriesSafely(const std::string& s, bool multiline) {
  if (s.empty() || s.find(kStart) != std::string::npos || s.find(kEnd) != std::string::npos ||
      s.find(kSplit) != std::string::npos || s.find(kField) != std::string::npos ||
      s.find("<br") != std::string::npos)
    return false;
  for (auto& e : kEntities)
    if (s.find(e[0]) != std::string::npos) return false;
  std::vector<std::string> lines = Split(s, "\n");
  if (lines.size() > 1 && !multiline) return false;
  for (const std::string& line : lines)
    if (!ValidLabel(line, 4000)) return false;
  return true;
}

}  // namespace

size_t Utf16Length(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    // A lead byte of 0xF0 or above starts a code point beyond U+FFFF, which takes two UTF-16
    // units. "Ç" is two bytes but counts as 1.
    n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

std::string WritePage(const Page& page, std::string& error) {
  const Message& m = page.message;
  for (const std::string* f : {&m.title, &m.description, &m.linkCaption, &m.linkButton, &m.link}) {
    if (!CarriesSafely(*f, f == &m.description)) {
      error = "a message field is empty or holds text the page cannot carry: \"" + *f + "\"";
      return {};
    }
  }
  // The upper limit matches ReadInt, so every number written here can be read back.
  for (int64_t n : {m.number, m.minLevel, m.build, m.rekno}) {
    if (n < 0 || n > INT32_MAX) {
      error = "message numbers must lie between 0 and 2147483647";
      return {};
    }
  }
  std::string block = "\n";
  block += m.hasLink ? "+++ Link *" : "--- Link *";
  // Thirteen fields follow the link head, which makes the 14 pieces kDefaults expects. The last
  // one carries the line break that ends the block.
  for (const std::string& f :
       {std::to_string(m.number), m.title, m.description, m.linkCaption, m.linkButton, m.link,
        std::to_string(m.minLevel), std::to_string(m.build), std::to_string(m.rekno),
        std::string("0"), std::string("0"), std::string("0"), std::string("0\n")})
    block += kField + f;

  std::string corr;
  for (const Correction& c : page.corrections) {
    if (PlayerNumberKey(c.player).empty()) {
      error = "not a player number: \"" + c.player + "\"";
      return {};
    }
    std::string line = std::to_string(c.number) + "*" + std::to_string(c.level) + "*" +
                       std::to_string(c.coins) + "*" + std::to_string(c.gift) + "*" +
                       std::to_string(c.bonus) + "*" + std::to_string(c.flowers);
    // Each correction takes two lines, the dashed player number and then six numbers such as
    // 1*20*300*0*0*5, in the order CorrectionFor returns them.
    corr += "\n" + PlayerNumberWithDashes(PlayerNumberKey(c.player)) + "\n" + line;
  }
  corr += "\n";

  std::string text =
      "Letter Rain message page. Written by letterrain-admin; the game reads the part between "
      "the two markers.\n" + kStart + block + kSplit + corr + kEnd + "\n";
  // The game ignores pages shorter than 1001 characters.
  while (Utf16Length(text) < 1100) text += "..............................................................\n";
  return text;
}

// Fails in two stages. Without `ok` nothing was read; with `ok` but not `messageOk` the fields
// keep their defaults while the corrections are still usable.
GameView ReadAsGame(const std::string& text) {
  GameView v;
  v.fields.assign(std::begin(kDefaults), std::end(kDefaults));
  size_t start = text.find(kStart);
  size_t end = start == std::string::npos ? start : text.find(kEnd, start + kStart.size());
  if (Utf16Length(text) < 1001 || start == std::string::npos || end == std::string::npos) {
    v.error = "page shorter than 1001 characters or without its markers";
    return v;
  }
  std::string content = text.substr(start + kStart.size(), end - start - kStart.size());
  // Cleaning comes before splitting, so the separators are looked for in the text as it stands
  // without tags and entities.
  ReplaceAll(content, kBr, "");
  for (auto& e : kEntities) ReplaceAll(content, e[0], e[1]);
  if (Utf16Length(content) < 51 || content.find('~') == std::string::npos ||
      content.find('\n') == std::string::npos || content.find('*') == std::string::npos) {
    v.error = "content too short or without its separators";
    return v;
  }
  v.ok = true;
  std::vector<std::string> parts = Split(content, kSplit);
  const std::string& block = parts[0];
  if (parts.size() > 1) v.corrections = Split(parts[1], "\n");
  if (Utf16Length(block) < 51 || block.find(kField) == std::string::npos ||
      block.find("Link") == std::string::npos) {
    v.error = "* MVC Read Error\n";
    return v;
  }
  std::vector<std::string> fields = Split(block, kField);
  int64_t n;
  // Pieces 1, 7 and 8 are the message number, the lowest level and the build; `n` only receives
  // the trial results.
  if (fields.size() < 10 || !ReadInt(fields[1], n) || !ReadInt(fields[7], n) ||
      !ReadInt(fields[8], n)) {
    v.error = "* MVC Error\n";
    return v;
  }
  // A block of 10 to 13 pieces leaves the defaults in the remaining places; pieces beyond 14 are
  // appended.
  for (size_t i = 0; i < fields.size() && i < v.fields.size(); ++i) v.fields[i] = fields[i];
  if (fields.size() > v.fields.size())
    v.fields.insert(v.fields.end(), fields.begin() + v.fields.size(), fields.end());
  v.messageOk = true;
  return v;
}

// The first line equal to `player` decides: if the line after it is malformed the answer is
// nullopt, and later entries for the same player are not tried. Numbers after the sixth are
// ignored.
std::optional<std::vector<int64_t>> CorrectionFor(const GameView& view, const std::string& player) {
  const auto& lines = view.corrections;
  if (lines.size() < 2) return std::nullopt;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != player) continue;
    const std::string& line = lines[i + 1];
    if (line.find('*') == std::string::npos || Utf16Length(line) <= 8) return std::nullopt;
    std::vector<std::string> nums = Split(line, "*");
    if (nums.size() < 6) return std::nullopt;
    std::vector<int64_t> out(6);
    for (int k = 0; k < 6; ++k)
      if (!ReadInt(nums[k], out[k])) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<Page> ParsePage(const std::string& text, std::string& error) {
  GameView v = ReadAsGame(text);
  if (!v.ok || !v.messageOk) {
    error = v.error;
    return std::nullopt;
  }
  Page p;
  Message& m = p.message;
  m.hasLink = v.fields[0].find("+++") != std::string::npos;
  // The results for fields 1, 7 and 8 can be ignored, because messageOk means they have already
  // been read as integers. Field 9 had no such check and falls back to 0.
  ReadInt(v.fields[1], m.number);
  m.title = v.fields[2];
  m.description = v.fields[3];
  m.linkCaption = v.fields[4];
  m.linkButton = v.fields[5];
  m.link = v.fields[6];
  ReadInt(v.fields[7], m.minLevel);
  ReadInt(v.fields[8], m.build);
  if (!ReadInt(v.fields[9], m.rekno)) m.rekno = 0;
  for (size_t i = 0; i + 1 < v.corrections.size(); ++i) {
    // A dashed player number such as "QWE-123-456" is 11 bytes long; other lines are skipped.
    if (PlayerNumberKey(v.corrections[i]).empty() || v.corrections[i].size() != 11) continue;
    // The lookup starts from the top, so a player listed twice gets the first entry's numbers both
    // times.
    auto nums = CorrectionFor(v, v.corrections[i]);
    if (!nums) continue;
    p.corrections.push_back(Correction{v.corrections[i], (*nums)[0], (*nums)[1], (*nums)[2],
                                       (*nums)[3], (*nums)[4], (*nums)[5]});
    // Steps over the numbers line just used.
    ++i;
  }
  return p;
}

}  // namespace lr::srv
