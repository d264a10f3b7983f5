// The closest-approach time table of a site (rsim_time<sid>.txt): the times,
// in 10-minute steps, at which a typhoon was within the search radius.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timeseries/common/ts_datetime.h"

namespace tg::rirud1 {

struct TyphoonTimes {
  // datetime_key of every entry, sorted, each time once: the file lists the
  // times typhoon by typhoon, so its order goes back and a time may repeat.
  std::vector<int64_t> keys;
  int32_t lines = 0;      // entries of the file, repeats included (10 minutes each)
  int32_t year_runs = 0;  // runs of consecutive entries with the same year
};

// The time of one entry: a two-digit year yy above 40 is 19yy, else 20yy; the
// minute is the fraction of the decimal hour in 10-minute steps (rounded to
// the nearest step); 00:00 becomes 24:00 of the day before.
ts::datetime_rec typhoon_entry_time(int32_t yy, int32_t month, int32_t day, float hour);

// Reads the file: each non-blank line holds year, month, day, decimal hour,
// central pressure and distance. A file that cannot be opened is error stop 1
// naming it. Each row is checked on its own, error stop 2 naming the file,
// the line and the reason: six numbers; a two-digit year 0..99; a month
// 1-12 and a day of that month; a decimal hour 0.0..23.9; pressure and
// distance finite (carried, not used). The rows need not agree with each
// other: the file lists typhoon after typhoon, so time goes back and a time
// may repeat (both are kept apart here by sorting and merging).
TyphoonTimes read_typhoon_times(const std::string& path);

}  // namespace tg::rirud1
