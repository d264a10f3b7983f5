/*
 * Turns comma-separated result tables into records, and writes one such table in the layout its
 * own reader takes back. The readers walk the lines once, turn each data line into a Row and let
 * one CheckedNamelist carry the first fault through to the end. They fill a local copy and move it
 * to the caller only after the checks have passed, so a refused file changes nothing. Two orders
 * matter: Holds must accept a row before its fields are read, and the columns of
 * WriteNonConsideration and ReadRecurrencePeriod must change together.
 */
#include "tools/blenddesk/core/blenddesk3_result_files.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "tools/blenddesk/core/control_text.h"

namespace tg::blenddesk {

namespace {

using Fields = std::vector<std::string>;
using tg::gui::Between;
using tg::gui::CheckedNamelist;
using tg::gui::ValueLimits;

Fields Split(std::string_view text, std::string_view separator) {
  Fields fields;
  tg::gui::SplitValueList(fields, text, separator);
  return fields;
}

// A header line "!key = value" or "#key = value" as (key, value); false for
// any other line.
bool HeaderEntry(const std::string& line, std::string& key, std::string& value) {
  if (line.empty() || (line[0] != '#' && line[0] != '!')) return false;
  const Fields f = Split(std::string_view(line).substr(1), "=");
  // A comment or title line without "=", such as "! Non consider", ends here and is skipped by the
  // readers instead of being refused.
  if (f.size() < 2) return false;
  key = f[0];
  value = f[1];
  return true;
}

// The local time of a date and minute in seconds since 1970; 0 for a date
// outside 1970..3000 or a field out of its range.
int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  // This check has to come before mktime, which would carry an out-of-range field over into
  // another date: month 0 of 2004 would become December 2003.
  if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59) {
    return 0;
  }
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so September 2004 is stored as 104 and 8.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative flag leaves it to mktime to decide whether daylight saving time applied on that
  // date; 0 would read summer times as standard time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

// One data line of a table: its fields, each read as a whole finite number
// through the checked reader, which keeps the first fault with the file and
// the line. After a fault every field reads 0.
class Row {
 public:
  // Keeps a reference to the reader, so a Row must not outlive it. `line` counts from 1 and serves
  // only the fault messages.
  Row(CheckedNamelist& file, const std::string& text, std::size_t line)
      : m_file(file), m_fields(Split(text, ",")), m_line(line) {}

  std::size_t Size() const { return m_fields.size(); }
  // False (the fault kept) unless the line holds one of `counts` fields.
  bool Holds(std::initializer_list<std::size_t> counts) {
    // With {8, 10} and a line of nine fields the message reads "the row holds 9 values where it
    // takes 8 or 10".
    for (const std::size_t c : counts)
      if (m_fields.size() == c) return true;
    std::string wanted;
    for (const std::size_t c : counts) wanted += (wanted.empty() ? "" : " or ") + std::to_string(c);
    return m_file.Fail(
        fmt::format("the row holds {} values where it takes {}", m_fields.size(), wanted), m_line);
  }
  // Field `n` (from 1).
  double Real(std::size_t n, ValueLimits limits = tg::gui::kAnyValue) {
    // The index is not checked here, so Holds must have accepted the width first. The fallback 0
    // lets a caller read a whole row without testing each field; the fault stays in the reader and
    // ends the caller's loop through Ok().
    return m_file.ParseReal(m_fields[n - 1], Column(n), m_line, limits).value_or(0.0);
  }
  int Int(std::size_t n, ValueLimits limits = tg::gui::kAnyValue) {
    return m_file.ParseInt(m_fields[n - 1], Column(n), m_line, limits).value_or(0);
  }

