// ts_datetime: calendar arithmetic on the time-series engines' date-time
// record. Years follow the Gregorian rule (divisible by 4 and not by 100, or
// by 400). Hour 24 with minute 0 is the end of a day, as the observation
// series write it; the routines carry such a time into 00:00 of the next day
// when they normalise it. No routine validates a record: components are
// expected within their calendar ranges.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tg::ts {

struct datetime_rec {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  // Carried unchanged from input to result by datetime_add; nothing reads it.
  std::array<char, 4> tag{' ', ' ', ' ', ' '};
};

// 1 when rec.year is a leap year, else 0.
int32_t is_leap_year(const datetime_rec& rec);
// Days of `month` (1..12) in `year`.
int32_t month_length(int32_t year, int32_t month);

// "yyyy/mm/dd hh:mm:ss" (19 characters for four-digit years).
std::string datetime_to_text(const datetime_rec& rec);

// `in` advanced by n whole days (n may be negative); hour, minute and second
// are copied. An out-of-range starting day is normalised by the same steps.
void date_add_days(const datetime_rec& in, datetime_rec& out, int32_t n);

// out = in advanced by `count` units; count may be negative. The unit's first
// character selects it: 'd' day, 'h' hour, 'm' minute, 's' second (lower case
// only). status 0 on success; -1 for any other unit, when out keeps its date
// and time (only the tag has been copied). The interval is split into days,
// hours, minutes and seconds truncated toward zero and carried component by
// component, so an input hour of 24 comes out as 00 of the next day.
// count x unit is taken in 64 bits, so no interval of 32-bit counts overflows.
void datetime_add(const datetime_rec& in, datetime_rec& out, int32_t count, const std::string& unit,
                  int32_t& status);

}  // namespace tg::ts
