#include "ctpd/tpd_profile.h"

#include <algorithm>
#include <cmath>

#include "common/free_format.h"
#include "common/paths.h"
#include "common/table_text.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"

namespace tg::ctpd {

namespace {

constexpr std::size_t kProfileHeaderWidth = 1000;
constexpr std::size_t kLineWidth = 10000;
constexpr std::size_t kNoColumn = std::size_t(-1);

bool is_gap(char c) { return c == ' ' || c == '\t'; }

// The next value of a row from `p`: blanks skipped, then a token that ends
// at a blank or the line's end, read by read_decimal_token (the value
// parse_float gives such a token). False for any other token.
bool plain_value(const char*& p, const char* end, float& value) {
  while (p < end && is_gap(*p)) ++p;
  return p < end && read_decimal_token(p, end, value);
}

// A profile file of the shape every writer gives it, read straight from its
// bytes: the level count alone at the start of line 1, the column line in
// ASCII, then one line per level whose first values are plain numbers
// separated by blanks, then blank lines only. True when the file has that
// shape and passes every check; false otherwise (a file of any other shape,
// or a damaged one), and the caller reads it with the free-format reader,
// which takes every form and names the fault.
bool read_plain_profile(std::string_view bytes, tpd_profile& profile, const tpd_checks& checks) {
  LineScanner lines(bytes);
  // A byte-order mark before code page 932 text: the general reader decodes it.
  if (bytes.starts_with(kUtf8Bom) && !lines.is_utf8()) return false;
  std::string_view line;
  if (!lines.next(line)) return false;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && is_gap(*p)) ++p;
  const char* const count_start = p;
  while (p < end && ((*p >= '0' && *p <= '9') || (p == count_start && *p == '-'))) ++p;
  int32_t n = 0;
  if ((p < end && !is_gap(*p)) ||
      !parse_int32(std::string_view(count_start, std::size_t(p - count_start)), n))
    return false;

  if (!lines.next(line)) return false;
  for (char ch : line)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  const std::string_view text = line.substr(0, kLineWidth);
  const int32_t c = ts::count_fields(text, " ");
  const std::size_t first = text.find_first_not_of(" \t");
  std::string header = first == std::string_view::npos ? std::string()
                                                       : std::string(text.substr(first));
  if (header.size() > kProfileHeaderWidth) header.resize(kProfileHeaderWidth);

  const int32_t levels = n < 1 ? 0 : n;
  std::vector<float> data;
  const std::size_t width = std::size_t(c > 0 ? c : 0);
  // Each value takes two bytes at least: a damaged count claims no more.
  data.reserve(std::min(std::size_t(levels) * width, bytes.size() / 2));
  const auto column = [c](int32_t j) { return j >= 1 && j <= c ? std::size_t(j - 1) : kNoColumn; };
  const std::size_t z = column(checks.z_column);
  const std::size_t e = column(checks.k_column);
  for (int32_t k = 0; k < levels && c > 0; ++k) {
    if (!lines.next(line)) return false;
    p = line.data();
    end = p + line.size();
    const std::size_t row = data.size();
    data.resize(row + width);
    for (std::size_t j = 0; j < width; ++j)
      if (!plain_value(p, end, data[row + j]) || !std::isfinite(data[row + j])) return false;
    if (z != kNoColumn && k > 0 && !(data[row + z] > data[row - width + z])) return false;
    if (e != kNoColumn && data[row + e] < 0.0f) return false;
  }
  while (lines.next(line))
    if (!trim_view(line).empty()) return false;

  profile.header = trim_right(header);
  profile.levels = levels;
  profile.columns = c;
  profile.data = std::move(data);
  return true;
}

}  // namespace

int32_t read_tpd_profile(const std::string& path, tpd_profile& profile, std::size_t* line,
                         const tpd_checks& checks) {
  std::string found, bytes;
  if (const int st = read_found_file(path, bytes, &found); st != 0) return st;
  return parse_tpd_profile(bytes, found, profile, line, checks);
}

