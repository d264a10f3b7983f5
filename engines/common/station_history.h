// The station-history database: every station file of a folder loaded once,
// then queried for a station's position valid at a date.
#pragma once

#include <cstdint>
#include <string>

namespace tg {

// A station file holds at most this many records; one more stops the load.
inline constexpr int kGoiMaxRecords = 9;

// The path of a station's history file: the folder (trimmed) followed by the
// station number in three digits ("815").
std::string goi_station_file(const std::string& folder, int32_t station);

// Loads every station file 100..999 found in `folder`. Missing, unreadable or
// malformed files are skipped without a message (the station stays unknown,
// and goi_load_failure tells why); `status` is always set to 0. A record is
// one line: year, month, day, latitude degrees and minutes, longitude degrees
// and minutes, height; a short row, a value that is not a number, a date off
// the calendar (years 1 to 9999), a latitude off -90..90, a longitude off
// -180..360 or a height beyond kGoiHeightLimit m makes the file malformed. A file with more than
// kGoiMaxRecords records is error stop -1.
void goi(const std::string& folder, int32_t& status);

// No station stands higher or lower than this (m).
inline constexpr double kGoiHeightLimit = 10000.0;

// Why goi did not load a station whose file exists, or loaded it without a
// record: the file, the line where reading stopped (1-based; for a file
// without records its last line) and the read status.
struct StationLoadFailure {
  std::string path;
  int64_t line = 0;
  int32_t status = 0;
};
// The failure of `station`'s file in the last goi; nullptr when the station
// loaded with records or has no file.
const StationLoadFailure* goi_load_failure(int32_t station);

// The record of `station` valid at the date (yy, mm, dd): the last record in
// file order whose date is not later than the query, or the first record
// when none is that old. status 1 when found; -1 (zero position, zero date)
// for an unknown station, one without records, or a query before goi.
struct StationRecordDp {
  double lat = 0;  // decimal degrees north
  double lon = 0;  // decimal degrees east
  double height = 0;
  int32_t yy = 0, mm = 0, dd = 0;  // date of the record used
  std::string name;                // 25 display columns, blank-padded
  int32_t status = -1;
};
StationRecordDp goi3_dp(int32_t yy, int32_t mm, int32_t dd, int32_t station);

// The same query with the position rounded to single precision.
struct StationRecordSp {
  float lat = 0;
  float lon = 0;
  float height = 0;
  int32_t yy = 0, mm = 0, dd = 0;
  std::string name;
  int32_t status = -1;
};
StationRecordSp goi3(int32_t yy, int32_t mm, int32_t dd, int32_t station);

// The date key that orders records and queries: year*372 + month*31 + day.
inline int64_t goi_date_key(int32_t yy, int32_t mm, int32_t dd) {
  return int64_t(yy) * 372 + int64_t(mm) * 31 + int64_t(dd);
}

}  // namespace tg
