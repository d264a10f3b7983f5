#include "gui/foundation/core/results/design_wind_speed_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::gui {

namespace {

constexpr const char* kPeakGroup = "talven_peak";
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

std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, " ");
  return parts;
}

// One table row: its first 26 values set the columns in order (values after
// the 26th are not read, columns a short row does not reach keep their
// defaults); false, with the error kept in `file`, when a value is no finite
// number (ClassP a whole one).
bool ReadRow(CheckedNamelist& file, std::string_view line, std::size_t number, DesignWsRow& row) {
  const std::vector<std::string> parts = Parts(line);
  const auto columns = Columns(row);
  const std::size_t given = std::min(parts.size(), kHeadings.size());
  for (std::size_t j = 0; j < given; ++j) {
    if (j == static_cast<std::size_t>(kClassPColumn)) {
      const std::optional<int32_t> v = ParseWholeInt(parts[j]);
      if (!v) return file.Fail(fmt::format("ClassP = {} is not a whole number", parts[j]), number);
      row.ClassP = *v;
      continue;
    }
    const std::optional<double> v = ParseFiniteReal(parts[j]);
    if (!v)
      return file.Fail(fmt::format("{} = {} is not a number", kHeadings[j], parts[j]), number);
    *columns[j] = *v == kTableMissing ? kMissingValue : *v;
  }
  return true;
}

}  // namespace

bool ReadDesignWindSpeedFile(const std::string& path, DesignWindSpeedResult& result,
                             ErrorSlot error) {
  // The table's closing "/" may be left out: the table then runs to the end
  // of the file, which is whole for all that.
  NamelistFile raw;
  if (!raw.Open(path)) return FailOpen(error, path);
  std::string text;
  for (const std::string& line : raw.Lines()) (text += line) += '\n';
  if (const std::size_t open = raw.OpenGroupAtEnd();
      open != 0 && raw.Lines()[open - 1].find("&DATA") != std::string::npos)
    text += "/\n";
  CheckedNamelist file;
  if (!file.SetText(text, path)) return file.Result(error);

  DesignWindSpeedResult r;
  double version = 1.0;
  file.Text(kPeakGroup, "ver", r.ver);
  if (!r.ver.empty()) {
    r.ver = tg::trim(r.ver);
    if (const auto v = file.ParseReal(r.ver, "ver", file.LineOf(kPeakGroup, "ver"))) version = *v;
  }
  file.Text(kPeakGroup, "description", r.site.label);
  r.site.label = tg::trim(r.site.label);
  // Degrees, minutes and seconds; parts left out keep their values.
  const auto dms = [&](const char* key, double(&to)[3]) {
    if (const auto v = file.Reals(kPeakGroup, key, 3, false, Need::Optional))
      for (std::size_t k = 0; k < v->size(); ++k) to[k] = (*v)[k];
  };
  dms("latitude", r.site.latitudeDms);
  dms("longitude", r.site.longitudeDms);
  file.Real(kPeakGroup, "height", r.site.height);
  file.Real(kPeakGroup, "elevation", r.elevation);
  int32_t count = 0;
  file.Int(kPeakGroup, "n_wind_direction", count, Between(0, kMaxWindDirections), Need::Required);
  file.Int(kPeakGroup, "guideline", r.guideline);
  if (!file.Ok()) return file.Result(error);
  r.rows.resize(static_cast<std::size_t>(count));

  // The table: after "&DATA", its "[...]" title line and the heading line,
  // one row per wind direction up to the "/" line; blank lines pass.
  const std::vector<std::string>& lines = file.File().Lines();
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("&DATA") == std::string::npos) ++i;
  if (i == lines.size()) {
    if (count > 0) {
      file.Fail("the file holds no &DATA table", std::max<std::size_t>(lines.size(), 1));
      return file.Result(error);
    }
  } else {
    for (++i; i < lines.size(); ++i) {
      const std::string t = tg::trim(lines[i]);
      if (t.empty() || t[0] == '[' || t.find("WINDDIR") != std::string::npos) continue;
      break;
    }
    // One row a line, up to n_wind_direction; the "/" line ends the table
    // and rows it leaves unread keep their defaults; lines after the n-th
    // row are not read.
    for (std::size_t k = 0; k < r.rows.size() && i < lines.size(); ++i) {
      const std::string t = tg::trim(lines[i]);
      if (t.empty()) continue;
      if (t[0] == '/') break;
      DesignWsRow& row = r.rows[k];
      if (!ReadRow(file, t, i + 1, row)) return file.Result(error);
      // The values Gale5 takes of the row must drive its site model.
      const std::string why = DirectionRowProblem(
          row.WINDDIR, k > 0 ? std::optional<double>(r.rows[k - 1].WINDDIR) : std::nullopt,
          r.rows[0].WINDDIR, row.Etv, row.yaw);
      if (!why.empty()) {
        file.Fail(why, i + 1);
        return file.Result(error);
      }
      ++k;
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
