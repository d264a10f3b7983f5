// divide_wind_series: one year of 10-minute observations divided by origin.
// An observation at a time of the closest-approach table is a typhoon (TC)
// record, every other one a seasonal (EC) record.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result_files.h"
#include "timeseries/common/ts_datetime.h"
#include "timeseries/tsb_rirud1/typhoon_times.h"

namespace tg::rirud1 {

// An observation: time (second 0), direction (degrees) and speed (m/s); as a
// maximum, 999.0 speed and direction mean that none was found.
struct year_max_rec {
  ts::datetime_rec t;
  float direction = 999.0f;
  float speed = 999.0f;
};

// Appends the record as "yyyy, mm, dd, hh, mi, ddd.d, sss.s" (I4, then I2 and
// F6.1 fields after ", "), without a line end: the row of the CSV files and
// each half of a ymax.dat row.
void append_observation(std::string& out, const year_max_rec& r);

struct DivideSettings {
  int32_t col_ws = 7;  // 1-based field of the speed
  int32_t col_wd = 6;  // 1-based field of the direction
  int32_t period_s = 1961;
  int32_t period_e = 2007;
};

// A leading line of an observation file that holds no data: blank, or
// beginning with '#' after its blanks.
bool is_header_line(std::string_view line);

// What the first data line of an observation file gives: the year of the
// file and the number of fields every data line must hold.
struct ObservationHead {
  int32_t year = 0;
  int32_t fields = 0;
  int64_t line = 0;  // 1-based line number of the first data line
};

// Finds the first data line of the file (reading only up to it) and checks it:
// a year inside the period and the speed and direction columns within its
// fields. A file that cannot be opened is error stop 1; a file without data
// lines, or a first data line that fails a check, is error stop 2 naming the
// file (and the line).
ObservationHead check_observation_head(const std::string& path, const DivideSettings& s);

struct DivisionResult {
  year_max_rec tc;
  year_max_rec ec;
};

// The four results one observation file writes into: its year's typhoon and
// seasonal records and the combined files of every year.
struct DivisionFiles {
  ResultFiles::File* tc_year = nullptr;  // <year>_tc.csv
  ResultFiles::File* ec_year = nullptr;  // <year>_ec.csv
  ResultFiles::File* tc_all = nullptr;   // TropicalCyclone.csv
  ResultFiles::File* ec_all = nullptr;   // ExtratropicalCyclone.csv
};

// Divides the observation file `path` and writes its records as rows
// "yyyy, mm, dd, hh, mi, ddd.d, sss.s" to the year's files and appends them to
// the combined ones. Records of a year before the period are skipped; the
// first record after it ends the file. Returns the year's largest typhoon
// and seasonal records (speed below 999, not 888, direction in [0, 360); the
// earliest among equal speeds). With no table time in the year every record
// is seasonal and the typhoon maximum is 0.
//
// What the rows it uses (those of the period) must satisfy, each refused
// with error stop 2 naming the file, the line and the reason:
//   - every row whole: at least the fields of the first data line, year to
//     minute integers, direction and speed finite reals; the last row ends
//     with a line end (without it the file is taken as cut inside that row);
//   - year: the file's year (that of its first data line), which lies in
//     PERIOD_S..PERIOD_E;
//   - month 1-12, day 1 to the month's length, hour 0-24 (24 only at minute
//     0, the end of the day), minute 0-59;
//   - times strictly ascending from row to row (24:00 is the next day's
//     00:00): no row before or at the time of the row above it;
//   - speed >= 0 m/s, direction >= 0 degrees. The marks 888.0 (calm or
//     missing) and 999.0 (missing) and directions of 360 or more are written
//     as read and never become a maximum.
DivisionResult divide_wind_series(const std::string& path, const TyphoonTimes& table,
                                  const DivideSettings& s, const DivisionFiles& files);

// The files `paths` divided as above, file i into files[i]: they are read
// and divided on several threads (run_threads()) and emitted here in their
// order, each file's console lines and rows as one thread gives them;
// `divided` is called with each file's maxima in turn. The first file in
// order that fails stops the run with its error.
void divide_wind_series(const std::vector<std::string>& paths, const TyphoonTimes& table,
                        const DivideSettings& s, const std::vector<DivisionFiles>& files,
                        const std::function<void(const DivisionResult&)>& divided);

// One file divided in memory, nothing printed or written yet: its console
// lines, its typhoon and seasonal rows, its maxima, or the error that stopped
// it (after the console lines it printed first).
struct YearDivision {
  std::vector<std::string> console;
  std::string tc, ec;
  DivisionResult result;
  std::exception_ptr error;
};
// Divides the file into `y`, emptied first (its buffers kept for this file);
// `bytes` holds the file's bytes meanwhile, a buffer kept from file to file.
void divide_year(YearDivision& y, std::string& bytes, const std::string& path,
                 const TyphoonTimes& table, const DivideSettings& s) noexcept;
// Writes the rows of a division that succeeded to the year's own files (each
// exists afterwards, empty or not); a failed write becomes its error.
void write_year_files(YearDivision& y, const DivisionFiles& files) noexcept;
// Prints the console lines, then ends with the error, or appends the rows to
// the combined files.
DivisionResult emit_year(const YearDivision& y, const DivisionFiles& files);

// The same for one file on its own: the four results in `work_folder`
// (ending in '/'), the combined ones holding this file's records only.
DivisionResult divide_wind_series(const std::string& work_folder, const std::string& path,
                                  const TyphoonTimes& table, const DivideSettings& s);

}  // namespace tg::rirud1
