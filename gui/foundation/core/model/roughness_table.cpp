/*
 * Reads a table of roughness classes, looks a class up by its length, and writes a file that gives
 * one length on every line. The table is read into a separate vector that replaces the caller's
 * after the last check. The writer first puts its length through the check, which also tests the
 * text form that will be written.
 */
#include "gui/foundation/core/model/roughness_table.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "gui/foundation/core/kit/file_writer.h"

namespace tg::gui {

namespace {

constexpr const char* kRoughnessGroup = "FlatRoughness";

}  // namespace

bool ReadRoughnessTable(const std::string& path, std::vector<RoughnessClass>& table,
                        ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) {
    // Only a missing file empties the caller's table; after any other failure it keeps its old
    // entries.
    if (file.Error() && file.Error()->code() == tg::kErrorNotFound) table.clear();
    return file.Result(error);
  }
  int32_t n = 0;
  if (file.RequireGroup(kRoughnessGroup))
    file.Int(kRoughnessGroup, "RoughnessNum", n, Between(0, kMaxRoughnessClasses), Need::Required);
  // Must come before the vector is sized, since `n` is known to lie within its limits only when
  // the reads succeeded.
  if (!file.Ok()) return file.Result(error);
  std::vector<RoughnessClass> read(static_cast<std::size_t>(n));
  // The file counts entries from 1 and the vector from 0, so Roughness(1)% fills read[0]. The loop
  // ends at the first error.
  for (int i = 1; i <= n && file.Ok(); ++i) {
    RoughnessClass& entry = read[static_cast<std::size_t>(i - 1)];
    const std::string prefix = fmt::format("Roughness({})%", i);
    file.Text(kRoughnessGroup, prefix + "Class", entry.Class);
    // A power-law exponent of the wind profile, above 0 and at most 1.
    file.Real(kRoughnessGroup, prefix + "Alpha", entry.Alpha, {0.0, 1.0, true, false});
    // A roughness length is a length above 0, below the wind engines' limit.
    file.Real(kRoughnessGroup, prefix + "Z0", entry.Z0, kRoughnessLimits);
  }
  // Entries beyond the count: the count disagrees with the file.
  for (const char* key : {"Class", "Alpha", "Z0"}) {
    // Looks one entry past the count: with RoughnessNum = 3, any of the three keys under
    // Roughness(4)% fails the read.
    const std::string beyond = fmt::format("Roughness({})%{}", n + 1, key);
    if (file.Ok() && file.HasKey(kRoughnessGroup, beyond))
      file.Fail(fmt::format("RoughnessNum = {} but the file holds {}", n, beyond),
                file.LineOf(kRoughnessGroup, beyond));
  }
  if (!file.Ok()) return file.Result(error);
  table = std::move(read);
  return true;
}

std::optional<std::size_t> FindRoughnessClass(const std::vector<RoughnessClass>& table, double z0) {
  // Exact comparison without tolerance; among duplicates the first wins, and NaN matches nothing.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].Z0 == z0) return i;
  return std::nullopt;
}

bool CheckRoughnessLength(double z0, std::string_view path, std::string_view key, ErrorSlot error) {
  // The finite test is needed for NaN, which would slip past both the `<=` here and the `>=`
  // below.
  if (!std::isfinite(z0) || z0 <= 0.0)
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: roughness length {} = {} is not above 0", path, key, z0));
  if (z0 >= tg::windfield::kMaxRoughness)
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: roughness length {} = {} is not below {} m", path, key, z0,
                            tg::windfield::kMaxRoughness));
  // A tiny positive length can vanish in the text: 0.00000004 passes the tests above but is
  // written as 0.0.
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
  // Lines run from 1 to 36, each a number, a tab and the same value.
  for (int k = 1; k <= 36; ++k) text += fmt::format("{}\t{}\n", k, value);
  return WriteWholeFile(path, text) || FailWrite(error, path);
}

}  // namespace tg::gui
