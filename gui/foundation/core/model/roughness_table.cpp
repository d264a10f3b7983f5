#include "gui/foundation/core/model/roughness_table.h"

#include <cmath>

#include <fmt/format.h>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

constexpr const char* kGroup = "FlatRoughness";

std::string StripSingleQuotes(std::string text) {
  while (!text.empty() && text.front() == '\'') text.erase(text.begin());
  while (!text.empty() && text.back() == '\'') text.pop_back();
  return text;
}

// The line of `key`'s first entry inside the group, for the error text.
int64_t EntryLine(const NamelistFile& file, const std::string& key) {
  const auto& lines = file.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string s = lines[i];
    const auto eq = s.find('=');
    if (eq != std::string::npos && tg::iequals(tg::trim(s.substr(0, eq)), key))
      return static_cast<int64_t>(i + 1);
  }
  return 0;
}

}  // namespace

bool ReadRoughnessTable(const std::string& path, std::vector<RoughnessClass>& table,
                        ErrorSlot error) {
  NamelistFile file;
  if (!file.Open(path)) {
    table.clear();
    return FailOpen(error, path);
  }
  const std::string count = ReadNamelistValue(file, kGroup, "RoughnessNum");
  int n = 0;
  if (!count.empty()) {
    n = ParseLeadingInt(count).value_or(0);
    if (n < 0 || n > kMaxRoughnessClasses)
      return Fail(error, tg::kErrorRead,
                  fmt::format("{}: RoughnessNum = {} outside 0..{}", file.Name(), count,
                              kMaxRoughnessClasses),
                  EntryLine(file, "RoughnessNum"));
  }
  table.assign(static_cast<std::size_t>(n), RoughnessClass());
  for (int i = 1; i <= n; ++i) {
    RoughnessClass& entry = table[static_cast<std::size_t>(i - 1)];
    const std::string prefix = fmt::format("Roughness({})%", i);
    if (std::string v = ReadNamelistValue(file, kGroup, prefix + "Class"); !v.empty())
      entry.Class = StripSingleQuotes(v);
    if (std::string v = ReadNamelistValue(file, kGroup, prefix + "Alpha"); !v.empty())
      entry.Alpha = ParseLeadingReal(v).value_or(0.0);
    if (std::string v = ReadNamelistValue(file, kGroup, prefix + "Z0"); !v.empty())
      entry.Z0 = ParseLeadingReal(v).value_or(0.0);
  }
  return true;
}

std::optional<std::size_t> FindRoughnessClass(const std::vector<RoughnessClass>& table, double z0) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].Z0 == z0) return i;
  return std::nullopt;
}

bool CheckRoughnessLength(double z0, std::string_view path, std::string_view key, ErrorSlot error) {
  if (!std::isfinite(z0) || z0 <= 0.0)
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: roughness length {} = {} is not above 0", path, key, z0));
  if (FormatReal(8, false, z0) == "0.0")
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: roughness length {} = {} is 0.0 at the seven decimals written",
                            path, key, z0));
  return true;
}

bool WriteUniformRoughnessFile(const std::string& path, double z0, ErrorSlot error) {
  if (!CheckRoughnessLength(z0, path, "z0", error)) return false;
  const std::string value = FormatReal(8, false, z0);
  std::string text;
  for (int k = 1; k <= 36; ++k) text += fmt::format("{}\t{}\n", k, value);
  return WriteWholeFile(path, text) || FailWrite(error, path);
}

}  // namespace tg::gui
