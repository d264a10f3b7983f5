// Calendar times of the case file: the date value (days since 30 December
// 1899) and the calendar record, converted both ways to the nearest second.
// Date values stay inside the program; only their round trips must be exact.
#pragma once

#include <cstdint>
#include <optional>

namespace tg::gui {

// Calendar time with the fields of the platform's record (dayOfWeek 0 =
// Sunday).
struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t dayOfWeek = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

// A date value: days since 30 December 1899 00:00, the time of day as the
// fraction. Before that day the whole part counts back while the fraction
// still counts forward from the day's start (-1.25 is 29 December 1899 06:00).
// Years 100 to 9999.
struct DateTime {
  double value = 0.0;
  bool valid = false;
};

// The calendar time of a valid date, rounded to the nearest second, with its
// day of the week; empty for an invalid date or one outside years 100-9999.
std::optional<SystemTime> DateToSystemTime(const DateTime& date);

// The date value of a calendar time, when converting it to a date and back
// gives the same year, month, day, hour, minute and second (day of the week
// and milliseconds are not compared); so 31 April, minute 60 or an all-zero
// record give nothing.
std::optional<double> NormalizeSystemTime(const SystemTime& time);

// The date of the given parts with second 0; invalid when they do not form
// an existing calendar time (29 February 2003).
DateTime MakeDate(int year, int month, int day, int hour, int minute);

}  // namespace tg::gui
