#include "gui/foundation/core/results/wind_class_data.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

constexpr const char* kGroup = "class_parameter";

// The integer at the start of a text, 64 bits wide (minute counts pass 2^31);
// a fraction is cut, text that is no number gives 0.
int64_t LeadingInt64(std::string_view text) {
  const double v = ParseLeadingReal(text).value_or(0.0);
  return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<int64_t>(v) : 0;
}

}  // namespace

bool ReadWindClassData(const std::string& path, WsClassCaseRecord& record) {
  NamelistFile file;
  if (!file.Open(path)) return false;
  record.classes.clear();

  auto value = [&](const char* key) { return ReadNamelistValue(file, kGroup, key); };
  auto readInt = [&](const char* key, auto& field) {
    if (const std::string v = value(key); !v.empty())
      field = static_cast<std::remove_reference_t<decltype(field)>>(LeadingInt64(v));
  };
  auto readReal = [&](const char* key, double& field) {
    if (const std::string v = value(key); !v.empty()) field = ParseLeadingReal(v).value_or(0.0);
  };
  if (const std::string v = value("wsc_kind"); !v.empty()) {
    const int32_t kind = ParseLeadingInt(v).value_or(0) - 1;
    record.dataKind = kind < 0 ? 0 : kind;
  }
  readInt(record.dataKind == 1 ? "observation_year" : "simu_year", record.simulationYears);
  readInt("simu_minute", record.simu_minute);
  readInt("tc_minute", record.tc_minute);
  readInt("ec_minute", record.ec_minute);
  readInt("tc_num", record.tc_num);
  readInt("ec_num", record.ec_num);
  readReal("tc_ratio", record.tc_ratio);
  readInt("class_num", record.classCount);
  readReal("class_width", record.classWidth);

  file.Rewind();
  std::string line;
  bool inData = false;
  while (!inData && file.NextLine(line)) inData = line.find("&DATA") != std::string::npos;

  int32_t index = 0;
  std::vector<std::string> pieces;
  while (inData && file.NextLine(line)) {
    const std::string text = tg::trim(line);
    if (text.empty() || text[0] == '!') continue;
    if (text[0] == '/') break;
    pieces.clear();
    SplitValueList(pieces, text, ",");
    pieces.resize(4);
    WsClassRow row{-1, 0.0, 0, 0.0, 0.0};
    const bool total = tg::iequals(pieces[0], "total");
    if (total)
      row.value = -99999.99;
    else {
      row.value = ParseLeadingReal(pieces[0]).value_or(0.0);
      row.index = index++;
    }
    row.count = static_cast<int32_t>(LeadingInt64(pieces[1]));
    row.ratio1 = ParseLeadingReal(pieces[2]).value_or(0.0);
    if (record.dataKind == 1) row.ratio2 = ParseLeadingReal(pieces[3]).value_or(0.0);
    if (total) {
      record.total = row;
      break;
    }
    record.classes.push_back(row);
    if (row.index >= record.classCount + 1) break;
  }
  return true;
}

}  // namespace tg::gui