 private:
  static std::string Column(std::size_t n) { return fmt::format("column {}", n); }
  CheckedNamelist& m_file;
  Fields m_fields;
  std::size_t m_line;
};

// Wind speeds of the tables, m/s: never negative; the engines' missing mark
// 999.0 lies inside.
constexpr ValueLimits kSpeed = Between(0.0, std::numeric_limits<double>::max());

// The header count `key` of a table ("! key = n"): a whole number from 0 up
// to kMaxListedEntries, on the line it was found; nullopt (the fault kept)
// when it is missing or damaged.
struct HeaderCount {
  std::optional<int> value;
  std::size_t line = 0;
};
// Compares the declared count with the rows found, so it can only run after the last row. An
// earlier fault returns first; otherwise a count that failed to parse would look like a missing
// header line.
bool CheckCount(CheckedNamelist& file, const HeaderCount& count, std::string_view key,
                std::size_t rows) {
  if (!file.Ok()) return false;
  if (!count.value)
    return file.Fail(fmt::format("the header line \"! {} = n\" is missing", key), 1);
  // The cast cannot meet a negative number, because ReadCount accepts values from 0 up only.
  if (static_cast<std::size_t>(*count.value) != rows)
    return file.Fail(fmt::format("{} = {} but the file holds {} rows: it is cut or damaged", key,
                                 *count.value, rows),
                     count.line);
  return true;
}
// When the key occurs twice, the later line replaces both the value and the line number.
void ReadCount(CheckedNamelist& file, HeaderCount& count, std::string_view value,
               std::string_view key, std::size_t line) {
  count.line = line;
  count.value = file.ParseInt(value, key, line, Between(0, kMaxListedEntries));
}

// Fields first .. first + 6 of a ymax row: year, month, day, hour, minute,
// direction, speed.
YmaxPoint Point(Row& row, std::size_t first) {
  // Each field is read in its own statement, so the fault kept is that of the leftmost bad column;
  // as arguments of one call their order would be unspecified. The limits are wider than a
  // calendar: month 0 or hour 24 passes as a number, and LocalTime then gives Time 0 while Year
  // keeps its value.
  YmaxPoint p;
  p.Year = row.Int(first, Between(0, 9999));
  const int month = row.Int(first + 1, Between(0, 12));
  const int day = row.Int(first + 2, Between(0, 31));
  const int hour = row.Int(first + 3, Between(0, 24));
  const int minute = row.Int(first + 4, Between(0, 60));
  p.Time = LocalTime(p.Year, month, day, hour, minute);
  p.Direction = row.Real(first + 5, Between(0.0, 360.0));
  p.Speed = row.Real(first + 6, kSpeed);
  return p;
}

// Builds each key from a base name and a suffix: k = 0 reads "N_non0_ty" into Parameters[0], k = 1
// reads "N_non0_sw" into Parameters[1]. A missing or bad key leaves its fault in `file`, which the
// caller tests once afterwards.
void ReadYmaxParameters(CheckedNamelist& file, YmaxData& ymax) {
  static constexpr const char* kSuffix[2] = {"_ty", "_sw"};
  for (int k = 0; k < 2; ++k) {
    YmaxParameter& p = ymax.Parameters[k];
    const auto key = [&](const char* name) { return std::string(name) + kSuffix[k]; };
    const auto need = tg::gui::Need::Required;
    file.Int("ymax_parameter", key("N_non0"), p.N, Between(0, 1e9), need);
    file.Real("ymax_parameter", key("average_v"), p.average_v, kSpeed, need);
    file.Real("ymax_parameter", key("sigma_u"), p.sigma_u, kSpeed, need);
    file.Real("ymax_parameter", key("theta"), p.theta, Between(0.0, 360.0), need);
  }
}

}  // namespace

std::string NonConsiderationName(int method) {
  // Every method other than kMethodMcp gets the MCS name.
  return fmt::format("NonConsideration_{}.dat", method == kMethodMcp ? "MCP" : "MCS");
}

