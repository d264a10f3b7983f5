#include "gui/foundation/core/results/design_wind_speed_file.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

constexpr const char* kGroup = "talven_peak";
constexpr int kColumns = 26;
constexpr int kClassPColumn = 3;
// The missing mark as the table stores it.
constexpr double kTableMissing = -9999.99;
// Radians to degrees, for the angles of files of version 1.0 and before.
const double kDegreesPerRadian = 180.0 / std::acos(-1.0);

constexpr std::array<const char*, kColumns> kHeadings = {
    "WINDDIR", "Z",   "alpha", "ClassP", "KD",  "DesignWS", "V0",   "Epv", "Etv",
    "u/u",     "v/u", "w/v",   "Uh1",    "Uh2", "Uh3",      "Tilt", "yaw", "Ih1",
    "Ih2",     "Ih3", "Ip",    "Ets",    "Eti", "Sigu",     "Sigv", "Sigw"};

// The double columns of a row in file order (ClassP, column 3, is apart).
// Row is DesignWsRow or const DesignWsRow.
template <class Row>
auto Columns(Row& r) {
  return std::array<decltype(&r.WINDDIR), kColumns>{
      &r.WINDDIR, &r.Z,   &r.alpha, nullptr, &r.KD,  &r.DesignWS, &r.V0,   &r.Epv, &r.Etv,
      &r.u_u,     &r.v_u, &r.w_v,   &r.Uh1,  &r.Uh2, &r.Uh3,      &r.Tilt, &r.yaw, &r.Ih1,
      &r.Ih2,     &r.Ih3, &r.Ip,    &r.Ets,  &r.Eti, &r.Sigu,     &r.Sigv, &r.Sigw};
}

double Number(std::string_view text) { return ParseLeadingReal(text).value_or(0.0); }
int Integer(std::string_view text) { return ParseLeadingInt(text).value_or(0); }

std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, " ");
  return parts;
}

// Degrees, minutes and seconds from up to three parts; absent parts keep
// their values.
void ReadDms(std::string_view text, double (&dms)[3]) {
  const std::vector<std::string> parts = Parts(text);
  for (std::size_t k = 0; k < parts.size() && k < 3; ++k) dms[k] = Number(parts[k]);
}

void ReadRow(std::string_view line, DesignWsRow& row) {
  const std::vector<std::string> parts = Parts(line);
  const auto columns = Columns(row);
  for (std::size_t j = 0; j < parts.size() && j < kColumns; ++j) {
    if (j == kClassPColumn) {
      row.ClassP = Integer(parts[j]);
      continue;
    }
    const double v = Number(parts[j]);
    *columns[j] = v == kTableMissing ? kMissingValue : v;
  }
}

}  // namespace

bool ReadDesignWindSpeedFile(const std::string& path, DesignWindSpeedResult& result) {
  NamelistFile file;
  if (!file.Open(path)) return false;

  DesignWindSpeedResult r;
  double version = 1.0;
  auto value = [&](std::string_view key) { return ReadNamelistValue(file, kGroup, key); };

  if (const std::string v = value("ver"); !v.empty()) {
    r.ver = tg::trim(v);
    version = Number(r.ver);
  }
  if (const std::string v = value("description"); !v.empty()) r.site.label = tg::trim(v);
  if (const std::string v = value("latitude"); !v.empty()) ReadDms(v, r.site.latitudeDms);
  if (const std::string v = value("longitude"); !v.empty()) ReadDms(v, r.site.longitudeDms);
  if (const std::string v = value("height"); !v.empty()) r.site.height = Number(v);
  if (const std::string v = value("elevation"); !v.empty()) r.elevation = Number(v);
  const std::string count = value("n_wind_direction");
  if (!count.empty()) {
    const int n = Integer(count);
    if (n > kMaxWindDirections) return false;
    if (n > 0) r.rows.resize(static_cast<std::size_t>(n));
  }
  if (const std::string v = value("guideline"); !v.empty()) r.guideline = Integer(v);

  if (!count.empty() && !r.rows.empty()) {
    const std::vector<std::string>& lines = file.Lines();
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("&DATA") == std::string::npos) ++i;
    if (i < lines.size()) {
      // Past the title line "[label] estimated by ..." and the heading line.
      for (++i; i < lines.size(); ++i) {
        const std::string t = tg::trim(lines[i]);
        if (t.empty() || t[0] == '[' || t.find("WINDDIR") != std::string::npos) continue;
        break;
      }
      for (std::size_t k = 0; k < r.rows.size() && i < lines.size(); ++i) {
        const std::string t = tg::trim(lines[i]);
        if (t.empty()) continue;
        ReadRow(t, r.rows[k++]);
      }
    }
  }

  if (version <= 1.0) {
    for (DesignWsRow& row : r.rows) {
      if (row.Tilt != kMissingValue) row.Tilt *= kDegreesPerRadian;
      if (row.yaw != kMissingValue) row.yaw *= kDegreesPerRadian;
    }
  }
  result = std::move(r);
  return true;
}

bool WriteDesignWindSpeedFile(const std::string& path, const DesignWindSpeedResult& result) {
  const DesignWsSiteInfo& site = result.site;
  std::string out = "&talven_peak\n";
  out += fmt::format("ver =  {:.2f}\n", 2.0);
  // A quote in the label is doubled, as the namelist reader reads it back.
  std::string quoted;
  for (char ch : site.label) {
    quoted += ch;
    if (ch == '\'') quoted += '\'';
  }
  out += fmt::format("description = '{}'\n", quoted);
  out += fmt::format("latitude = {:.1f} {:.1f} {}\n", site.latitudeDms[0], site.latitudeDms[1],
                     FormatReal(8, false, site.latitudeDms[2]));
  out += fmt::format("longitude = {:.1f} {:.1f} {}\n", site.longitudeDms[0], site.longitudeDms[1],
                     FormatReal(8, false, site.longitudeDms[2]));
  out += fmt::format("height = {}\n", FormatReal(8, false, site.height));
  out += fmt::format("elevation = {}\n", FormatReal(8, false, result.elevation));
  out += fmt::format("n_wind_direction = {}\n", result.rows.size());
  out += fmt::format("guideline = {}\n", result.guideline);
  out += "/\n&DATA\n";
  out += fmt::format("[{}] estimated by TALVEN\n", site.label);
  for (const char* h : kHeadings) out += fmt::format("{:>10}", h);
  out += '\n';
  for (const DesignWsRow& row : result.rows) {
    const auto columns = Columns(row);
    for (int j = 0; j < kColumns; ++j) {
      if (j == kClassPColumn) {
        out += fmt::format("{:10d}", row.ClassP);
      } else {
        const double v = *columns[j];
        out += fmt::format("{:10.3f}", v == kMissingValue ? kTableMissing : v);
      }
    }
    out += '\n';
  }
  out += "/\n";
  return WriteWholeFile(path, out);
}

}  // namespace tg::gui
