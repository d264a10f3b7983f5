#include "tools/blenddesk/core/blenddesk3_result_files.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "tools/blenddesk/core/control_text.h"

namespace tg::blenddesk {

namespace {

using Fields = std::vector<std::string>;

Fields Split(std::string_view text, std::string_view separator) {
  Fields fields;
  tg::gui::SplitValueList(fields, text, separator);
  return fields;
}

// The field numbered `n` from 1, when the line has it.
bool Has(const Fields& f, std::size_t n) { return f.size() >= n; }
double Real(const Fields& f, std::size_t n) { return LeadingReal(f[n - 1]); }
int Int(const Fields& f, std::size_t n) { return LeadingInt(f[n - 1]); }

// A header line "!key = value" or "#key = value" as (key, value); false for
// any other line.
bool HeaderEntry(const std::string& line, std::string& key, std::string& value) {
  if (line.empty() || (line[0] != '#' && line[0] != '!')) return false;
  const Fields f = Split(std::string_view(line).substr(1), "=");
  if (f.size() < 2) return false;
  key = f[0];
  value = f[1];
  return true;
}

// The local time of a date and minute in seconds since 1970; 0 for a date
// outside 1970..3000 or a field out of its range.
int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59) {
    return 0;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

// Fields first .. first + 6: year, month, day, hour, minute, direction, speed.
YmaxPoint Point(const Fields& f, std::size_t first) {
  YmaxPoint p;
  p.Year = Int(f, first);
  p.Time =
      LocalTime(p.Year, Int(f, first + 1), Int(f, first + 2), Int(f, first + 3), Int(f, first + 4));
  p.Direction = Real(f, first + 5);
  p.Speed = Real(f, first + 6);
  return p;
}

void ReadYmaxParameters(tg::gui::NamelistFile& file, YmaxData& ymax) {
  static constexpr const char* kSuffix[2] = {"_ty", "_sw"};
  for (int k = 0; k < 2; ++k) {
    YmaxParameter& p = ymax.Parameters[k];
    const auto value = [&](const char* key) {
      return ReadText(file, "ymax_parameter", std::string(key) + kSuffix[k]);
    };
    if (const std::string v = value("N_non0"); !v.empty()) p.N = LeadingInt(v);
    if (const std::string v = value("average_v"); !v.empty()) p.average_v = LeadingReal(v);
    if (const std::string v = value("sigma_u"); !v.empty()) p.sigma_u = LeadingReal(v);
    if (const std::string v = value("theta"); !v.empty()) p.theta = LeadingReal(v);
  }
}

}  // namespace

std::string NonConsiderationName(int method) {
  return fmt::format("NonConsideration_{}.dat", method == kMethodMcp ? "MCP" : "MCS");
}

bool ReadYmaxFile(const std::string& path, YmaxData& ymax) {
  tg::gui::NamelistFile file;
  if (!file.Open(path)) return false;
  ymax.Years.clear();
  bool inData = false;
  for (const std::string& raw : file.Lines()) {
    const std::string line = tg::trim(raw);
    if (line.empty()) continue;
    if (line[0] == '&') {
      const Fields name = Split(std::string_view(line).substr(1), "!");
      const bool isData = !name.empty() && tg::iequals(name[0], "ymax_data");
      if (isData) {
        inData = true;
        continue;
      }
      if (inData) break;
      continue;
    }
    if (line[0] == '!') continue;
    if (line[0] == '/') break;
    if (!inData) continue;
    const Fields f = Split(line, ",");
    if (f.size() < 14) continue;
    YmaxYear year;
    year.Points[0] = Point(f, 1);
    year.Points[1] = Point(f, 8);
    // Equal speeds give the typhoon point.
    year.Points[2] = year.Points[1].Speed > year.Points[0].Speed ? year.Points[1] : year.Points[0];
    ymax.Years.push_back(year);
  }
  ReadYmaxParameters(file, ymax);

  const std::size_t n = ymax.Years.size();
  for (int k = 0; k < 3; ++k) {
    std::vector<YmaxPoint> points;
    points.reserve(n);
    for (const YmaxYear& y : ymax.Years) points.push_back(y.Points[k]);
    std::sort(points.begin(), points.end(),
              [](const YmaxPoint& a, const YmaxPoint& b) { return a.Speed < b.Speed; });
    for (std::size_t i = 0; i < n; ++i) ymax.Years[i].Sorted[k] = points[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    YmaxYear& y = ymax.Years[i];
    y.F = static_cast<double>(i + 1) / static_cast<double>(n + 1);
    y.Y = -std::log(-std::log(y.F));
  }
  return true;
}

bool ReadResultTable(const std::string& path, std::vector<ResultRow>& rows, ResultRow& special) {
  rows.clear();
  tg::gui::NamelistFile file;
  if (!file.Open(path)) return false;
  int specialIndex = -1;
  for (const std::string& raw : file.Lines()) {
    const std::string line = tg::trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#' || line[0] == '!') {
      std::string key;
      std::string value;
      if (HeaderEntry(line, key, value) && tg::iequals(key, "spec_r_no"))
        specialIndex = LeadingInt(value) - 1;
      continue;
    }
    // n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C
    const Fields f = Split(line, ",");
    ResultRow row;
    if (Has(f, 3)) row.U = Real(f, 3);
    if (Has(f, 4)) row.Direction = Real(f, 4);
    for (std::size_t k = 0; k < 3; ++k) {
      if (Has(f, 5 + 2 * k)) row.Pairs[k].F = Real(f, 5 + 2 * k);
      if (Has(f, 6 + 2 * k)) row.Pairs[k].Y = Real(f, 6 + 2 * k);
    }
    rows.push_back(row);
  }
  if (specialIndex >= 0 && static_cast<std::size_t>(specialIndex) < rows.size())
    special = rows[specialIndex];
  return true;
}

bool ReadTwoPointFile(const std::string& path, std::vector<TwoPointRecord>& records) {
  records.clear();
  tg::gui::NamelistFile file;
  if (!file.Open(path)) return false;
  const std::vector<std::string>& lines = file.Lines();
  // Line 1 is the header.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty()) continue;
    const Fields f = Split(line, ",");
    for (std::size_t g = 0; g < 3; ++g) {
      TwoPointRecord r;
      if (Has(f, 3 * g + 1)) r.U = Real(f, 3 * g + 1);
      if (Has(f, 3 * g + 2)) r.Pairs[1].F = Real(f, 3 * g + 2);
      if (Has(f, 3 * g + 3)) r.Pairs[1].Y = Real(f, 3 * g + 3);
      records.push_back(r);
    }
  }
  return true;
}

