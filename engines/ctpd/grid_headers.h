// Headers of two gridded data files (an HGF grid file and a lon-lat map file),
// the reset of a fixed-record text file, writers that put text on the current
// output line without ending it, and a time length added to a date-time.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/text.h"

namespace tg::ctpd {

// Reads the "%" lines at the top of an HGF file and leaves the file on its
// first line after them. Each line's first word (nml_key_reader.h's
// first_word, cut to 80 characters) is "%HGF1.00", "%COLS<n>", "%ROWS<n>" or
// "%%..." (a comment); the value follows its keyword in the same word (a
// quoted word may hold blanks before it). cols and rows are 0 unless given.
// A version other than 1.00, any other "%" word, or a COLS or ROWS value that
// is not an integer throws a fatal tg::Error (exit code 255) whose one line
// names the cause and the file.
void read_hgf_header(LineReader& file, int32_t& cols, int32_t& rows);

struct map_header {
  int32_t kind = 0;  // 1 lon-lat, 2 x-y
  int32_t n_lon = 0, n_lat = 0;
  float d_lon = 0, d_lat = 0;
  float ox = 0, oy = 0;  // never read from the file
  std::array<float, 2> base_longitude{0, 0};
  std::array<float, 2> base_latitude{0, 0};
};

// Reads the header of a map file (lines seen to 80 characters): line 1
// "<TALVEN_MAP lon-lat>" (kind 1) or "<TALVEN_MAP x-y>" (kind 2, status 1,
// nothing more read); then entries "name = value," (several may share a line)
// and "#" comment lines up to "--DATA--", where the file is left. Status 0
// when n_lon, n_lat, d_lon, d_lat, base_longitude and base_latitude were all
// given, 2 when one is missing, 3 for any other first line, an end of file
// before "--DATA--", or an entry without its closing comma. An entry of these
// names whose value is empty or not of its type throws a fatal tg::Error
// (exit code 255) naming the file.
map_header read_map_header(LineReader& file, int32_t& status);

// Resets a text file of fixed-length records (each one line; the record length
// is the length of record 1): record 1 holds a count n in 8 columns; records
// 2..n become blank and record 1 reads 1. Throws tg::Error (code 1 naming the
// file) when it cannot be read or written, code 2 when record 1 holds no count.
void reset_direct_file(const std::string& path);

// The text from its first to its last non-blank character, no line end.
void write_trimmed_inline(std::ostream& out, std::string_view text);
// The value's digits (and minus sign), no blanks, no line end.
void write_int_inline(std::ostream& out, int32_t value);
// n blanks (none for n <= 0), no line end.
void write_blanks_inline(std::ostream& out, int32_t n);

// The date-time record of add_time_length: six integers and a 3-character text.
struct time_length_rec {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::array<char, 3> text{' ', ' ', ' '};
};

// out = in advanced by count units ("d", "h", "m", "s" as the first letter),
// with the time-series engines' calendar (timeseries/common/ts_datetime.h).
// The text is copied first; status -1 and the other fields of out untouched
// for any other unit, else 0.
void add_time_length(const time_length_rec& in, time_length_rec& out, int32_t count,
                     const std::string& unit, int32_t& status);

}  // namespace tg::ctpd
