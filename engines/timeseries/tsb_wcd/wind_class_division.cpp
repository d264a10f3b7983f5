#include "timeseries/tsb_wcd/wind_class_division.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>
#include <string>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/table_text.h"
#include "timeseries/common/ts_engine.h"

namespace tg::wcd {
namespace {

constexpr int64_t kMinutesPerYear = 525600;
constexpr int64_t kMinutesPerRecord = 10;
constexpr int64_t kProgressEvery = 100000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_token(char c) { return is_blank(c) || c == ',' || c == '/'; }

// Class counts are written like the other integers, in 12 columns at least.
std::string count_text(int64_t value) { return fmt_i(value, 12); }

// Counts the speeds of one file into `counts` (class counts only when there
// are classes). Returns 0, or the I/O status when the file does not open.
int32_t count_file(const std::string& path, int32_t header_lines, int32_t position,
                   const DivisionInput& in, const char* tag, std::vector<int64_t>& counts,
                   int64_t& records) {
  SpeedRecords file;
  errno = 0;
  if (!file.open(path, header_lines, position)) {
    console_line(fmt::format(" Cannot find file or folder!! [{}] ecode=(1)", path));
    return errno != 0 ? errno : EIO;
  }
  float speed = 0.0F;
  while (file.next(speed)) {
    ++records;
    if (records == 1 || records % kProgressEvery == 0) {
      FreeLine line;
      line << tag << fmt_i(records, 10) << " =" << speed;
      console(line);
    }
    if (in.classes >= 1) ++counts[std::size_t(wind_class(speed, in.width, in.classes) - 1)];
  }
  return 0;
}

}  // namespace

int32_t wind_class(float speed, float width, int32_t classes) {
  const float q = speed / width;
  if (!(q < float(classes))) return classes + 1;  // also the speeds of the last class
  if (q < 1.0F) return 1;                         // every speed below one width, negative too
  return int32_t(q) + 1;
}

bool SpeedRecords::open(const std::string& path, int32_t header_lines, int32_t position) {
  m_position = position;
  if (!m_lines.open(path)) return false;
  std::string_view line;
  for (int32_t i = 0; i < header_lines && m_lines.next(line); ++i) {
  }
  return true;
}

namespace {

// Digits a plain number may have: up to this many, the number lies between
// 1e-30 and 1e30 (or is 0), where a float neither overflows nor underflows.
constexpr std::ptrdiff_t kPlainDigits = 30;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The end of the value that starts at p (its first byte is no separator), in
// one pass. `plain` tells whether it is a plain decimal number, an optional
// '-', digits and at most one '.', with 1 to kPlainDigits digits: a value
// that parse_float takes as it stands and reads in range. Anything else
// (exponents, Fortran forms, repeats, bad text) goes through parse_float.
const char* scan_value(const char* p, const char* end, bool& plain) {
  const char* s = p;
  if (*s == '-') ++s;
  const char* digits = s;
  while (s < end && is_digit(*s)) ++s;
  std::ptrdiff_t count = s - digits;
  if (s < end && *s == '.') {
    const char* fraction = ++s;
    while (s < end && is_digit(*s)) ++s;
    count += s - fraction;
  }
  if (s == end || ends_token(*s)) {
    plain = count >= 1 && count <= kPlainDigits;
    return s;
  }
  plain = false;
  while (s < end && !ends_token(*s)) ++s;
  return s;
}

}  // namespace

bool SpeedRecords::next(float& speed) {
  std::string_view line;
  while (m_lines.next(line)) {
    // Rows of plain values (the step rows) are checked 64 bytes at a time;
    // any other line is read value by value.
    std::string_view field;
    if (find_plain_field(line, m_position, field) && read_decimal_float(field, speed)) return true;
    if (read_line(line, speed)) return true;
  }
  return false;
}

bool SpeedRecords::read_line(std::string_view line, float& speed) {
  const auto want = std::size_t(m_position);
  std::size_t k = 0;
  // The speed, 0 until a value at its position sets it.
  float value = 0.0F;
  // A comma right after a value (blanks between) separates; any other comma
  // closes an empty field.
  bool after_value = false;
  const auto bad_value = [&]() {
    error_stop(kErrorRead, 0, m_lines.name(), int64_t(m_lines.line_number()));
  };
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end) {
    const char c = *p;
    if (is_blank(c)) {
      ++p;
      continue;
    }
    if (c == ',') {
      ++p;
      if (after_value) {
        after_value = false;
      } else if (++k >= want) {
        speed = value;
        return true;
      }
      continue;
    }
    if (c == '/') {
      speed = value;
      return true;
    }
    bool plain = false;
    const char* const token_end = scan_value(p, end, plain);
    const std::string_view token(p, std::size_t(token_end - p));
    p = token_end;
    after_value = true;
    if (plain) {
      // Every value up to the speed is checked; only the speed is converted.
      if (k + 1 == want) {
        float v = 0.0F;
        const auto r = std::from_chars(token.data(), token_end, v, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != token_end) bad_value();
        value = v;
      }
      ++k;
    } else if (const std::size_t star = token.find('*'); star == std::string_view::npos) {
      float v = 0.0F;
      if (!parse_float(token, v)) bad_value();
      if (k + 1 == want) value = v;
      ++k;
    } else {
      // r*v: r copies of v; r*: r empty fields.
      int32_t repeat = 0;
      if (!parse_int32(token.substr(0, star), repeat) || repeat < 1) bad_value();
      const std::string_view text = token.substr(star + 1);
      float v = 0.0F;
      if (!text.empty() && !parse_float(text, v)) bad_value();
      for (int32_t r = 0; r < repeat && k < want; ++r, ++k) {
        if (!text.empty() && k + 1 == want) value = v;
      }
    }
    if (k >= want) {
      speed = value;
      return true;
    }
  }
  // A record is one line: a line with values that ends before the speed
  // is a short row, never the start of a record on the next line.
  if (k > 0 || after_value) {
    error_stop(kErrorRead, kReadShortRow, m_lines.name(), int64_t(m_lines.line_number()));
  }
  return false;  // a blank line
}

