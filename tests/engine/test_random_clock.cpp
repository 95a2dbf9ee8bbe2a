#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/Clock.h"
#include "engine/Random.h"

namespace lr {
namespace {

// ---------------------------------------------------------------------------
// Random

// Pearson's chi-square statistic of observed counts against equal shares.
double ChiSquare(const std::vector<int>& counts) {
  double total = 0;
  for (int c : counts) total += c;
  const double expected = total / static_cast<double>(counts.size());
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST(Random, SequenceIsFixedForASeed) {
  // xoroshiro128+ seeded by splitmix64, high 32 bits of each output,
  // computed by an independent implementation of the published algorithms.
  // A replay recorded on one machine must give these on every other.
  struct Case {
    uint64_t seed;
    uint32_t first[5];
  };
  const Case cases[] = {
      {0, {0x509946a4, 0xd805fcac, 0xdadc02f3, 0x622e4dd9, 0xaacfd52d}},
      {1, {0x4ff5bb8d, 0xf4bb6363, 0x676ce74b, 0x85a5e215, 0xce7f0a02}},
      {20261223, {0xbafa53a3, 0x172f4b7f, 0x5787dfb4, 0x676440b6, 0x92ecde10}},
  };
  for (const Case& c : cases) {
    Random r(c.seed);
    for (uint32_t expected : c.first) EXPECT_EQ(r.NextU32(), expected) << "seed " << c.seed;
  }
}

TEST(Random, ReseedingRepeatsTheSequence) {
  Random a(42), b(7);
  std::vector<int32_t> first;
  for (int i = 0; i < 100; ++i) first.push_back(a.Range(0, 1000));
  b.Seed(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b.Range(0, 1000), first[i]) << "draw " << i;
  a.Seed(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Range(0, 1000) == first[i];
  EXPECT_LT(same, 5);  // neighbouring seeds give unrelated streams
}

TEST(Random, IntRangeStaysInBounds) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t min, maxExclusive;
  };
  const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {10, 17}, {kMin, kMax}, {kMin, kMin + 1},
                        {kMax - 1, kMax}, {-1, 0}};
  Random r(9);
  for (const Case& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      int32_t v = r.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min) << c.min << ".." << c.maxExclusive;
      ASSERT_LT(v, c.maxExclusive) << c.min << ".." << c.maxExclusive;
    }
  }
  // Empty or reversed ranges give the minimum.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 3), 5);
}

TEST(Random, IntRangeIsUniform) {
  Random r(2024);
  for (int span : {2, 7, 29}) {
    std::vector<int> counts(static_cast<size_t>(span));
    for (int i = 0; i < 2000 * span; ++i) ++counts[static_cast<size_t>(r.Range(-5, span - 5) + 5)];
    // 99.9th percentile of chi-square for 1, 6 and 28 degrees of freedom.
    const double limit = span == 2 ? 10.83 : span == 7 ? 22.46 : 56.89;
    EXPECT_LT(ChiSquare(counts), limit) << "span " << span;
  }
}

TEST(Random, LargeIntRangeHasNoModuloBias) {
  // With 3 * 2^30 results, taking a 32-bit draw modulo the span would give the
  // lowest third of the range half of all draws instead of a third.
  Random r(5);
  const int32_t min = std::numeric_limits<int32_t>::min();
  const int32_t maxExclusive =
      static_cast<int32_t>(static_cast<int64_t>(min) + (int64_t{3} << 30));
  const int32_t lowThirdEnd = min + (1 << 30);
  int low = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) low += r.Range(min, maxExclusive) < lowThirdEnd;
  EXPECT_NEAR(static_cast<double>(low) / n, 1.0 / 3.0, 0.01);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(77);
  // Between 1 and the next float up there is nothing else: both ends appear.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  int los = 0, his = 0;
  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(lo, hi);
    ASSERT_TRUE(v == lo || v == hi) << v;
    (v == lo ? los : his)++;
  }
  EXPECT_GT(los, 100);
  EXPECT_GT(his, 100);

  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(-1e30f, 1e30f);
    ASSERT_TRUE(v >= -1e30f && v <= 1e30f) << v;
    float w = r.Range(3.0f, -3.0f);  // reversed: still between the two
    ASSERT_TRUE(w >= -3.0f && w <= 3.0f) << w;
  }
}

