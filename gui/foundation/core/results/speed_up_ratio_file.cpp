/*
 * Turns a design site's per-direction Etv, yaw and Ets into a small text table and reads such a
 * table back. Writing derives the directions from the row count. Reading starts from the preset
 * rows, overwrites them line by line in a local result and passes the direction, Etv and yaw
 * through DirectionRowProblem. The caller's result is replaced after the last accepted line, so a
 * refusal leaves it as it was.
 */
#include "gui/foundation/core/results/speed_up_ratio_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "engines/windfield/site_limits.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

bool WriteSpeedUpRatioFile(const std::string& path, const DesignWindSpeedResult& result,
                           std::string_view heading) {
  std::string out(heading);
  out += '\n';
  const std::size_t n = result.rows.size();
  if (n > 0) {
    // The direction comes from the row count, not from WINDDIR, so the rows must be evenly spaced
    // from 0 degrees. With 16 rows the step is 22.5, and i = 16 gives 360 with the values of row 0
    // through i % n.
    const double step = 360.0 / static_cast<double>(n);
    for (std::size_t i = 0; i <= n; ++i) {
      const DesignWsRow& row = result.rows[i % n];
      out +=
          fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1,
                      static_cast<double>(i) * step, row.Etv, row.yaw, row.Ets, kSpeedUpGustFactor);
    }
  }
  return WriteWholeFile(path, out);
}

DesignWindSpeedResult SpeedUpRatioPresetRows() {
  DesignWindSpeedResult r;
  r.rows.resize(kSpeedUpRatioRows);
  for (int k = 0; k < kSpeedUpRatioRows; ++k)
    r.rows[static_cast<std::size_t>(k)].WINDDIR = k * 22.5;
  return r;
}

std::string DirectionRowProblem(double direction, std::optional<double> previous, double first,
                                double etv, double yaw) {
  namespace lim = tg::windfield;
  const auto missing = [](double v) { return v <= lim::kMissingMarkAtOrBelow; };
  // The ranges are tested in negated form so that NaN, for which every comparison is false, is
  // refused too.
  if (!(direction >= lim::kMinDirection && direction <= lim::kMaxDirection))
    return fmt::format("direction {} is not in {} to {}", direction, lim::kMinDirection,
                       lim::kMaxDirection);
  if (previous && !(direction > *previous))
    return fmt::format("direction {} does not follow {} in ascending order", direction, *previous);
  // With a first direction of -10, later rows may reach 350 but not 351, although 351 is within
  // the general limits.
  if (previous && !(direction <= first + 360.0))
    return fmt::format("directions {} to {} span more than a turn", first, direction);
  if (!missing(etv) && !(etv >= 0.0 && etv < lim::kMaxSpeedUp))
    return fmt::format("speed-up ratio {} is not in 0 to {}", etv, lim::kMaxSpeedUp);
  if (!missing(yaw) && !(std::fabs(yaw) <= lim::kMaxDeflection))
    return fmt::format("deflection angle {} is not in -{} to {}", yaw, lim::kMaxDeflection,
                       lim::kMaxDeflection);
  return {};
}

bool ReadSpeedUpRatioFile(const std::string& path, DesignWindSpeedResult& result, ErrorSlot error) {
  namespace lim = tg::windfield;
  tg::LineReader reader;
  if (!OpenWholeTable(path, reader, false, error)) return false;
  DesignWindSpeedResult read = SpeedUpRatioPresetRows();
  std::string line;
  std::vector<std::string> parts;
  // The heading: the first line that is not blank, whatever it holds.
  while (reader.next(line) && tg::trim(line).empty()) {
  }
  int k = 0;
  while (k < kSpeedUpRatioRows && reader.next(line)) {
    parts.clear();
    SplitValueList(parts, line, " ");
    if (parts.empty()) continue;  // a blank line is no row
    const std::size_t number = reader.line_number();
    const auto refuse = [&](const std::string& why) { return FailAtLine(error, path, why, number); };
    // The number is checked but does not choose the row: rows fill in the order of the data lines.
    if (!ParseWholeInt(parts[0]))
      return refuse(fmt::format("the line number {} is not a whole number", parts[0]));
    // dir, Etv, Yaw, EtS and the gust factor, as far as the line gives them.
    double v[5] = {};
    // Counts the values after the line number: "3 45.0 1.1" has three pieces and gives 2, so yaw
    // and Ets keep their presets.
    const std::size_t given = std::min<std::size_t>(parts.size(), 6) - 1;
    for (std::size_t p = 0; p < given; ++p) {
      const std::optional<double> x = ParseFiniteReal(parts[p + 1]);
      if (!x) return refuse(fmt::format("value {} = {} is not a number", p + 2, parts[p + 1]));
      v[p] = *x;
    }
    DesignWsRow& row = read.rows[static_cast<std::size_t>(k)];
    if (given >= 1) row.WINDDIR = v[0];
    if (given >= 2) row.Etv = v[1];
    if (given >= 3) row.yaw = v[2];
    // A line with its number alone keeps the preset direction, against which the next row is then
    // compared.
    if (given >= 1) {
      const std::optional<double> previous =
          k > 0 ? std::optional<double>(read.rows[static_cast<std::size_t>(k - 1)].WINDDIR)
                : std::nullopt;
      // Columns the line leaves out are passed as the missing mark, so they are not judged as
      // values.
      const std::string why =
          DirectionRowProblem(row.WINDDIR, previous, read.rows[0].WINDDIR,
                              given >= 2 ? row.Etv : kMissingValue,
                              given >= 3 ? row.yaw : kMissingValue);
      if (!why.empty()) return refuse(why);
    }
    if (given >= 4) row.Ets = v[3];
    if (given >= 5 && !(v[4] >= lim::kMinGustFactor && v[4] < lim::kMaxSpeedUp))
      return refuse(fmt::format("gust factor {} is not in {} to {}", v[4], lim::kMinGustFactor,
                                lim::kMaxSpeedUp));
    ++k;
  }
  result = std::move(read);
  return true;
}

}  // namespace tg::gui
