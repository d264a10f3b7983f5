#include "gale5/site_inputs.h"

#include <cerrno>
#include <cmath>

#include <fmt/format.h>

#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg::gale5 {
namespace {

InputFailure fail(int32_t code, int32_t status, std::string detail) {
  return InputFailure{code, status, std::move(detail)};
}

// A failed record read: the end of the file names the file, a bad value the
// file and the line it stands on.
InputFailure read_failure(int status, const std::string& path, const LineReader& lines) {
  if (status == kReadEnd) return fail(kErrorRead, kReadEnd, path);
  return fail(kErrorRead, status, fmt::format("{} line {}", path, lines.line_number()));
}

InputFailure open_input(const std::string& raw_name, LineReader& lines, std::string& path) {
  const std::string name = site_file_name(raw_name);
  path = find_path(name);
  errno = 0;
  if (name.empty() || !file_exists(path) || !lines.open(path))
    return fail(kErrorNotFound, errno, name);
  return {};
}

void echo_row(ConsoleText& out, int32_t number, const DirectionTable& t, int row) {
  std::string s = fmt_i(number, 5);
  append_f(s, t.direction[row], 10, 5);
  append_f(s, t.ratio[row], 10, 5);
  append_f(s, t.deflection[row], 10, 5);
  append_f(s, t.turbulence[row], 10, 5);
  append_f(s, t.gust[row], 10, 5);
  out.line(s);
}

constexpr const char* kTableHeader = "  nn,    direc,     rio,     dio,      Iu,      Gf";
constexpr float kDefaultGust = 1.995f;

// A value that stands on a line of a site file but cannot be used: code 2
// naming the file, the line and why.
InputFailure value_failure(const std::string& path, const LineReader& lines, std::string_view why) {
  return fail(kErrorRead, 0, fmt::format("{} line {}: {}", path, lines.line_number(), why));
}

// The editors' mark of a value never entered (-99999.99, or -9999.99 in
// older files), which must not be taken as a value.
bool missing_mark(float v) { return v <= static_cast<float>(windfield::kMissingMarkAtOrBelow); }

std::string out_of_range(std::string_view what, float v, std::string_view range) {
  if (missing_mark(v)) return fmt::format("{} {} is the mark of a value never entered", what, v);
  return fmt::format("{} {} is not in {}", what, v, range);
}

// What the site model cannot use of row i of a direction table (empty when
// it can use all of it); `last` is the index of the table's last data row
// (a row after it, the closing row, is checked as any other row). The lookup
// interpolates between ascending directions within one turn; the deflection
// is wrapped into 0..360 once, so it may be at most a turn; a speed-up ratio
// or gust factor of kMaxSpeedUp would carry any wind out of the result
// fields, a negative ratio reverses the wind, and a gust factor below 1 would
// make the peak wind weaker than the mean wind it is the peak of.
std::string direction_row_fault(const DirectionTable& t, int i, bool gust_from_file,
                                int last = DirectionTable::kMaxDataRows - 1) {
  if (!(t.direction[i] >= -360.0f && t.direction[i] <= 720.0f))
    return out_of_range("direction", t.direction[i], "-360 to 720");
  if (i > 0 && !(t.direction[i] > t.direction[i - 1]))
    return fmt::format("direction {} does not follow {} in ascending order", t.direction[i],
                       t.direction[i - 1]);
  if (i == last && !(t.direction[i] < t.direction[0] + 360.0f))
    return fmt::format("directions {} to {} span a turn or more", t.direction[0], t.direction[i]);
  if (!(t.ratio[i] >= 0.0f && t.ratio[i] < kMaxSpeedUp))
    return out_of_range("speed-up ratio", t.ratio[i], fmt::format("0 to {}", kMaxSpeedUp));
  if (!(std::fabs(t.deflection[i]) <= 360.0f))
    return out_of_range("deflection angle", t.deflection[i], "-360 to 360");
  if (gust_from_file && !(t.gust[i] >= 1.0f && t.gust[i] < kMaxSpeedUp))
    return out_of_range("gust factor", t.gust[i], fmt::format("1 to {}", kMaxSpeedUp));
  return {};
}

// RATIO_FILE_TYPE 1: the rows after "&DATA" and two more records; of every
// row value 1 (direction), 9 (ratio), 17 (deflection) and 18 (turbulence).
InputFailure read_design_wind_speed(FreeReader& in, const std::string& path, DirectionTable& t,
                                    ConsoleText& out) {
  std::string first;
  for (;;) {
    const int st = in.read(first);
    if (st == kReadEnd) return fail(kErrorRead, kReadEnd, path);  // no "&DATA"
    if (st != kReadOk) return read_failure(st, path, in.lines());
    if (first.size() >= 5 && first.compare(0, 5, "&DATA") == 0) break;
  }
  for (int k = 0; k < 2; ++k)
    if (in.skip_line() != kReadOk) return fail(kErrorRead, kReadEnd, path);
  out.line((FreeLine() << kTableHeader).str());
  for (int i = 0; i < 16; ++i) {
    FreeTarget targets[18];
    for (FreeTarget& x : targets) x = FreeSkip{};
    targets[0] = &t.direction[i];
    targets[8] = &t.ratio[i];
    targets[16] = &t.deflection[i];
    targets[17] = &t.turbulence[i];
    const int st = in.read_row_targets(targets);
    if (st != kReadOk) return read_failure(st, path, in.lines());
    t.gust[i] = kDefaultGust;
    if (const std::string why = direction_row_fault(t, i, false); !why.empty())
      return value_failure(path, in.lines(), why);
    echo_row(out, i + 1, t, i);
  }
  return {};
}

// RATIO_FILE_TYPE 0: a header record, then rows of number, direction, ratio,
// deflection, turbulence and gust factor: the first 16, or the n (2 to 15)
// before a row that closes the circle (the first direction plus 360, as the
// comparison tool ends a table of n directions) when only blank lines follow
// it. The closing row's values give way to row 1's, as row 17 of a 16-row
// table does.
InputFailure read_ratio_text(FreeReader& in, const std::string& path, DirectionTable& t,
                             ConsoleText& out) {
  std::string header;
  int st = in.read(header);
  if (st != kReadOk) return read_failure(st, path, in.lines());
  out.line((FreeLine() << kTableHeader).str());
  LineReader& lines = in.lines();
  std::size_t last_line = lines.line_number();
  for (int i = 0; i < DirectionTable::kMaxDataRows; ++i) {
    int32_t number = 0;
    st = in.read_row(number, t.direction[i], t.ratio[i], t.deflection[i], t.turbulence[i],
                     t.gust[i]);
    if (st == kReadEnd)
      return fail(kErrorRead, kReadEnd,
                  fmt::format("{} line {}: the rows end after {} directions, before 16, without "
                              "a row that closes the circle",
                              path, last_line, i));
    if (st != kReadOk) return read_failure(st, path, lines);
    last_line = lines.line_number();
    const bool closes = i > 0 && t.direction[i] == t.direction[0] + 360.0f;
    if (const std::string why = direction_row_fault(t, i, true, closes ? i - 1 : 15); !why.empty())
      return value_failure(path, lines, why);
    if (closes) {
      if (i < 2)
        return value_failure(path, lines, "the circle closes after one direction; a table needs two");
      std::string rest;
      while (lines.next(rest))
        if (!trim(rest).empty())
          return value_failure(path, lines,
                               fmt::format("a line after the row that closes the circle at {} "
                                           "degrees",
                                           t.direction[i]));
      t.rows = i;
      return {};
    }
    echo_row(out, number, t, i);
  }
  return {};
}

}  // namespace

