#include "engine/Clock.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace lr {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void AppendNumber(std::string& out, int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  out += buf;
}

// A token longer than the rest of the text simply fails to match; pos must not exceed the string's
// size, or compare throws.
bool StartsWith(const std::string& s, size_t pos, const char* token) {
  return s.compare(pos, std::strlen(token), token) == 0;
}

}  // namespace

std::string FormatTime(const LocalTime& t, const std::string& pattern) {
  std::string out;
  out.reserve(pattern.size() + 8);
  // Longest token first, so "yyyy" is never read as two "yy". Every token is
  // ASCII and no byte of a multi-byte UTF-8 character is, so copying the
  // other bytes one by one keeps such characters intact.
  for (size_t i = 0; i < pattern.size();) {
    if (StartsWith(pattern, i, "yyyy")) {
      AppendNumber(out, t.year, 4);
      i += 4;
    } else if (StartsWith(pattern, i, "yy")) {
      // The added 100 keeps the result in 0..99 for negative years too: -1 gives 99.
      AppendNumber(out, ((t.year % 100) + 100) % 100, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "MM")) {
      AppendNumber(out, t.month, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "dd")) {
      AppendNumber(out, t.day, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "HH")) {
      AppendNumber(out, t.hour, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "mm")) {
      AppendNumber(out, t.minute, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "ss")) {
      AppendNumber(out, t.second, 2);
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  // Clamped only to keep the table index in range; t.month keeps the value passed in. 1 March 2024
  // gives 59 + 1 + 1 = 61.
  const int m = month < 1 ? 1 : month > 12 ? 12 : month;
  t.dayOfYear = kDaysBefore[m - 1] + day + (m > 2 && IsLeapYear(year) ? 1 : 0);
  return t;
}

void FixedClock::Set(int year, int month, int day, int hour, int minute, int second) {
  t_ = MakeLocalTime(year, month, day, hour, minute, second);
}

int64_t CalendarSeconds(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // The calendar counted as UTC: no day has a missing or a doubled hour.
  return static_cast<int64_t>(timegm(&tm));
}

LocalTime AddSeconds(const LocalTime& t, double seconds) {
  const std::time_t at = static_cast<std::time_t>(CalendarSeconds(t)) + static_cast<std::time_t>(seconds);
  std::tm out{};
  if (!gmtime_r(&at, &out)) return t;
  return MakeLocalTime(out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec);
}

bool ParseLocalTime(const std::string& text, LocalTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  const char* c = text.c_str();
  // %n stores the number of characters read so far and is not counted in the result, so a full
  // match returns 5.
  if (std::sscanf(c, "%4d-%2d-%2d %2d:%2d%n", &y, &mo, &d, &h, &mi, &used) != 5) return false;
  if (c[used] == ':') {
    int more = 0;
    if (std::sscanf(c + used, ":%2d%n", &s, &more) != 1) return false;
    used += more;
  }
  // Text left over after the time makes the whole parse fail.
  if (used != static_cast<int>(text.size())) return false;
  // February is allowed 29 days here; the leap-year test below then rejects 29 February in common
  // years.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] ||
      (mo == 2 && d == 29 && !IsLeapYear(y)) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  // Written only after every check, so a failed parse leaves out unchanged.
  out = MakeLocalTime(y, mo, d, h, mi, s);
  return true;
}

LocalTime SettableClock::Now() const {
  if (!set_) return system_.Now();
  // AddSeconds drops the fraction, so 59.9 elapsed seconds move the time on by 59.
  return AddSeconds(start_, (elapsed_ ? elapsed_() : 0) - base_);
}

void SettableClock::Set(const LocalTime& t) {
  start_ = t;
  base_ = elapsed_ ? elapsed_() : 0;
  set_ = true;
}

LocalTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) return LocalTime{};
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  t.dayOfYear = tm.tm_yday + 1;
  return t;
}

}  // namespace lr