bool WriteNonConsideration(const std::string& path, const RodizAzeSettings& settings) {
  std::string t;
  t += "! Non consider\n";
  t += fmt::format("! TDB_Period = {}\n", settings.TDB_period_end - settings.TDB_period_begin + 1);
  t += fmt::format("! Recurrence_period = {}\n", settings.Recurrence_period);
  t += fmt::format("! F = {:f}\n", settings.F);
  t += fmt::format("! Y = {:f}\n", settings.Y);
  t += fmt::format("! site_num = {}\n", settings.Sites.size());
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

bool ReadRecurrencePeriod(const std::string& path, RodizAzeSettings& settings) {
  tg::gui::NamelistFile file;
  if (!file.Open(path)) return false;
  std::size_t dataLine = 0;
  for (const std::string& raw : file.Lines()) {
    const std::string line = tg::trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#' || line[0] == '!') {
      std::string key;
      std::string value;
      if (!HeaderEntry(line, key, value)) continue;
      if (tg::iequals(key, "Recurrence_period"))
        settings.Recurrence_period = LeadingInt(value);
      else if (tg::iequals(key, "F"))
        settings.F = LeadingReal(value);
      else if (tg::iequals(key, "Y"))
        settings.Y = LeadingReal(value);
      continue;
    }
    const std::size_t k = dataLine++;
    if (k >= settings.Sites.size()) continue;
    CompositionSite& s = settings.Sites[k];
    const Fields f = Split(line, ",");
    // Field 1, the site number, is the row's position.
    const auto real = [&](std::size_t n, double& field) {
      if (Has(f, n)) field = Real(f, n);
    };
    const auto integer = [&](std::size_t n, int& field) {
      if (Has(f, n)) field = Int(f, n);
    };
    integer(2, s.R);
    real(3, s.Y);
    real(4, s.U_C);
    real(5, s.Sigma_C);
    real(6, s.Theta_d);
    for (int c = 0; c < 2; ++c) {
      SiteComponent& comp = s.component[c];
      const std::size_t first = c == 0 ? 7 : 15;
      real(first, comp.u_result);
      real(first + 1, comp.u);
      integer(first + 2, comp.N);
      real(first + 3, comp.Sigma_N);
      real(first + 4, comp.Sigma_U);
    }
    real(12, s.Gamma_P);
    real(13, s.Sigma_P_T);
    real(14, s.Sigma_T);
    real(20, s.Alpha);
    s.component[2].u = s.U_C;
    s.component[2].u_result = s.U_C;
  }
  return true;
}

bool ReadRecurrenceTableShape(const std::string& path, RecurrenceTableShape& shape) {
  tg::gui::NamelistFile file;
  if (!file.Open(path)) return false;
  RecurrenceTableShape read;
  for (const std::string& raw : file.Lines()) {
    const std::string line = tg::trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#' || line[0] == '!') {
      std::string key;
      std::string value;
      if (HeaderEntry(line, key, value) && tg::iequals(key, "site_num"))
        read.SiteNum = LeadingInt(value);
      continue;
    }
    ++read.DataLines;
  }
  shape = read;
  return true;
}

}  // namespace tg::blenddesk
