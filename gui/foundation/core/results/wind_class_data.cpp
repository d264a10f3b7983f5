/*
 * Parses one class table file in two stages: the namelist group is read through CheckedNamelist,
 * then the rows after the &DATA line are walked by hand over the same object's lines. The group
 * decides how the rows are read, since dataKind fixes their width and classCount their number, so
 * errors in the group are returned before the table is looked at.
 */
#include "gui/foundation/core/results/wind_class_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

constexpr const char* kClassGroup = "class_parameter";

// A whole number of up to 64 bits (minute counts pass 2^31) written as the
// engine writes it; empty when it is not one.
std::optional<int64_t> WholeInt64(std::string_view text) {
  const std::optional<double> v = ParseFiniteReal(text);
  // The bound lies a little below 2^63, about 9.22e18, because casting a double outside the range
  // of int64_t is undefined.
  if (!v || *v != std::trunc(*v) || std::fabs(*v) >= 9.0e18) return std::nullopt;
  return static_cast<int64_t>(*v);
}

}  // namespace

bool ReadWindClassData(const std::string& path, WsClassCaseRecord& record, ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  // The copy carries the caller's values in as defaults; its class list restarts empty because
  // each row's index is taken from classes.size().
  WsClassCaseRecord read = record;
  read.classes.clear();

  const auto readInt64 = [&](const char* key, int64_t& field, int64_t most) {
    const std::optional<std::string> v = file.Value(kClassGroup, key, Need::Optional);
    if (!v || tg::trim(*v).empty()) return;
    const std::optional<int64_t> n = WholeInt64(*v);
    if (!n || *n < 0 || *n > most)
      file.Fail(fmt::format("{} = {} is not a count", key, tg::trim(*v)),
                file.LineOf(kClassGroup, key));
    else
      field = *n;
  };
  // Goes through 64 bits so that 3000000000 meets the range test instead of wrapping; when the key
  // is absent or refused, n still holds the old field and the cast loses nothing.
  const auto readCount = [&](const char* key, int32_t& field) {
    int64_t n = field;
    readInt64(key, n, std::numeric_limits<int32_t>::max());
    field = static_cast<int32_t>(n);
  };
  // The file counts kinds from 1 and the record from 0, so the default is shifted up before the
  // read and back after it: 2 gives dataKind 1, while 1 and 0 both give 0.
  int32_t kind = read.dataKind + 1;
  file.Int(kClassGroup, "wsc_kind", kind);
  read.dataKind = kind - 1 < 0 ? 0 : kind - 1;
  // The key name depends on dataKind, so wsc_kind has to be read first.
  file.Int(kClassGroup, read.dataKind == 1 ? "observation_year" : "simu_year", read.simulationYears,
           Between(0, std::numeric_limits<int32_t>::max()));
  readInt64("simu_minute", read.simu_minute, std::numeric_limits<int64_t>::max());
  readInt64("tc_minute", read.tc_minute, std::numeric_limits<int64_t>::max());
  readInt64("ec_minute", read.ec_minute, std::numeric_limits<int64_t>::max());
  readCount("tc_num", read.tc_num);
  readCount("ec_num", read.ec_num);
  file.Real(kClassGroup, "tc_ratio", read.tc_ratio);
  file.Int(kClassGroup, "class_num", read.classCount, Between(0, kMaxWindClasses), Need::Required);
  file.Real(kClassGroup, "class_width", read.classWidth);
  if (!file.Ok()) return file.Result(error);

  const std::vector<std::string>& lines = file.File().Lines();
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("&DATA") == std::string::npos) ++i;
  if (i == lines.size()) {
    file.Fail("the file holds no &DATA table", std::max<std::size_t>(lines.size(), 1));
    return file.Result(error);
  }
  const std::size_t dataLine = i + 1;
  const std::size_t width = read.dataKind == 1 ? 4 : 3;
  // With class_num = 20 the table needs 21 rows, indexed 0 to 20, before its total.
  const std::size_t rows = static_cast<std::size_t>(read.classCount) + 1;
  bool total = false;
  std::vector<std::string> pieces;
  for (++i; i < lines.size() && !total; ++i) {
    const std::string text = tg::trim(lines[i]);
    if (text.empty() || text[0] == '!') continue;
    const std::size_t number = i + 1;
    // A slash ahead of the total row leaves total false, so the check after the loop refuses the
    // file.
    if (text[0] == '/') break;
    pieces.clear();
    SplitValueList(pieces, text, ",");
    if (pieces.size() != width) {
      file.Fail(fmt::format("a row of {} values where the table takes {}", pieces.size(), width),
                number);
      return file.Result(error);
    }
    // Only the total row keeps -1 and -99999.99; a class row gets its own index and value below.
    WsClassRow row{-1, -99999.99, 0, 0.0, 0.0};
    total = tg::iequals(pieces[0], "total");
    std::optional<double> value =
        total ? std::optional<double>(row.value) : ParseFiniteReal(pieces[0]);
    const std::optional<int64_t> count = WholeInt64(pieces[1]);
    const std::optional<double> ratio1 = ParseFiniteReal(pieces[2]);
    const std::optional<double> ratio2 =
        width == 4 ? ParseFiniteReal(pieces[3]) : std::optional<double>(0.0);
    if (!value || !count || *count < 0 || *count > std::numeric_limits<int32_t>::max() || !ratio1 ||
        !ratio2) {
      file.Fail("a value that is not a number", number);
      return file.Result(error);
    }
    row.value = *value;
    row.count = static_cast<int32_t>(*count);
    row.ratio1 = *ratio1;
    row.ratio2 = *ratio2;
    if (total) {
      read.total = row;
      break;
    }
    // Tested before the push, so the error names the first surplus line.
    if (read.classes.size() == rows) {
      file.Fail(fmt::format("a row beyond the class_num + 1 = {} rows of the table", rows), number);
      return file.Result(error);
    }
    row.index = static_cast<int32_t>(read.classes.size());
    read.classes.push_back(row);
  }
  // After a break, i still indexes the line that ended the table; after running off the end it
  // equals lines.size(), hence the clamp on the reported line.
  if (!total || read.classes.size() != rows) {
    file.Fail(fmt::format("the table that begins on line {} holds {} rows{} where class_num = {} "
                          "takes {} and the total",
                          dataLine, read.classes.size(), total ? " and the total" : "",
                          read.classCount, rows),
              std::min(i + 1, lines.size()));
    return file.Result(error);
  }
  record = std::move(read);
  return true;
}

}  // namespace tg::gui
