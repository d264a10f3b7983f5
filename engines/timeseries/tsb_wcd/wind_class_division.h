// Wind speeds sorted into classes of fixed width, and the frequency table
// ws_class.dat that TSB_WCD writes from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_stream.h"
#include "common/result_files.h"

namespace tg::wcd {

// The class (1 .. classes + 1) of a speed: the integer part, toward zero, of
// speed / width, plus one, at most classes + 1. Speeds below 0 all count in
// class 1, those of -width or less included. `width` > 0 when classes >= 1.
int32_t wind_class(float speed, float width, int32_t classes);

// The speeds of a record file: after `header_lines` lines, each record is one
// line that gives its first `position` values free-form (blanks or one comma
// between values, "r*v" repeats, an empty field or a '/' leaves a value 0);
// blank lines are skipped. The speed is value `position`. The records are
// counted, never ordered or paired, so they need agree on nothing with each
// other; a speed is any finite number (the class rule places every one: below
// 0 in class 1, at or above the last bound, the marks 888 and 999 of a
// missing value included, in the open class).
class SpeedRecords {
 public:
  // False when the file cannot be opened (errno tells why).
  bool open(const std::string& path, int32_t header_lines, int32_t position);
  // The next record's speed; false at the end of the file. A value up to the
  // speed position that is not a number, or a line that ends before it, is
  // error stop 2 naming the file and the line. Only the speed is converted;
  // a line of plain values is checked 64 bytes at a time (find_plain_field),
  // any other value by value.
  bool next(float& speed);

 private:
  // Read 128 KiB at a time: a chunk stays in the cache while it is scanned.
  LineStream m_lines{std::size_t(128) << 10};
  int32_t m_position = 1;
};

// The speed of one record line read value by value, by SpeedRecords' rules:
// false for a blank line; a bad value or a short row is error stop 2 naming
// `file` and `line_number`.
bool read_speed_line(std::string_view line, int32_t position, const std::string& file,
                     int64_t line_number, float& speed);

// The speeds of a record file as SpeedRecords reads them, handed to `each` in
// file order a run of records at a time, with the same refusals (the first one in the file, its
// line named), the work spread over `threads` threads: the data lines are cut into stretches of
// about `stretch_bytes` at line ends and read ahead of the caller. Returns 0, or the errno of an
// open that fails (nothing handed on).
int32_t read_speeds(const std::string& path, int32_t header_lines, int32_t position, int threads,
                    const std::function<void(std::span<const float>)>& each,
                    std::size_t stretch_bytes = std::size_t(256) << 10);

// The inputs of one division.
struct DivisionInput {
  int32_t kind = 1;                          // 1 simulated series, 2 typhoon and seasonal records
  std::string tc_file;                       // typhoon records
  std::string ec_file;                       // seasonal records (kind 2)
  int32_t years = 0;                         // years the records cover
  int32_t header_tc = 0, header_ec = 0;      // header lines of each file
  int32_t position_tc = 1, position_ec = 1;  // 1-based speed positions
  int32_t classes = 0;                       // classes of fixed width
  float width = 1.0F;                        // class width, m/s
};

// Counts per class (index 0 is class 1) and the record counts of each kind.
struct ClassCounts {
  std::vector<int64_t> tc, ec;
  int64_t tc_records = 0, ec_records = 0;
};

// The text of ws_class.dat for the counts of a division.
std::string ws_class_text(const DivisionInput& in, const ClassCounts& counts);

// The most classes a division takes: a count above it is refused before
// anything is allocated (error stop 3).
inline constexpr int32_t kMaxClasses = 100000;
// Class bounds are written F7.2: two decimals, at most 9999.99. The narrowest
// class whose bounds print apart, and the largest bound that prints.
inline constexpr float kMinClassWidth = 0.01F;
inline constexpr double kMaxClassBound = 9999.99;

// Reads the records, writes the result text into `result` and returns 0, -1
// when a kind has no record (kind 2 with no record at all writes nothing), or
// the I/O status of an input that fails to open (nothing written). The caller
// replaces the earlier result only on 0.
int32_t wind_class_division(const DivisionInput& in, ResultFiles::File& result);

}  // namespace tg::wcd