bool ReadYmaxFile(const std::string& path, YmaxData& ymax, tg::gui::ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path) || !file.RequireGroup("ymax_data")) return file.Result(error);
  // Starting from the caller's data carries over the fields that the file does not hold; only the
  // years are emptied, as rows are appended to them.
  YmaxData read = ymax;
  read.Years.clear();
  const std::vector<std::string>& lines = file.File().Lines();
  HeaderCount declared;
  bool ended = false;
  // The data section: from the group line to its "/" line.
  for (std::size_t i = file.File().GroupLine("ymax_data"); i < lines.size() && file.Ok(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty()) continue;
    if (line[0] == '/') {
      ended = true;
      break;
    }
    // Another group before the "/" leaves `ended` false, and the section is then reported as cut.
    if (line[0] == '&') break;
    if (line[0] == '!') {
      std::string key;
      std::string value;
      if (HeaderEntry(line, key, value) && tg::iequals(key, "ymax_year_num"))
        ReadCount(file, declared, value, key, i + 1);
      continue;
    }
    Row row(file, line, i + 1);
    if (!row.Holds({14})) break;
    YmaxYear year;
    // The 14 values are two points of seven: columns 1 to 7 and columns 8 to 14.
    year.Points[0] = Point(row, 1);
    year.Points[1] = Point(row, 8);
    // Equal speeds give the typhoon point.
    year.Points[2] = year.Points[1].Speed > year.Points[0].Speed ? year.Points[1] : year.Points[0];
    read.Years.push_back(year);
  }
  if (file.Ok() && !ended)
    file.Fail("the data section &ymax_data has no '/' line: it is cut",
              file.File().GroupLine("ymax_data"));
  // The result can be ignored, since a mismatch is kept in `file` and tested by the Ok() calls
  // below.
  CheckCount(file, declared, "ymax_year_num", read.Years.size());
  if (file.Ok()) ReadYmaxParameters(file, read);
  if (!file.Ok()) return file.Result(error);

  const std::size_t n = read.Years.size();
  // Each kind is sorted by itself, so the three Sorted entries at one index may come from
  // different years, and Sorted need not match the Points beside it. Speeds 30, 20, 25 give 20,
  // 25, 30.
  for (int k = 0; k < 3; ++k) {
    std::vector<YmaxPoint> points;
    points.reserve(n);
    for (const YmaxYear& y : read.Years) points.push_back(y.Points[k]);
    std::sort(points.begin(), points.end(),
              [](const YmaxPoint& a, const YmaxPoint& b) { return a.Speed < b.Speed; });
    for (std::size_t i = 0; i < n; ++i) read.Years[i].Sorted[k] = points[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    YmaxYear& y = read.Years[i];
    // Dividing by n + 1 keeps F strictly between 0 and 1, so both logarithms below are finite.
    // Three years give F = 0.25, 0.5, 0.75 and Y = -0.327, 0.367, 1.246.
    y.F = static_cast<double>(i + 1) / static_cast<double>(n + 1);
    y.Y = -std::log(-std::log(y.F));
  }
  ymax = std::move(read);
  return true;
}

bool ReadResultTable(const std::string& path, std::vector<ResultRow>& rows, ResultRow& special,
                     tg::gui::ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  std::vector<ResultRow> read;
  HeaderCount declared;
  HeaderCount specialRow;
  const std::vector<std::string>& lines = file.File().Lines();
  for (std::size_t i = 0; i < lines.size() && file.Ok(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty()) continue;
    if (line[0] == '#' || line[0] == '!') {
      std::string key;
      std::string value;
      if (HeaderEntry(line, key, value)) {
        if (tg::iequals(key, "data_num")) ReadCount(file, declared, value, key, i + 1);
        // Borrows the count reader for its range: a negative number or one above kMaxListedEntries
        // refuses the file, while one merely past the last row is ignored further down.
        if (tg::iequals(key, "spec_r_no")) ReadCount(file, specialRow, value, key, i + 1);
      }
      continue;
    }
    // n, R, U, Theta_d, F_T, Y_T, F_E, Y_E[, F_C, Y_C]
    Row f(file, line, i + 1);
    // The fault is already kept, so CheckCount below returns false and the rows read so far are
    // dropped.
    if (!f.Holds({8, 10})) break;
    ResultRow row;
    // The first two columns are read only to refuse damaged values; ResultRow gets neither from
    // here.
    f.Int(1);
    f.Real(2);
    row.U = f.Real(3, kSpeed);
    row.Direction = f.Real(4);
    // The width sets the number of pairs: 8 fields give k = 0, 1 (columns 5 to 8), and 10 fields
    // add k = 2 (columns 9 and 10).
    for (std::size_t k = 0; 6 + 2 * k <= f.Size(); ++k) {
      row.Pairs[k].F = f.Real(5 + 2 * k);
      row.Pairs[k].Y = f.Real(6 + 2 * k);
    }
    read.push_back(row);
  }
  if (!CheckCount(file, declared, "data_num", read.size())) return file.Result(error);
  // The move must come before the lookup below, which takes the special row out of `rows`.
  rows = std::move(read);
  // The row the table names "spec_r_no" (from 1); 0 names none.
  if (specialRow.value && *specialRow.value >= 1 &&
      static_cast<std::size_t>(*specialRow.value) <= rows.size())
    special = rows[*specialRow.value - 1];
  return true;
}