std::string site_file_name(const std::string& raw) { return to_slash(trim(raw)); }

void echo_site_settings(const SITE& site, ConsoleText& out) {
  out.line("height    =" + fmt_f(site.HEIGHT, 7, 2));
  out.line("z0        =" + fmt_f(site.Z0, 7, 2));
  out.line("Matsui's method  sigma_m=" + fmt_f(site.SIGMA_SPEED, 6, 3));
  out.line("Yasui's method   sigma_r=" + fmt_f(site.SIGMA_RATIO, 6, 3));
}

InputFailure read_roughness_file(const std::string& raw_name, RoughnessTable& table,
                                 ConsoleText& out) {
  LineReader lines;
  std::string path;
  if (InputFailure f = open_input(raw_name, lines, path)) return f;
  out.line((FreeLine() << trim(raw_name)).str());
  out.line((FreeLine() << "hoi ,  roughness").str());
  FreeReader in(lines);
  for (int i = 0; i < 36; ++i) {
    std::string label;
    double& z0 = table[static_cast<std::size_t>(i)];
    const int st = in.read_row(label, z0);
    if (st != kReadOk) return read_failure(st, path, lines);
    if (!(z0 > 0.0 && z0 < kMaxRoughness))
      return value_failure(
          path, lines, fmt::format("roughness length {} m is not in 0 to {} m", z0, kMaxRoughness));
    out.line(fmt_i(10 * (i + 1), 5) + fmt_f(table[static_cast<std::size_t>(i)], 10, 5));
  }
  return {};
}

bool roughness_usable(const RoughnessTable& table) {
  for (double z : table)
    if (!(z > 0 && std::isfinite(z))) return false;
  return true;
}

InputFailure read_direction_table(const SITE& site, DirectionTable& table, ConsoleText& out) {
  if (site.RATIO_FILE_TYPE != 0 && site.RATIO_FILE_TYPE != 1) {
    table = default_direction_table();
    for (int i = 0; i < table.rows; ++i) echo_row(out, i + 1, table, i);
  } else {
    LineReader lines;
    std::string path;
    if (InputFailure f = open_input(site.RATIO_FILE, lines, path)) return f;
    out.line((FreeLine() << trim(site.RATIO_FILE)).str());
    FreeReader in(lines);
    table = DirectionTable{};
    const InputFailure f = site.RATIO_FILE_TYPE == 1 ? read_design_wind_speed(in, path, table, out)
                                                     : read_ratio_text(in, path, table, out);
    if (f) return f;
  }
  close_direction_table(table);
  echo_row(out, table.rows + 1, table, table.rows);
  return {};
}

std::string result_file_name(const std::string& output_file, std::string_view tag) {
  const std::string name = site_file_name(output_file);
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return name + std::string(tag);
  return name.substr(0, dot) + std::string(tag) + name.substr(dot);
}

}  // namespace tg::gale5
