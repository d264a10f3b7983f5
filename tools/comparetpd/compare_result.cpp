#include "tools/comparetpd/compare_result.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::comparetpd {
namespace {

// The lines of a result table as the readers see them: the count of line 1
// and the split fields of the data lines that follow line 2.
struct ResultLines {
  int count = 0;
  std::vector<std::vector<std::string>> rows;  // at most `count`, blank lines skipped
};

std::optional<ResultLines> ReadResultLines(const std::string& path, gui::ErrorSlot error) {
  gui::NamelistFile file;
  if (!file.Open(path)) {
    gui::FailOpen(error, path);
    return std::nullopt;
  }
  const std::vector<std::string>& lines = file.Lines();
  ResultLines result;
  if (!lines.empty()) result.count = std::max(0, gui::ParseLeadingInt(lines[0]).value_or(0));
  if (result.count > kMaxResultRows) {
    gui::Fail(error, tg::kErrorRead,
              fmt::format("{}: {} rows (at most {})", path, result.count, kMaxResultRows), 1);
    return std::nullopt;
  }
  for (std::size_t i = 2; i < lines.size() && result.rows.size() < std::size_t(result.count); ++i) {
    std::vector<std::string> fields;
    if (gui::SplitValueList(fields, lines[i], ",") == 0) continue;
    result.rows.push_back(std::move(fields));
  }
  return result;
}

// A field that is wholly one finite number.
std::optional<double> FiniteNumber(const std::string& field) {
  const std::string text = tg::trim(field);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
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
  table = gui::DesignWindSpeedResult{};
  const std::optional<ResultLines> lines = ReadResultLines(path, error);
  if (!lines) return false;
  table.rows.resize(static_cast<std::size_t>(lines->count));
  for (std::size_t i = 0; i < lines->rows.size(); ++i) {
    const std::vector<std::string>& fields = lines->rows[i];
    gui::DesignWsRow& row = table.rows[i];
    auto number = [](const std::string& f) { return gui::ParseLeadingReal(f).value_or(0.0); };
    if (fields.size() >= 2) row.WINDDIR = number(fields[1]);
    if (fields.size() >= 4) row.Etv = number(fields[3]);
    if (fields.size() >= 5) row.yaw = number(fields[4]);
  }
  return true;
}

std::string CompareResultProblem(const std::string& path) {
  std::optional<tg::Error> error;
  const std::optional<ResultLines> lines = ReadResultLines(path, &error);
  if (!lines)
    return error && error->code() == tg::kErrorRead
               ? fmt::format("the result file holds more than {} directions", kMaxResultRows)
               : std::string("the result file cannot be read");
  if (lines->count != kRatioDirections)
    return fmt::format("the result file holds {} directions, not {}", lines->count,
                       kRatioDirections);
  if (lines->rows.size() < std::size_t(kRatioDirections))
    return fmt::format("direction {} is missing from the result file", lines->rows.size() + 1);
  for (std::size_t i = 0; i < lines->rows.size(); ++i) {
    const std::vector<std::string>& fields = lines->rows[i];
    const int direction = static_cast<int>(i) + 1;
    if (fields.size() < 5 || !FiniteNumber(fields[1]) || !FiniteNumber(fields[3]) ||
        !FiniteNumber(fields[4]))
      return fmt::format(
          "direction {} of the result file has no valid direction, ratio and "
          "deflection",
          direction);
    if (*FiniteNumber(fields[3]) <= 0.0)
      return fmt::format("the speed-up ratio of direction {} is not above 0", direction);
  }
  return {};
}

bool WriteRatioFile(const std::string& path, const gui::DesignWindSpeedResult& table) {
  return gui::WriteSpeedUpRatioFile(path, table, kRatioFileHeading);
}

bool ReadRatioFile(gui::DesignWindSpeedResult& table, const std::string& path) {
  return gui::ReadSpeedUpRatioFile(path, table);
}

bool LoadSiteViewData(gui::DesignWindSpeedResult& table, const std::string& path,
                      const gui::DesignSite& site) {
  table.rows.clear();
  if (!site.DesignWs.rows.empty())
    table.rows = site.DesignWs.rows;
  else
    ReadRatioFile(table, path);
  return true;
}

}  // namespace tg::comparetpd