bool ReadTwoPointFile(const std::string& path, std::vector<TwoPointRecord>& records,
                      tg::gui::ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  std::vector<TwoPointRecord> read;
  const std::vector<std::string>& lines = file.File().Lines();
  // Line 1 is the header.
  for (std::size_t i = 1; i < lines.size() && file.Ok(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty()) continue;
    Row f(file, line, i + 1);
    if (!f.Holds({10})) break;
    // Group g starts at column 3g + 1, so g = 2 reads columns 7, 8 and 9. Only Pairs[1] is filled;
    // the other pairs keep their defaults.
    for (std::size_t g = 0; g < 3; ++g) {
      TwoPointRecord r;
      r.U = f.Real(3 * g + 1);
      r.Pairs[1].F = f.Real(3 * g + 2, Between(0.0, 1.0));
      r.Pairs[1].Y = f.Real(3 * g + 3);
      read.push_back(r);
    }
    f.Int(10, Between(1, 1e9));  // the recurrence period
  }
  // A file with just a header would otherwise pass, as this format declares no row count. The max
  // keeps the reported line at 1 or more.
  if (file.Ok() && read.empty())
    file.Fail("the file holds no data line", std::max<std::size_t>(lines.size(), 1));
  if (!file.Ok()) return file.Result(error);
  records = std::move(read);
  return true;
}

// Builds the whole text in memory and writes it in one call, whose result is returned.
// component[2] has no columns; ReadRecurrencePeriod restores its speeds from U_C.
bool WriteNonConsideration(const std::string& path, const RodizAzeSettings& settings) {
  std::string t;
  t += "! Non consider\n";
  // Both end years count: 1981 to 2010 gives 30. ReadRecurrencePeriod ignores this line.
  t += fmt::format("! TDB_Period = {}\n", settings.TDB_period_end - settings.TDB_period_begin + 1);
  t += fmt::format("! Recurrence_period = {}\n", settings.Recurrence_period);
  // "{:f}" keeps six decimals, so an F of 0.99333333 reads back as 0.993333; the table cells keep
  // eight.
  t += fmt::format("! F = {:f}\n", settings.F);
  t += fmt::format("! Y = {:f}\n", settings.Y);
  t += fmt::format("! site_num = {}\n", settings.Sites.size());
  // The title line starts with "!" and must stay free of "=", or the reader would take it for a
  // header entry.
  t += "!       no,          R,               Y,             U_C,         Sigma_C,         Theta_d";
  t += ",            U_T^,             U_T,        N_T,       Sigma_N_T,       Sigma_U_T,"
       "         Gamma_P,       Sigma_P_T,         Sigma_T";
  t += ",            U_E^,             U_E,        N_E,       Sigma_N_E,       Sigma_U_E,"
       "           Alpha\n";
  const auto i10 = [](int v) { return fmt::format("{:10d}", v); };
  const auto f15 = [](double v) { return fmt::format("{:15.8f}", v); };
  for (std::size_t i = 0; i < settings.Sites.size(); ++i) {
    const CompositionSite& s = settings.Sites[i];
    const SiteComponent& t1 = s.component[0];
    const SiteComponent& e2 = s.component[1];
    // The reader finds values by position alone: columns 7 to 11 are component[0], 15 to 19
    // component[1]. The site number must be the row's position from 1, or the reader refuses the
    // row.
    const std::string values[] = {
        i10(static_cast<int>(i + 1)),
        i10(s.R),
        f15(s.Y),
        f15(s.U_C),
        f15(s.Sigma_C),
        f15(s.Theta_d),
        f15(t1.u_result),
        f15(t1.u),
        i10(t1.N),
        f15(t1.Sigma_N),
        f15(t1.Sigma_U),
        f15(s.Gamma_P),
        f15(s.Sigma_P_T),
        f15(s.Sigma_T),
        f15(e2.u_result),
        f15(e2.u),
        i10(e2.N),
        f15(e2.Sigma_N),
        f15(e2.Sigma_U),
        f15(s.Alpha),
    };
    t += fmt::format("{}\n", fmt::join(values, ", "));
  }
  return tg::gui::WriteWholeFile(path, t);
}

