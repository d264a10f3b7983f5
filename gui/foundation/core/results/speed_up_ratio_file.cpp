#include "gui/foundation/core/results/speed_up_ratio_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

bool WriteSpeedUpRatioFile(const std::string& path, const DesignWindSpeedResult& result,
                           std::string_view heading) {
  std::string out(heading);
  out += '\n';
  const std::size_t n = result.rows.size();
  if (n > 0) {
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

bool ReadSpeedUpRatioFile(const std::string& path, DesignWindSpeedResult& result, ErrorSlot error) {
  tg::LineReader reader;
  if (!OpenWholeTable(path, reader, true, error)) return false;
  DesignWindSpeedResult read;
  read.rows.resize(kSpeedUpRatioRows);
  std::string line;
  reader.next(line);  // the heading, whatever it holds
  int k = 0;
  std::vector<std::string> parts;
  while (reader.next(line)) {
    parts.clear();
    SplitValueList(parts, line, " ");
    if (parts.empty()) continue;  // a blank line is no row
    const std::size_t number = reader.line_number();
    if (k == kSpeedUpRatioRows)
      return FailAtLine(error, path,
                        fmt::format("a row beyond the {} the table holds", kSpeedUpRatioRows),
                        number);
    // n, dir, Etv, Yaw, EtS and the gust factor, which may be left out.
    if (parts.size() < 5 || parts.size() > 6)
      return FailAtLine(
          error, path, fmt::format("a row of {} values where the table takes 5 or 6", parts.size()),
          number);
    DesignWsRow& row = read.rows[static_cast<std::size_t>(k++)];
    double* fields[] = {&row.WINDDIR, &row.Etv, &row.yaw, &row.Ets};
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const std::optional<double> v = ParseFiniteReal(parts[p]);
      if (!v)
        return FailAtLine(error, path,
                          fmt::format("value {} = {} is not a number", p + 1, parts[p]), number);
      if (p >= 1 && p <= 4) *fields[p - 1] = *v;
    }
  }
  if (k < kSpeedUpRatioRows)
    return FailAtLine(
        error, path,
        fmt::format("the table holds {} rows where it takes {}: it is cut", k, kSpeedUpRatioRows),
        std::max<std::size_t>(reader.lines().size(), 1));
  result = std::move(read);
  return true;
}

}  // namespace tg::gui
