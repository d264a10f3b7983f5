/*
 * Converts between calendar records and day-count values by way of a third count, whole days from
 * 1 January 1970, which the two civil-calendar helpers compute in integers. ToDateValue carries
 * oversized fields over instead of refusing them. NormalizeSystemTime therefore converts its
 * result back through DateToSystemTime and compares, and MakeDate relies on that check to reject
 * impossible dates.
 */
#include "gui/foundation/core/kit/dates.h"

#include <cmath>

namespace tg::gui {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil); month 1-12, any day count.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is taken to start in March, so a leap day falls at its end and month lengths follow
  // one formula.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // belongs to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil.
void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. On the last day of an era, doe 146096, this
  // gives 145999 / 365 = 399; a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

// Day 0 of the date values, 30 December 1899, counted from 1 January 1970.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);

bool YearInRange(int64_t y) { return y >= 100 && y <= 9999; }

// The date value of a calendar time; fields beyond their range carry over
// (minute 60 is the next hour). Empty outside years 100-9999.
std::optional<double> ToDateValue(const SystemTime& t) {
  if (!YearInRange(t.year) || t.month < 1 || t.month > 12) return std::nullopt;
  const int64_t seconds =
      (DaysFromCivil(t.year, t.month, 1) + (int64_t(t.day) - 1) - kEpoch) * kSecondsPerDay +
      int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 + t.second;
  // Rounds down, so the remainder is a time of day counted forward. For 29 December 1899 06:00,
  // seconds is -64800, day is -1 and the fraction 0.25, returned as -1.25.
  const int64_t day =
      seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
  const double fraction = double(seconds - day * kSecondsPerDay) / double(kSecondsPerDay);
  return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

}  // namespace

std::optional<SystemTime> DateToSystemTime(const DateTime& date) {
  if (!date.valid) return std::nullopt;
  // The negated range test also turns NaN away before the cast to an integer.
  const double v = date.value;
  // 1 January 100 to the end of 31 December 9999.
  if (!(v > -657435.0 && v < 2958466.0)) return std::nullopt;
  int64_t day = static_cast<int64_t>(std::trunc(v));
  int64_t second = std::llround(std::fabs(v - std::trunc(v)) * double(kSecondsPerDay));
  // Rounding can reach 86400, which is midnight of the next day, also for negative values.
  if (second >= kSecondsPerDay) {
    second -= kSecondsPerDay;
    day += 1;
  }
  int64_t y, m, d;
  CivilFromDays(day + kEpoch, y, m, d);
  // That carry can push the last half second of 9999 into year 10000.
  if (!YearInRange(y)) return std::nullopt;
  SystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(m);
  t.day = static_cast<uint16_t>(d);
  // 1 January 1970 was a Thursday.
  t.dayOfWeek = static_cast<uint16_t>((((day + kEpoch + 4) % 7) + 7) % 7);
  t.hour = static_cast<uint16_t>(second / 3600);
  t.minute = static_cast<uint16_t>(second / 60 % 60);
  t.second = static_cast<uint16_t>(second % 60);
  return t;
}

std::optional<double> NormalizeSystemTime(const SystemTime& time) {
  const std::optional<double> value = ToDateValue(time);
  if (!value) return std::nullopt;
  const std::optional<SystemTime> back = DateToSystemTime({*value, true});
  if (!back || back->year != time.year || back->month != time.month || back->day != time.day ||
      back->hour != time.hour || back->minute != time.minute || back->second != time.second)
    return std::nullopt;
  return value;
}

DateTime MakeDate(int year, int month, int day, int hour, int minute) {
  // Checked before narrowing to 16 bits, where 67539 would wrap to the year 2003.
  const auto field = [](int v) { return v >= 0 && v <= 65535; };
  if (!field(year) || !field(month) || !field(day) || !field(hour) || !field(minute)) return {};
  SystemTime t;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  const std::optional<double> value = NormalizeSystemTime(t);
  if (!value) return {};
  return {*value, true};
}

}  // namespace tg::gui