bool ReadRecurrencePeriod(const std::string& path, RodizAzeSettings& settings,
                          tg::gui::ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  RodizAzeSettings read = settings;
  // Optionals tell a header line that is absent from one that holds 0, which is a valid Y.
  std::optional<int> period;
  std::optional<double> F;
  std::optional<double> Y;
  HeaderCount declared;
  std::size_t rows = 0;
  const std::vector<std::string>& lines = file.File().Lines();
  for (std::size_t i = 0; i < lines.size() && file.Ok(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty()) continue;
    if (line[0] == '#' || line[0] == '!') {
      std::string key;
      std::string value;
      if (!HeaderEntry(line, key, value)) continue;
      if (tg::iequals(key, "Recurrence_period"))
        period = file.ParseInt(value, key, i + 1, Between(2, 1e9));
      else if (tg::iequals(key, "F"))
        F = file.ParseReal(value, key, i + 1, Between(0.0, 1.0));
      else if (tg::iequals(key, "Y"))
        Y = file.ParseReal(value, key, i + 1);
      else if (tg::iequals(key, "site_num"))
        ReadCount(file, declared, value, key, i + 1);
      continue;
    }
    // Counted before the width check and also beyond the site list, so that the messages below can
    // name the number of rows found.
    const std::size_t k = rows++;
    Row f(file, line, i + 1);
    if (!f.Holds({20})) break;
    // Rows beyond the site list are checked, then refused below by their count.
    CompositionSite unused;
    CompositionSite& s = k < read.Sites.size() ? read.Sites[k] : unused;
    // Field 1, the site number, is the row's position.
    f.Int(1, Between(static_cast<double>(k + 1), static_cast<double>(k + 1)));
    s.R = f.Int(2, Between(1, 1e9));
    s.Y = f.Real(3);
    s.U_C = f.Real(4, kSpeed);
    s.Sigma_C = f.Real(5);
    s.Theta_d = f.Real(6);
    for (int c = 0; c < 2; ++c) {
      SiteComponent& comp = s.component[c];
      // The components lie apart, at columns 7 to 11 and 15 to 19; columns 12 to 14 and 20 belong
      // to the site and are read after the loop.
      const std::size_t first = c == 0 ? 7 : 15;
      comp.u_result = f.Real(first, kSpeed);
      comp.u = f.Real(first + 1, kSpeed);
      comp.N = f.Int(first + 2, Between(0, 1e9));
      comp.Sigma_N = f.Real(first + 3);
      comp.Sigma_U = f.Real(first + 4);
    }
    s.Gamma_P = f.Real(12);
    s.Sigma_P_T = f.Real(13);
    s.Sigma_T = f.Real(14);
    s.Alpha = f.Real(20);
    s.component[2].u = s.U_C;
    s.component[2].u_result = s.U_C;
  }
  const std::size_t last = std::max<std::size_t>(lines.size(), 1);
  if (file.Ok() && !period) file.Fail("the header line \"! Recurrence_period = n\" is missing", 1);
  if (file.Ok() && !F) file.Fail("the header line \"! F = x\" is missing", 1);
  if (file.Ok() && !Y) file.Fail("the header line \"! Y = x\" is missing", 1);
  // Runs before the comparison with the site list, so a cut table is reported as cut: site_num = 5
  // with 3 rows fails here, while 5 rows for 4 sites fail below.
  CheckCount(file, declared, "site_num", rows);
  // The rows belong to the sites by position only: a table of another site
  // list would give its values to the wrong sites.
  if (file.Ok() && rows != read.Sites.size())
    file.Fail(
        fmt::format("the table holds {} sites where the site list has {}", rows, read.Sites.size()),
        last);
  if (!file.Ok()) return file.Result(error);
  // All three optionals hold a value at this point, because an absent one has failed above.
  read.Recurrence_period = *period;
  read.F = *F;
  read.Y = *Y;
  settings = std::move(read);
  return true;
}

}  // namespace tg::blenddesk
