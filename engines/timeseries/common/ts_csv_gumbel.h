// ts_csv_gumbel: what the time-series engines share besides the calendar:
// ordering of date-times, counting and splitting the fields of a text line,
// the Gumbel distribution fitted by the method of moments, and the
// composition of typhoon and seasonal non-exceedance probabilities.
//
// Notation: x a wind speed (m/s), mean and sigma the mean and standard
// deviation of annual maxima, y the Gumbel reduced variate, F the
// non-exceedance probability F = exp(-exp(-y)). All reals are single precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/free_format.h"
#include "timeseries/common/ts_datetime.h"

namespace tg::ts {

// The date-time as the number yyyymmddhhmmss: the order of (year, month, day,
// hour, minute, second), so 24:00 sorts after 23:50 of the same day and
// before 00:00 of the next.
inline int64_t datetime_key(const datetime_rec& t) {
  return ((((int64_t(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
             100 +
         t.second;
}
// -1 when a is earlier than b, 0 when equal, 1 when later.
void datetime_compare(const datetime_rec& a, const datetime_rec& b, int32_t& result);

// The text without leading and trailing blanks (space, tab, CR, LF), as
// trim (common/text.h) gives it, without a copy.
std::string_view trim_view(std::string_view text);

// Number of fields of the line (leading and trailing blanks ignored). A
// character is a delimiter when it equals the delimiter padded with blanks (so
// a blank delimiter matches a blank). Consecutive delimiters count empty
// fields, a leading delimiter an empty first field, a trailing one none; blanks
// after a delimiter belong to it. An empty line has 0 fields.
int32_t count_fields(std::string_view line, std::string_view delimiter);

// The fields of the line for a single non-blank delimiter character: runs of
// blanks collapse to one, a delimiter is appended unless the line ends in one,
// each field is trimmed and cut to `field_length` characters. Returns the
// number of fields (0 and `fields` empty for a line without fields); an empty
// line yields one empty field. A failed allocation throws std::bad_alloc.
int32_t split_fields(std::string_view line, std::string_view delimiter,
                     std::vector<std::string>& fields, std::size_t field_length);

// read_free_line (common/free_format.h) for the long numeric tables: the same
// statuses and stored values, without the copies of the line the general
// reader makes. Lines of plain numbers take the fast path; a line with an
// empty field, a repeat count, a quote or a slash, or targets other than
// integers and reals, is read by read_free_line itself.
int read_number_line(std::string_view line, std::span<const FreeTarget> targets);

// Gumbel F and y of x by the method of moments:
//   y = (x - mean) * 1.2825499 / sigma + 0.5772157,  F = 1 / exp(1 / exp(y)).
// 1.2825499 = pi / sqrt(6) and 0.5772157 (Euler's constant) in single
// precision. Returns 1 with F and y untouched when sigma is exactly 0, else 0.
int32_t gumbel_moments(float x, float mean, float sigma, float& F, float& y);

// One row of a composition table: speed U (m/s), direction Theta_d (degrees),
// row number n, return period R (years), F and y of the typhoon (T), seasonal
// (E) and composed (C) distributions, and a further number of the caller.
struct compose_row {
  float U = 0;
  float Theta_d = 0;
  int32_t n = 0;
  float R = 0;
  float F_T = 0, Y_T = 0;
  float F_E = 0, Y_E = 0;
  float F_C = 0, Y_C = 0;
  int32_t extra = 0;
};

// Prints "data_size=" and the row count, then for every row with U > 0 fits
// F_E, Y_E from the seasonal mean and deviation and composes
// F_C = F_E * F_T, Y_C = -ln(-ln F_C) (Y_C kept when F_C is 0; F_C = 1 gives
// an infinite Y_C). With sigma_e 0 the composed columns copy the typhoon ones.
void compose_probabilities(std::span<compose_row> rows, float mean_e, float sigma_e);

}  // namespace tg::ts