std::string ws_class_text(const DivisionInput& in, const ClassCounts& counts) {
  const bool two = in.kind == 2;
  const int64_t simu_minute = int64_t(in.years) * kMinutesPerYear;
  // Both ratios in single precision.
  float ratio = 0.0F;
  if (two) {
    const int64_t all = counts.tc_records + counts.ec_records;
    if (all > 0) ratio = float(counts.tc_records) / float(all);
  } else if (simu_minute > 0) {
    ratio = float(counts.tc_records * kMinutesPerRecord) / float(simu_minute);
  }

  std::string t = "&class_parameter\n";
  t += "wsc_kind = " + ts::ts_int(in.kind) + " ! 1:simu, 2:tc/ec\n";
  if (two) {
    t += "observation_year = " + ts::ts_int(in.years) + "\n";
    t += "tc_num = " + ts::ts_int64(counts.tc_records) + "\n";
    t += "ec_num = " + ts::ts_int64(counts.ec_records) + "\n";
  } else {
    t += "simu_year = " + ts::ts_int(in.years) + "\n";
  }
  t += "simu_minute = " + ts::ts_int64(simu_minute) + "\n";
  t += "tc_minute = " + ts::ts_int64(counts.tc_records * kMinutesPerRecord) + "\n";
  if (two) t += "ec_minute = " + ts::ts_int64(counts.ec_records * kMinutesPerRecord) + "\n";
  t += "tc_ratio = " + ts::ts_real(ratio * 100.0F) + " ! (%)\n";
  t += "\n";
  t += "class_num = " + ts::ts_int(in.classes) + "\n";
  t += "class_width = " + fmt_f(double(in.width), 7, 2) + "\n";
  t += "/\n\n";
  t += two ? "! class, tcnum, tc, ec\n" : "! class, tcnum, tc\n";
  t += "&DATA\n";

  int64_t total = 0;
  float tc_sum = 0.0F, ec_sum = 0.0F;
  const std::size_t n = std::size_t(in.classes) + 1;
  for (std::size_t l = 0; l < n; ++l) {
    const int64_t tc = l < counts.tc.size() ? counts.tc[l] : 0;
    const int64_t ec = l < counts.ec.size() ? counts.ec[l] : 0;
    float tc_share = 0.0F, ec_share = 0.0F;
    if (counts.tc_records != 0) tc_share = float(tc) / float(counts.tc_records) * 100.0F;
    if (two && counts.ec_records != 0) ec_share = float(ec) / float(counts.ec_records) * 100.0F;
    tc_sum += tc_share;
    ec_sum += ec_share;
    total += tc;
    t += fmt_f(double(float(l) * in.width), 7, 2) + ", " + count_text(tc) + ", " +
         ts::ts_real(tc_share);
    if (two) t += ", " + ts::ts_real(ec_share);
    t += "\n";
  }
  t += "total  , " + count_text(total) + ", " + ts::ts_real(tc_sum);
  if (two) t += ", " + ts::ts_real(ec_sum);
  t += "\n/\n";
  return t;
}

int32_t wind_class_division(const DivisionInput& in, ResultFiles::File& result) {
  console_line(std::string(57, '-'));
  console_line("Class division start.");

  ClassCounts counts;
  try {
    counts.tc.assign(std::size_t(in.classes) + 1, 0);
    if (in.kind == 2) counts.ec.assign(std::size_t(in.classes) + 1, 0);
  } catch (const std::bad_alloc&) {
    error_stop(kErrorAllocation, 1);
  }

  int32_t status =
      count_file(in.tc_file, in.header_tc, in.position_tc, in, "tc ", counts.tc, counts.tc_records);
  if (status != 0) return status;
  console_line(fmt::format(" read tc_data rows = {}", counts.tc_records));
  if (counts.tc_records == 0) {
    console_line(" data size error!!");
    status = -1;
  }
  if (in.kind == 2) {
    const int32_t ec_status = count_file(in.ec_file, in.header_ec, in.position_ec, in, "ec ",
                                         counts.ec, counts.ec_records);
    if (ec_status != 0) return ec_status;
    console_line(fmt::format(" read ec_data rows = {}", counts.ec_records));
    if (counts.tc_records + counts.ec_records == 0) {
      console_line(" data size error!!");
      return -1;
    }
  }

  result.write(ws_class_text(in, counts));
  console_line("Class division end.");
  return status;
}

}  // namespace tg::wcd
