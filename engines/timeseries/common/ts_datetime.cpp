/*
 * Shifts a calendar date-time by a signed count of days, hours, minutes or seconds. datetime_add
 * turns the count into seconds, splits off whole days and lets date_add_days walk them month by
 * month. The remainder is then added from seconds up to hours, so that each carry reaches the next
 * larger field before that field is settled.
 */
#include "timeseries/common/ts_datetime.h"

#include <fmt/format.h>

namespace tg::ts {
namespace {

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Carries a component into the next larger one until it lies in [0, base).
void carry(int32_t& value, int32_t& larger, int32_t base) {
  while (value >= base) {
    value -= base;
    ++larger;
  }
  while (value < 0) {
    value += base;
    --larger;
  }
}

}  // namespace

int32_t is_leap_year(const datetime_rec& rec) { return leap(rec.year) ? 1 : 0; }

int32_t month_length(int32_t year, int32_t month) {
  // A month outside 1..12 has no length; 31 keeps the day loops finite.
  if (month < 1 || month > 12) return 31;
  if (month == 2 && leap(year)) return 29;
  return kMonthDays[month - 1];
}

std::string datetime_to_text(const datetime_rec& rec) {
  return fmt::format("{:04d}/{:02d}/{:02d} {:02d}:{:02d}:{:02d}", rec.year, rec.month, rec.day,
                     rec.hour, rec.minute, rec.second);
}

// in and out may be the same object, as in the hour loops of datetime_add. The tag of out survives
// the copy.
void date_add_days(const datetime_rec& in, datetime_rec& out, int32_t n) {
  const std::array<char, 4> tag = out.tag;
  out = in;
  out.tag = tag;
  out.day = in.day + n;
  while (out.day > month_length(out.year, out.month)) {
    out.day -= month_length(out.year, out.month);
    if (++out.month > 12) {
      out.month = 1;
      ++out.year;
    }
  }
  // Going back adds the length of the month being entered, so the month moves first: 2001/03/00
  // becomes February with 0 + 28 = 28.
  while (out.day <= 0) {
    if (out.month == 1) {
      out.month = 12;
      --out.year;
      out.day += 31;
    } else {
      --out.month;
      out.day += month_length(out.year, out.month);
    }
  }
}

void datetime_add(const datetime_rec& in, datetime_rec& out, int32_t count, const std::string& unit,
                  int32_t& status) {
  // Copied before the unit is checked, so a refused unit still passes on the tag while the date in
  // out stays as it was.
  out.tag = in.tag;
  status = 0;
  int64_t unit_seconds = 0;
  switch (unit.empty() ? ' ' : unit[0]) {
    case 'd':
      unit_seconds = 86400;
      break;
    case 'h':
      unit_seconds = 3600;
      break;
    case 'm':
      unit_seconds = 60;
      break;
    case 's':
      unit_seconds = 1;
      break;
    default:
      status = -1;
      return;
  }
  const int64_t s = int64_t(count) * unit_seconds;
  // C++ division truncates toward zero: for a negative interval every part
  // is zero or negative.
  const int32_t days = int32_t(s / 86400);
  int64_t rest = s % 86400;
  const int32_t hours = int32_t(rest / 3600);
  rest %= 3600;
  const int32_t minutes = int32_t(rest / 60);
  const int32_t seconds = int32_t(rest % 60);

  date_add_days(in, out, days);
  // With -31 s at 00:00:30 the second becomes -1, then 59 with minute -1, then 59 with hour -1,
  // and the last loop ends at 23:59:59 a day earlier.
  out.second += seconds;
  carry(out.second, out.minute, 60);
  out.minute += minutes;
  carry(out.minute, out.hour, 60);
  out.hour += hours;
  while (out.hour > 23) {
    out.hour -= 24;
    date_add_days(out, out, 1);
  }
  while (out.hour < 0) {
    out.hour += 24;
    date_add_days(out, out, -1);
  }
}

}  // namespace tg::ts
