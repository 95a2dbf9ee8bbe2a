// Content faults never strand the player: a level file that is incomplete
// says what is wrong (once, however often Play is pressed), and a level line
// that cannot be opened twice in a row is skipped.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "engine/Json.h"

namespace lr {
namespace {

using test::Board;

constexpr size_t kEngLevels = 2;  // the ENG level file's place in the content files

std::string LevelFile(const Bolum& b) {
  std::string s = "{";
  auto list = [&](const char* name, const std::vector<std::string>& v) {
    if (s.size() > 1) s += ",";
    json::AppendQuoted(s, name);
    s += ":[";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) s += ",";
      json::AppendQuoted(s, v[i]);
    }
    s += "]";
  };
  list("ilk", b.ilk);
  list("ekN", b.ekN);
  list("ekHLP", b.ekHLP);
  return s + "}";
}

// Runs the creation steps made ready with Make() and goes on to the menu, with
// today's rank screen already seen so that Play opens the level.
void BootToMenu(Board& b) {
  b.session->Boot();
  b.session->MenuyeKadar();
  b.P().SetString("svytrh", b.O().engine->LocalClock().Format("dd / MM / yyyy"));
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct LevelFileCase {
  const char* name;
  std::function<std::string(Bolum)> file;
  const char* note;     // in the loading-error text
  const char* balloon;  // part of what the player is told on Play
};

TEST(ContentFaults, AnIncompleteLevelFileSaysSoOnceHoweverOftenPlayIsPressed) {
  const LevelFileCase cases[] = {
      {"one level short",
       [](Bolum b) {
         b.ekN.pop_back();
         return LevelFile(b);
       },
       "* Levels: 2651 levels instead of 2652\n", "2651 levels instead of 2652"},
      {"empty lists", [](Bolum) { return LevelFile(Bolum{}); }, "* Levels: 0 levels instead of 2652\n",
       "0 levels instead of 2652"},
      {"an empty object", [](Bolum) { return std::string("{}"); }, "* Levels: 0 levels instead of 2652\n",
       "0 levels instead of 2652"},
      {"not JSON", [](Bolum) { return std::string("{\"ilk\": ["); }, "* Levels: Error\n", "not readable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.Make();
    Bolum shipped;
    ASSERT_TRUE(IcerikOku(b.O().txAssetler[kEngLevels].text, shipped));
    b.O().txAssetler[kEngLevels].text = c.file(shipped);
    BootToMenu(b);
    OyunYK& o = b.O();
    EXPECT_EQ(Count(b.ErrorLabel(), c.note), 1u) << b.ErrorLabel();
    for (int press = 0; press < 30; ++press) {
      ASSERT_TRUE(b.H().Press("goPlayButon")) << "press " << press;
      b.H().RunGameSeconds(1.5);
      ASSERT_TRUE(b.H().Visible("panelMenu"));
    }
    EXPECT_EQ(Count(b.ErrorLabel(), c.note), 1u) << b.ErrorLabel();
    EXPECT_LT(b.ErrorLabel().size(), 200u);
    // The player sees why Play opens nothing.
    EXPECT_TRUE(o.goExtraBalon->ActiveInHierarchy());
    EXPECT_NE(o.txExtraBalon->Text().text.find(c.balloon), std::string::npos) << o.txExtraBalon->Text().text;
  }
}

struct BadLineCase {
  const char* name;
  const char* line;
};

TEST(ContentFaults, ALevelThatFailsToOpenTwiceIsSkipped) {
  const BadLineCase cases[] = {
      {"too few fields", "5*34A LONG ENOUGH TOPIC TITLE*BEAR03020100"},
      {"header not digits", "5*A4ANIMALS*BEAR03020100*LION11100908"},
      {"box outside the board", "5*34ANIMALS*BEAR03020140*LION11100908"},
      {"broken word entry", "5*34ANIMALS*BEAR0302010*LION11100908"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.Make();
    Bolum levels;
    ASSERT_TRUE(IcerikOku(b.O().txAssetler[kEngLevels].text, levels));
    // In the level file itself, so that reloading the content brings it back.
    levels.ilk[5] = c.line;
    levels.ilk[6] = "6*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
    b.O().txAssetler[kEngLevels].text = LevelFile(levels);
    b.WriteSave(test::VeriAt(5, 100));
    BootToMenu(b);
    OyunYK& o = b.O();
    ASSERT_EQ(o.veri.Level(), 5);
    int presses = 0;
    while (o.veri.Level() == 5 && presses < 4) {
      ASSERT_TRUE(b.H().Press("goPlayButon"));
      b.H().RunGameSeconds(3);
      ++presses;
      ASSERT_TRUE(b.H().Visible("panelMenu"));
    }
    EXPECT_EQ(o.veri.Level(), 6);
    EXPECT_LE(presses, 2);
    // The next level plays.
    ASSERT_TRUE(b.H().Press("goPlayButon"));
    b.Idle();
    EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
    EXPECT_EQ(b.Remaining().size(), 3u);
  }
}

}  // namespace
}  // namespace lr