TEST(Random, ValueIsUniformOnZeroToOne) {
  Random r(31337);
  std::vector<int> counts(10);
  for (int i = 0; i < 50000; ++i) {
    float v = r.Value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    ++counts[std::min<size_t>(9, static_cast<size_t>(v * 10))];
  }
  EXPECT_LT(ChiSquare(counts), 27.88);  // 99.9th percentile, 9 degrees of freedom
}

// ---------------------------------------------------------------------------
// Clock

TEST(Clock, FormatPatterns) {
  const LocalTime t = MakeLocalTime(2026, 12, 3, 9, 5, 7);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"yyyy", "2026"},
      {"yy", "26"},
      {"MM", "12"},
      {"dd", "03"},
      {"HH", "09"},
      {"mm", "05"},
      {"ss", "07"},
      {"yyMMdd", "261203"},
      {"ddss", "0307"},
      {"dd / MM / yyyy", "03 / 12 / 2026"},
      {"yyyy-MM-dd HH:mm:ss", "2026-12-03 09:05:07"},
      {"yyyyy", "2026y"},
      {"yyy", "26y"},
      {"MMM", "12M"},
      {"d M y H m s", "d M y H m s"},
      {"Saat HH:mm — gün dd, ağustos değil", "Saat 09:05 — gün 03, ağustos değil"},
      {"🌧dd🌧", "🌧03🌧"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(t, c.pattern), c.expected) << c.pattern;

  EXPECT_EQ(FormatTime(MakeLocalTime(7, 1, 1, 0, 0, 0), "yyyy yy"), "0007 07");
  EXPECT_EQ(FormatTime(MakeLocalTime(2000, 1, 1, 23, 59, 59), "yy HH mm ss"), "00 23 59 59");
  FixedClock clock(MakeLocalTime(2026, 12, 23, 12, 0, 0));
  EXPECT_EQ(clock.Format("dd / MM / yyyy"), "23 / 12 / 2026");
}

TEST(Clock, DayOfYear) {
  struct Case {
    int year, month, day, dayOfYear;
  };
  const Case cases[] = {
      {2026, 1, 1, 1},    {2026, 2, 28, 59},  {2026, 3, 1, 60},   {2026, 12, 31, 365},
      {2024, 2, 29, 60},  {2024, 3, 1, 61},   {2024, 12, 31, 366}, {2000, 3, 1, 61},
      {1900, 3, 1, 60},   {2100, 12, 31, 365}, {2028, 7, 4, 186},
  };
  for (const Case& c : cases) {
    FixedClock clock;
    clock.Set(c.year, c.month, c.day);
    LocalTime t = clock.Now();
    EXPECT_EQ(t.dayOfYear, c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, 12);  // the default hour of Set
  }
}

TEST(Clock, SystemClockReadsLocalTime) {
  // In UTC the local time is the calendar time of time(); the fields must
  // come out in human numbering (month 1..12, day of year 1..366).
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  LocalTime now;
  std::tm expected{};
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    now = SystemClock().Now();
    if (std::time(nullptr) != before) continue;  // crossed a second: read again
    ::gmtime_r(&before, &expected);
    break;
  }
  if (oldTz)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(now.year, expected.tm_year + 1900);
  EXPECT_EQ(now.month, expected.tm_mon + 1);
  EXPECT_EQ(now.day, expected.tm_mday);
  EXPECT_EQ(now.hour, expected.tm_hour);
  EXPECT_EQ(now.minute, expected.tm_min);
  EXPECT_EQ(now.second, expected.tm_sec);
  EXPECT_EQ(now.dayOfYear, expected.tm_yday + 1);
}

}  // namespace
}  // namespace lr
