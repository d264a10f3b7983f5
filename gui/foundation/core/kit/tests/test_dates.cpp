/*
 * Checks the conversion between calendar times and date values, which count days from 30 December
 * 1899 and hold the time of day as a fraction. MakeDate and NormalizeSystemTime lead to the value,
 * DateToSystemTime leads back. Refusals, known day numbers and rounding are tested on chosen
 * values, then both directions are run against each other over the whole range of years.
 */
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/dates.h"

namespace tg::gui {
namespace {

// Leaves dayOfWeek at its default, so the round trips below do not compare it.
SystemTime Time(int y, int mo, int d, int h, int mi, int s) {
  SystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(mo);
  t.day = static_cast<uint16_t>(d);
  t.hour = static_cast<uint16_t>(h);
  t.minute = static_cast<uint16_t>(mi);
  t.second = static_cast<uint16_t>(s);
  return t;
}

TEST(Dates, MakeDateChecksTheCalendar) {
  EXPECT_TRUE(MakeDate(2004, 2, 29, 12, 0).valid);
  EXPECT_FALSE(MakeDate(2003, 2, 29, 12, 0).valid);
  EXPECT_FALSE(MakeDate(2004, 4, 31, 0, 0).valid);
  EXPECT_FALSE(MakeDate(2004, 1, 1, 24, 0).valid);
  EXPECT_FALSE(MakeDate(2004, 1, 1, 12, 60).valid);
  EXPECT_FALSE(MakeDate(99, 12, 31, 0, 0).valid);  // before year 100
  EXPECT_FALSE(MakeDate(10000, 1, 1, 0, 0).valid);
  EXPECT_FALSE(MakeDate(2004, -1, 1, 0, 0).valid);
  EXPECT_FALSE(DateToSystemTime(MakeDate(2003, 2, 29, 12, 0)));
  EXPECT_FALSE(NormalizeSystemTime(SystemTime{}));  // all zero
}

TEST(Dates, DayCountsFrom30December1899) {
  // Day numbers of the date values: 0 = 30 December 1899, 2 = 1 January
  // 1900, 36526 = 1 January 2000 (36524 days of 1900-1999 + 2).
  EXPECT_EQ(MakeDate(1899, 12, 30, 0, 0).value, 0.0);
  EXPECT_EQ(MakeDate(1900, 1, 1, 0, 0).value, 2.0);
  EXPECT_EQ(MakeDate(2000, 1, 1, 18, 0).value, 36526.75);
  // The whole part picks the day and the size of the fraction gives the time: day -1 at 0.25, that
  // is 6:00. Read as a plain sum, -1.25 would be 18:00 on 28 December.
  EXPECT_EQ(MakeDate(1899, 12, 29, 6, 0).value, -1.25);  // the fraction counts forward
  const auto t = DateToSystemTime({36526.75, true});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 2000);
  EXPECT_EQ(t->month, 1);
  EXPECT_EQ(t->day, 1);
  EXPECT_EQ(t->hour, 18);
  EXPECT_EQ(t->dayOfWeek, 6);  // 1 January 2000 was a Saturday
  const auto before = DateToSystemTime({-1.25, true});
  ASSERT_TRUE(before);
  EXPECT_EQ(before->day, 29);
  EXPECT_EQ(before->hour, 6);
}

TEST(Dates, RoundsToTheNearestSecond) {
  const double second = 1.0 / 86400.0;
  EXPECT_EQ(DateToSystemTime({0.5 + 0.4 * second, true})->second, 0);
  EXPECT_EQ(DateToSystemTime({0.5 + 0.6 * second, true})->second, 1);
  // Day 0 is the 30th, so 0.2 seconds before 1.0 rounds to 0:00 on the 31st. The carry has to
  // reach the date, not stop at the hour.
  const auto midnight = DateToSystemTime({1.0 - 0.2 * second, true});  // rounds into the next day
  EXPECT_EQ(midnight->day, 31);
  EXPECT_EQ(midnight->hour, 0);
  // Past the last day of year 9999, which is 2958465.
  EXPECT_FALSE(DateToSystemTime({3e6, true}));
  EXPECT_FALSE(DateToSystemTime({NAN, true}));
  EXPECT_FALSE(DateToSystemTime({1.0, false}));
}

TEST(Dates, RoundTripsAreExactAcrossYears100To9999) {
  // Both ends of the range, times on either side of day 0 where the sign changes, and February in
  // a leap and in a common century year.
  std::vector<SystemTime> times = {Time(100, 1, 1, 0, 0, 0),      Time(9999, 12, 31, 23, 59, 59),
                                   Time(1899, 12, 30, 0, 0, 1),   Time(1899, 12, 29, 23, 59, 59),
                                   Time(1600, 2, 29, 12, 30, 30), Time(1900, 2, 28, 0, 0, 0)};
  // The constant seed brings the same times on the next run, so a failure can be repeated.
  std::minstd_rand rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int y = std::uniform_int_distribution<int>(100, 9999)(rng);
    // Days stop at 28, which exists in every month, so each random time must be accepted.
    times.push_back(Time(y, std::uniform_int_distribution<int>(1, 12)(rng),
                         std::uniform_int_distribution<int>(1, 28)(rng),
                         std::uniform_int_distribution<int>(0, 23)(rng),
                         std::uniform_int_distribution<int>(0, 59)(rng),
                         std::uniform_int_distribution<int>(0, 59)(rng)));
  }
  for (const SystemTime& t : times) {
    const std::optional<double> value = NormalizeSystemTime(t);
    ASSERT_TRUE(value) << t.year << "-" << t.month << "-" << t.day;
    const std::optional<SystemTime> back = DateToSystemTime({*value, true});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->year, t.year);
    EXPECT_EQ(back->month, t.month);
    EXPECT_EQ(back->day, t.day);
    EXPECT_EQ(back->hour, t.hour);
    EXPECT_EQ(back->minute, t.minute);
    EXPECT_EQ(back->second, t.second);
  }
}

}  // namespace
}  // namespace tg::gui
