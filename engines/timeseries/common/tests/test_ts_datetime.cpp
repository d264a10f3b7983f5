// Calendar arithmetic of the time-series engines. Expected dates are read off
// the Gregorian calendar.
#include <gtest/gtest.h>

#include "timeseries/common/ts_datetime.h"

namespace {

using tg::ts::datetime_rec;

// Stores the parts unchecked, so a case can hold day 0 or hour 24. The tag keeps its default.
datetime_rec at(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0) {
  datetime_rec r;
  r.year = y, r.month = mo, r.day = d, r.hour = h, r.minute = mi, r.second = s;
  return r;
}

// Compares the printed form, so a failure shows readable dates; the tag is not part of that form
// and needs its own check.
void expect_time(const datetime_rec& r, const datetime_rec& want) {
  EXPECT_EQ(tg::ts::datetime_to_text(r), tg::ts::datetime_to_text(want));
}

// 1900 and 2000 separate the century rule from the 400-year rule: a plain test for division by 4
// would take 1900 for a leap year.
TEST(TsDatetime, LeapYearsAndMonthLengths) {
  EXPECT_EQ(tg::ts::is_leap_year(at(2000, 1, 1)), 1);
  EXPECT_EQ(tg::ts::is_leap_year(at(1900, 1, 1)), 0);
  EXPECT_EQ(tg::ts::is_leap_year(at(2004, 1, 1)), 1);
  EXPECT_EQ(tg::ts::is_leap_year(at(2001, 1, 1)), 0);
  EXPECT_EQ(tg::ts::month_length(2004, 2), 29);
  EXPECT_EQ(tg::ts::month_length(2001, 2), 28);
  EXPECT_EQ(tg::ts::month_length(2001, 9), 30);
}

TEST(TsDatetime, TextForm) {
  EXPECT_EQ(tg::ts::datetime_to_text(at(2004, 7, 31, 9, 5, 0)), "2004/07/31 09:05:00");
}

// Adding 365 to 2001/01/01 gives day 366; the forward loop takes off twelve month lengths, 365 in
// all, and leaves day 1 of January 2002.
TEST(TsDatetime, AddDays) {
  struct Case {
    datetime_rec in;
    int32_t n;
    datetime_rec want;
  } cases[] = {
      {at(2000, 2, 28), 1, at(2000, 2, 29)},
      {at(1900, 2, 28), 1, at(1900, 3, 1)},
      {at(2001, 1, 1, 5, 6, 7), -1, at(2000, 12, 31, 5, 6, 7)},
      {at(2001, 12, 31), 1, at(2002, 1, 1)},
      {at(2004, 3, 1), -1, at(2004, 2, 29)},
      {at(2001, 1, 1), 365, at(2002, 1, 1)},
      {at(2001, 1, 1), -366, at(2000, 1, 1)},  // 2000 is a leap year
      // An out-of-range day is normalised by the same loops.
      {at(2001, 3, 0), 0, at(2001, 2, 28)},
      {at(2001, 4, 31), 0, at(2001, 5, 1)},
  };
  for (const Case& c : cases) {
    datetime_rec out;
    tg::ts::date_add_days(c.in, out, c.n);
    expect_time(out, c.want);
  }
}

// 525600 minutes are 365 days, the length of 2001, so only the year changes. The unit "day" shows
// that the first letter alone selects the unit.
TEST(TsDatetime, AddIntervals) {
  struct Case {
    datetime_rec in;
    int32_t count;
    const char* unit;
    datetime_rec want;
  } cases[] = {
      {at(2001, 1, 1, 0, 0), -1, "h", at(2000, 12, 31, 23, 0)},
      {at(2001, 5, 5, 23, 50), 10, "m", at(2001, 5, 6, 0, 0)},
      {at(2001, 12, 31, 24, 0), 0, "m", at(2002, 1, 1, 0, 0)},
      {at(2001, 3, 1, 0, 0, 30), -31, "s", at(2001, 2, 28, 23, 59, 59)},
      {at(2001, 1, 1, 0, 10), 525600, "m", at(2002, 1, 1, 0, 10)},
      {at(2001, 1, 1, 0, 10), -2, "day", at(2000, 12, 30, 0, 10)},
      // 10 minutes before 00:05 crosses the day backward.
      {at(2001, 3, 1, 0, 5), -10, "m", at(2001, 2, 28, 23, 55)},
      // A count whose seconds exceed 32 bits (Python datetime: 2274-10-17).
      {at(2001, 1, 1), 100000, "d", at(2274, 10, 17)},
  };
  for (const Case& c : cases) {
    datetime_rec out;
    // datetime_add never assigns 9, so the check for 0 proves that status was written.
    int32_t status = 9;
    tg::ts::datetime_add(c.in, out, c.count, c.unit, status);
    EXPECT_EQ(status, 0);
    expect_time(out, c.want);
  }
}

TEST(TsDatetime, AddCarriesTheTagAndRefusesOtherUnits) {
  datetime_rec in = at(2001, 1, 1, 12);
  in.tag = {'A', 'B', 'C', 'D'};
  // Every date and time part differs from in, so a write by the refused call would show.
  datetime_rec out = at(1999, 9, 9, 9, 9, 9);
  int32_t status = 0;
  tg::ts::datetime_add(in, out, 1, "H", status);  // upper case is not a unit
  EXPECT_EQ(status, -1);
  EXPECT_EQ(out.tag, in.tag);
  expect_time(out, at(1999, 9, 9, 9, 9, 9));

  // The same out and status are reused: success must reset the -1 and replace the whole old date.
  tg::ts::datetime_add(in, out, 1, "d", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.tag, in.tag);
  expect_time(out, at(2001, 1, 2, 12));
}

}  // namespace