int32_t parse_tpd_profile(std::string_view bytes, const std::string& name, tpd_profile& profile,
                          std::size_t* line, const tpd_checks& checks) {
  if (read_plain_profile(bytes, profile, checks)) return 0;
  // Any other shape, or a fault to name: the free-format reader.
  LineReader file;
  if (is_valid_utf8(bytes))
    file.set_text(bytes, name);
  else
    file.set_text(decode_text(bytes), name);
  FreeReader reader(file);
  auto fail = [&](int32_t status) {
    if (line != nullptr) *line = file.line_number();
    return status;
  };

  int32_t n = 0;
  if (const int st = reader.read(n); st != 0) return fail(st);
  std::string text;
  if (!file.next(text)) return fail(kReadEnd);
  if (text.size() > kLineWidth) text.resize(kLineWidth);
  const int32_t c = ts::count_fields(text, " ");
  const std::size_t first = text.find_first_not_of(" \t");
  std::string header = first == std::string::npos ? std::string() : text.substr(first);
  if (header.size() > kProfileHeaderWidth) header.resize(kProfileHeaderWidth);
  profile.header = trim_right(header);

  profile.levels = n < 1 ? 0 : n;
  profile.columns = c;
  // Grown as the rows come, not sized by the count: a damaged count cannot
  // claim the memory.
  profile.data.clear();
  std::vector<float> row(std::size_t(c > 0 ? c : 0));
  const auto column = [c](int32_t j) { return j >= 1 && j <= c ? std::size_t(j - 1) : kNoColumn; };
  const std::size_t z = column(checks.z_column);
  const std::size_t e = column(checks.k_column);
  for (int32_t k = 0; k < profile.levels && c > 0; ++k) {
    if (const int st = reader.read_array(std::span<float>(row)); st != 0) return fail(st);
    for (const float v : row)
      if (!std::isfinite(v)) return fail(kReadBadValue);
    if (z != kNoColumn && k > 0 && !(row[z] > profile.data[profile.data.size() - row.size() + z]))
      return fail(kTpdHeightOrder);
    if (e != kNoColumn && row[e] < 0.0f) return fail(kTpdNegativeEnergy);
    profile.data.insert(profile.data.end(), row.begin(), row.end());
  }
  // The count says where the rows end: a further row means it disagrees.
  while (file.next(text))
    if (!trim(text).empty()) return fail(kTpdExtraRow);
  return 0;
}

std::string_view tpd_status_reason(int32_t status) {
  switch (status) {
    case kReadBadValue:
      return "a value is not a finite number";
    case kTpdExtraRow:
      return "a row follows the last level its count gives";
    case kTpdHeightOrder:
      return "the height does not rise above the level before it";
    case kTpdNegativeEnergy:
      return "the turbulent energy is negative";
    default:
      return {};
  }
}

bool profile_covers_height(const tpd_profile& profile, float height, int32_t z_column) {
  if (z_column < 1 || z_column > profile.columns) return false;
  for (int32_t i = 2; i <= profile.levels; ++i) {
    if (profile.at(i - 1, z_column) <= height && height <= profile.at(i, z_column)) return true;
  }
  return false;
}

int32_t interp_profile_at_height(const tpd_profile& profile, float height, int32_t z_column,
                                 direction_result& result) {
  if (z_column >= 1 && z_column <= profile.columns) {
    for (int32_t i = 2; i <= profile.levels; ++i) {
      const float a = profile.at(i - 1, z_column);
      const float c = profile.at(i, z_column);
      if (a <= height && height <= c) {
        // Equal heights: the lower level, rather than a division by zero.
        const float w = c != a ? (height - a) / (c - a) : 0.0f;
        const int32_t n = std::min<int32_t>(int32_t(result.values.size()), profile.columns);
        for (int32_t j = 1; j <= n; ++j) {
          const float lo = profile.at(i - 1, j);
          result.values[std::size_t(j - 1)] = lo + w * (profile.at(i, j) - lo);
        }
        break;
      }
    }
  }
  result.direction = profile.direction;
  result.header = profile.header;
  return 0;
}

}  // namespace tg::ctpd
