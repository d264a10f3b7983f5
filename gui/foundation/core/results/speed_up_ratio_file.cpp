#include "gui/foundation/core/results/speed_up_ratio_file.h"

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

bool ReadSpeedUpRatioFile(const std::string& path, DesignWindSpeedResult& result) {
  result = DesignWindSpeedResult{};
  result.rows.resize(kSpeedUpRatioRows);
  for (int k = 0; k < kSpeedUpRatioRows; ++k) result.rows[k].WINDDIR = k * 22.5;

  NamelistFile file;
  if (!file.Open(path)) return false;
  const std::vector<std::string>& lines = file.Lines();
  // Line 1 is the heading, whatever it holds.
  std::size_t i = 1;
  for (int k = 0; k < kSpeedUpRatioRows && i < lines.size(); ++i) {
    std::vector<std::string> parts;
    SplitValueList(parts, lines[i], " ");
    if (parts.empty()) continue;  // a blank line is no row
    DesignWsRow& row = result.rows[k++];
    double* fields[] = {&row.WINDDIR, &row.Etv, &row.yaw, &row.Ets};
    for (std::size_t p = 1; p < parts.size() && p <= 4; ++p)
      *fields[p - 1] = ParseLeadingReal(parts[p]).value_or(0.0);
  }
  return true;
}

}  // namespace tg::gui
