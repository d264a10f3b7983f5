// Best-track files of the typhoon database (folder RDSCt/): y<yyid>.txt as
// comma-separated text, or the binary form that begins with "BIN" and a zero
// byte (y<yyid>.dat, or a .txt file holding that marker).
//
// Text form: a header "year, number, n, start month, start day, start hour,
// end month, end day, end hour" (hours with decimals), then one point a line:
// month, day, hour, latitude, longitude, central pressure and up to eight
// further values. Binary form, little-endian: the marker, nine int32 (year,
// number, n, start month, day, hour, end month, day, hour), then n points of
// two int32 (month, day) and eight float32 (hour, latitude, longitude,
// central pressure, four further values).
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::gui {

// One best track.
struct TrackRecord {
  int id = -1;      // two-digit year × 100 + typhoon number
  int year = -1;    // two digits, as in the file
  int number = -1;  // typhoon number in the year
  int startMonth = 0;
  int startDay = 0;
  int startHour = 0;
  int startMinute = 0;
  int endMonth = 0;
  int endDay = 0;
  int endHour = 0;
  int endMinute = 0;
  std::vector<TrackPoint> points;
  int extra = 0;  // carried with the record
};

// Reads a text track whole into `record` (replaced). Fields split by
// position at commas, an empty field reads 0 in its own place; blank lines
// are skipped, a last line without its line end is whole. The header holds
// year and number, then the point count, start and end, which may be left
// out (values after the ninth are not read); the count is not used: every
// further line is one point of 6 to 14 values (values after the fourteenth
// are not read), so the points are the lines whatever the header says.
// Refused with a coded error naming the file and the line, the record
// unchanged: a file that cannot be opened (code 1), an empty file, a value
// that is not a finite number (whole for months, days, year, number and
// count), a negative count, a header without year and number, a point of
// fewer than 6 values, a year or number of more than two digits, a point off
// the calendar or the globe (code 2): what the closest-approach engine
// refuses.
bool ReadTrackTextFile(TrackRecord& record, const std::string& path, ErrorSlot error = nullptr);

// Reads a binary track into `record`, which the caller passes in its default
// state (minutes are not in the file and keep their values). The marker is
// not checked. False with a coded error naming the file and the record
// (1 the header, then one per point), the record unchanged: a file that
// cannot be opened (code 1), a header cut short, a negative point count, a
// length other than that of the count's points (cut, or points the count
// would drop), a value that is not a finite number, a year or number of more
// than two digits, a point off the calendar or the globe (code 2): what the
// closest-approach engine refuses.
bool ReadTrackBinaryFile(TrackRecord& record, const std::string& path, ErrorSlot error = nullptr);

// True exactly when the file's first four bytes are "BIN" and a zero byte.
bool IsBinaryTrackFile(const std::string& path);

}  // namespace tg::gui
