#pragma once
// Local date and time, with the few format patterns the game uses. Tests
// inject a fixed clock.
#include <cstdint>
#include <functional>
#include <string>

namespace lr {

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfYear = 1;  // 1..366
};

// Formats with the patterns "yyyy", "yy", "MM", "dd", "HH", "mm", "ss"; any
// other character is copied. So "yyMMdd" gives "261223" and
// "dd / MM / yyyy" gives "23 / 12 / 2026".
std::string FormatTime(const LocalTime& t, const std::string& pattern);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  std::string Format(const std::string& pattern) const { return FormatTime(Now(), pattern); }
};

class SystemClock : public Clock {
 public:
  LocalTime Now() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t = {}) : t_(t) {}
  LocalTime Now() const override { return t_; }
  void Set(LocalTime t) { t_ = t; }
  // Sets date and time and derives the day of the year.
  void Set(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

 private:
  LocalTime t_;
};

LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Seconds since 1970-01-01 00:00 on the local calendar: the wall clock
// counted as UTC, so every day has 86,400 seconds and a daylight-saving
// change moves nothing (a time "24 hours later" is the same time of day
// tomorrow). The one conversion of a local time to a count of seconds.
int64_t CalendarSeconds(const LocalTime& t);

// The time `seconds` later on the calendar (whole seconds; no daylight
// saving shifts: see CalendarSeconds).
LocalTime AddSeconds(const LocalTime& t, double seconds);

// Reads "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS"; false unless it is a
// real date and time.
bool ParseLocalTime(const std::string& text, LocalTime& out);

// The system clock until Set; from then on the time set, running on by the
// seconds that `elapsed` counts (the engine's real time), so a game started
// at a chosen time (--clock, the script's clock command) lives through its
// days as a player would.
class SettableClock : public Clock {
 public:
  explicit SettableClock(std::function<double()> elapsed) : elapsed_(std::move(elapsed)) {}
  LocalTime Now() const override;
  void Set(const LocalTime& t);
  bool IsSet() const { return set_; }

 private:
  std::function<double()> elapsed_;
  SystemClock system_;
  bool set_ = false;
  LocalTime start_;
  double base_ = 0;
};

}  // namespace lr
