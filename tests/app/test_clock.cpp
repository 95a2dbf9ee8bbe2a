// The game's own date and time after --clock and the script's clock command,
// as the game writes them down: the day it scheduled its reminders ("bldrmtrh"),
// the day of the year of the envelope's counter ("izgun") and the day the
// play button last opened the rank screen ("svytrh").
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "app/Betik.h"

namespace lr {
namespace {

using test::Game;

// A game at level 20 whose local clock starts at `start` and runs on with
// the frames, as --clock starts it.
struct ClockGame : Game {
  explicit ClockGame(const LocalTime& start) {
    ayar.fixedTime.reset();
    ayar.startTime = start;
    WriteSave(test::VeriAt(20, 300));
    Make();
    P().SetInt("blmXsglm", Gizle(20));
    session->Boot();
    session->MenuyeKadar();
  }
  void Run(const std::string& script) {
    BetikSonucu r = BetikCalistir(*session, script, [](const std::string&) {});
    ASSERT_TRUE(r.ok) << r.error;
  }
};

TEST(GameClock, StartsOnTheDayGivenAndRunsOnFromThere) {
  ClockGame g(MakeLocalTime(2027, 3, 14, 10, 0, 0));
  EXPECT_EQ(g.P().GetString("bldrmtrh"), "14 / 03 / 2027");
  EXPECT_EQ(g.P().GetInt("izgun"), 73);  // 14 March is the 73rd day of 2027
  g.Run("play\nseconds 3\n");
  EXPECT_EQ(g.P().GetString("svytrh"), "14 / 03 / 2027");
}

// The clock command sets the time given, whatever time has been played
// before it: ten minutes of play, then 23:55 is still the same day.
TEST(GameClock, TheScriptsClockCommandSetsExactlyTheTimeGiven) {
  ClockGame g(MakeLocalTime(2027, 3, 10, 9, 0, 0));
  g.Run("frames 24000\nclock 2027-03-14 23:55\nplay\nseconds 3\n");
  EXPECT_EQ(g.P().GetString("svytrh"), "14 / 03 / 2027");
  // And it runs on from there: past midnight it is the next day.
  g.Run("frames 14400\nplay\nseconds 3\n");
  EXPECT_EQ(g.P().GetString("svytrh"), "15 / 03 / 2027");
}

}  // namespace
}  // namespace lr
