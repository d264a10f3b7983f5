// Terrain roughness: the class table FlatRoughnessTable.ini in the program
// folder, from which the user picks the reference roughness of a case or a
// site, and the uniform roughness file Gale5 reads for a design site.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/namelist.h"
#include "windfield/site_limits.h"

namespace tg::gui {

// A roughness length, m: 0 < z0 < windfield::kMaxRoughness, the range every
// reader of a z0 and CheckRoughnessLength take (the engines take its
// logarithm).
inline constexpr ValueLimits kRoughnessLimits = {0.0, windfield::kMaxRoughness, true, true};

inline constexpr const char* kRoughnessTableName = "FlatRoughnessTable.ini";

// The largest count of classes a table may announce.
inline constexpr int kMaxRoughnessClasses = 1000;

// One terrain category.
struct RoughnessClass {
  std::string Class;   // name shown to the user
  double Alpha = 0.1;  // exponent of the power-law wind profile
  double Z0 = 0.0001;  // roughness length, m
};

// Reads the group FlatRoughness of a table file into `table` (position 0 is
// entry 1 of the file): RoughnessNum (required, 0..1000) default classes,
// then for each i the keys Roughness(i)%Class, Roughness(i)%Alpha and
// Roughness(i)%Z0, each only when present. The file is read whole or
// refused with a coded error naming the file and the line: a missing group
// or count, a value that is not a number (Alpha a finite one, Z0 one above
// 0), an entry beyond the count, an empty or cut file. False when the file
// cannot be opened (code 1; the table is then empty) or is refused (code 2;
// the table is left as it was).
bool ReadRoughnessTable(const std::string& path, std::vector<RoughnessClass>& table,
                        ErrorSlot error = nullptr);

// The position of the first class whose Z0 equals `z0` exactly; empty when
// none does.
std::optional<std::size_t> FindRoughnessClass(const std::vector<RoughnessClass>& table, double z0);

// True when `z0` (m) can be written where the engines take its logarithm:
// finite, above 0, not 0.0 at seven decimals and below the wind engines'
// limit (windfield::kMaxRoughness, 100 m). Otherwise false with a coded
// error (code -1) "<path>: roughness length <key> = <z0 as given> ...".
bool CheckRoughnessLength(double z0, std::string_view path, std::string_view key,
                          ErrorSlot error = nullptr);

// Writes the 36-line roughness file: "k\t<z0>" for directions k = 1 to 36
// (direction k is 10 k degrees), z0 in m through FormatReal at precision 8
// (0.05 gives 0.05, 1 gives 1.0). A z0 that CheckRoughnessLength refuses is
// refused (no file written): the site wind engine takes its logarithm. False, with any old file
// whole, when the file cannot be written.
bool WriteUniformRoughnessFile(const std::string& path, double z0, ErrorSlot error = nullptr);

}  // namespace tg::gui
