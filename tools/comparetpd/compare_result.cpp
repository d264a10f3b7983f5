#include "tools/comparetpd/compare_result.h"

#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::comparetpd {
namespace {

// The direction rows of a result table, each field a finite number; nullopt,
// with the coded error naming the file and the line in `error`, when the file
// cannot be opened (code 1) or is empty, its count on line 1 is no whole
// number from 0 to kMaxResultRows, a row holds fewer than five values or a
// value that is no finite number, or the rows present differ from the count
// (code 2). Nothing is sized from the count before it is checked.
std::optional<std::vector<std::vector<double>>> ReadResultRows(const std::string& path,
                                                               gui::ErrorSlot error) {
  gui::CheckedNamelist file;
  if (!file.Open(path)) {
    file.Result(error);
    return std::nullopt;
  }
  const std::vector<std::string>& lines = file.File().Lines();
  const std::optional<int32_t> count =
      file.ParseInt(lines[0], "the direction count", 1, gui::Between(0, kMaxResultRows));
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 2; i < lines.size() && file.Ok(); ++i) {
    std::vector<std::string> fields;
    if (gui::SplitValueList(fields, lines[i], ",") == 0) continue;
    if (rows.size() == static_cast<std::size_t>(*count)) {
      file.Fail(fmt::format("more rows than the direction count {}", *count), i + 1);
      break;
    }
    if (fields.size() < 5) {
      file.Fail(fmt::format("the row holds {} values where it takes at least 5", fields.size()),
                i + 1);
      break;
    }
    std::vector<double>& row = rows.emplace_back();
    for (std::size_t f = 0; f < fields.size() && file.Ok(); ++f)
      row.push_back(file.ParseReal(fields[f], fmt::format("column {}", f + 1), i + 1).value_or(0));
  }
  if (file.Ok() && rows.size() != static_cast<std::size_t>(*count))
    file.Fail(fmt::format("the direction count is {} but the file holds {} rows: it is cut", *count,
                          rows.size()),
              std::max<std::size_t>(lines.size(), 1));
  if (!file.Result(error)) return std::nullopt;
  return rows;
}

}  // namespace

std::string CompareResultFileName(std::string_view resultFolder, std::string_view label) {
  return fmt::format("{}extract_{}_result.csv", resultFolder, label);
}

std::string RatioFileName(std::string_view resultFolder, std::string_view label) {
  return fmt::format("{}{}_Ratio.txt", resultFolder, label);
}

bool ReadCompareResult(gui::DesignWindSpeedResult& table, const std::string& path,
                       gui::ErrorSlot error) {
  const auto rows = ReadResultRows(path, error);
  if (!rows) return false;
  table = gui::DesignWindSpeedResult{};
  table.rows.resize(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const std::vector<double>& fields = (*rows)[i];
    gui::DesignWsRow& row = table.rows[i];
    row.WINDDIR = fields[1];
    row.Etv = fields[3];
    row.yaw = fields[4];
  }
  return true;
}

std::string CompareResultProblem(const std::string& path) {
  std::optional<tg::Error> error;
  const auto rows = ReadResultRows(path, &error);
  if (!rows)
    return error && error->code() == tg::kErrorRead ? std::string(error->what())
                                                    : std::string("the result file cannot be read");
  for (std::size_t i = 0; i < rows->size(); ++i)
    if ((*rows)[i][3] <= 0.0)
      return fmt::format("the speed-up ratio of direction {} is not above 0", i + 1);
  return {};
}

bool WriteRatioFile(const std::string& path, const gui::DesignWindSpeedResult& table) {
  return gui::WriteSpeedUpRatioFile(path, table, kRatioFileHeading);
}

bool ReadRatioFile(gui::DesignWindSpeedResult& table, const std::string& path,
                   gui::ErrorSlot error) {
  // The preset rows stay when the file is missing or refused.
  table = gui::SpeedUpRatioPresetRows();
  return gui::ReadSpeedUpRatioFile(path, table, error);
}

bool LoadSiteViewData(gui::DesignWindSpeedResult& table, const std::string& path,
                      const gui::DesignSite& site, gui::ErrorSlot error) {
  table.rows.clear();
  if (!site.DesignWs.rows.empty()) {
    table.rows = site.DesignWs.rows;
    return true;
  }
  std::optional<tg::Error> refused;
  return !gui::PassOnDamage(ReadRatioFile(table, path, &refused), refused, error);
}

}  // namespace tg::comparetpd
