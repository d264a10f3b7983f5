// The time-history file: one record per ten-minute step of every simulated
// typhoon near the station, written by step1 and replayed for every site.
// It is read once per run, whatever the number of sites.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gale5/huge_pages.h"
#include "gale5/site_inputs.h"

namespace tg::gale5 {

// One record, as the site run uses it (the time and central pressure of the
// record are read and checked, not kept).
struct TrackRecord {
  int32_t year = 0;
  int32_t number = 0;   // typhoon number in the year, second field (printed in the step rows)
  int32_t typhoon = 0;  // typhoon number again, last field (keys the per-typhoon maxima)
  double lat = 0;       // degrees
  double lon = 0;       // degrees
  double dp = 0;        // hPa
  double rm = 0;        // km
  double c = 0;         // km/h
  double heading = 0;   // degrees, counterclockwise from east
};
using TrackRecords = LargeVector<TrackRecord>;

// Reads every record up to the end of the file, one record a line by the
// free-format rules (an empty field keeps the value of the record before;
// blank lines are skipped). Missing file or a folder: code 1 with the path.
// A value that is not a number, a line that ends before its record (a cut
// last line among them), a year outside 1..simu_year, a last field outside
// 1..kMaxTyphoonsPerYear, a position off the globe or a typhoon beyond the
// limits of input_checks.h: code 2 with the path and line. Lines as step1
// writes them are read on up to `threads` threads.
InputFailure load_time_history(const std::string& path, int32_t simu_year, TrackRecords& records,
                               int threads = 1);

// Turns records into the form a caller keeps, out[i] from records[i];
// called on the loading threads, so it must not touch shared state.
template <class T>
using RecordConverter = std::function<void(std::span<const TrackRecord> records, T* out)>;

// load_time_history with each record turned into an element of `out` by
// `convert` as it is read, instead of being kept: the records of a long run
// never stand in memory all at once. For T = StationStep.
template <class T>
InputFailure load_time_history_as(const std::string& path, int32_t simu_year, LargeVector<T>& out,
                                  int threads, const RecordConverter<T>& convert);

// A decimal number ("-0.35000E+02", "12.5") of at most 15 significant
// digits and a power of ten of at most 22 either way, into v: both parts are
// exact doubles, so one product or quotient rounds correctly and gives what
// std::from_chars gives (Clinger's fast path). False, v untouched, for any
// other text.
bool fast_decimal(std::string_view text, double& v);

}  // namespace tg::gale5
