// Generated yearly observation series for the tests and the benchmark: every
// 10-minute step from 1 January 00:10 to 31 December 24:00 (52,560 lines, or
// 52,704 in a leap year), with made-up directions and speeds.
#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace rirud1_test {

inline int days_in_month(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// One year's series with a header line; direction and speed vary with the step.
inline std::string generate_year(int year) {
  std::string out = fmt::format("# generated series {}\n", year);
  out.reserve(std::size_t(53000) * 40);
  uint32_t step = uint32_t(year) * 7919u;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= days_in_month(year, month); ++day) {
      for (int minutes = 10; minutes <= 1440; minutes += 10) {
        ++step;
        const double dir = double(step * 37u % 3600u) / 10.0;
        const double speed = double(step * 13u % 300u) / 10.0;
        fmt::format_to(std::back_inserter(out), "{},{},{},{},{},{:.1f},{:.1f}\n", year, month, day,
                       minutes / 60, minutes % 60, dir, speed);
      }
    }
  }
  return out;
}

}  // namespace rirud1_test
