// The drawing data of a case: the names of the ten DrawData_*.dat files that
// the result conversion writes into the case folder and the graph documents
// read back, and the rules their writers and readers share.
//
// Two layouts. The group layout is namelist text, read through
// CheckedNamelist. The table layout is a fixed number of sections, each a
// header line beginning with '#' followed by rows of numbers separated by
// commas (the writers put ", " between them), the last line ending in a line
// end. A table is read whole or refused with a coded error naming the file
// and the line: a row before the first header or in a section the file does
// not have, a row with fewer or more values than its section takes, a value
// that is not a finite number (or not a whole number where one is wanted), a
// section whose row count is fixed and not met, fewer sections than the file
// has, a last line without a line end (the file was cut) and an empty file
// are refused. Empty lines are skipped and the header lines' text is not
// read. kNoDataValue, the missing-point marker, is an ordinary number here.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/statistics.h"

namespace tg::gui {

inline constexpr const char* kDrawDataOdm = "DrawData_ODM.dat";
inline constexpr const char* kDrawDataIncidence = "DrawData_Incidence.dat";
inline constexpr const char* kDrawDataAnMax = "DrawData_AnMax.dat";
inline constexpr const char* kDrawDataSimuPeriod = "DrawData_SimuPeriod.dat";
inline constexpr const char* kDrawDataCorrelEObs = "DrawData_Correl_E_OBS.dat";
inline constexpr const char* kDrawDataCorrelObs = "DrawData_Correl_OBS.dat";
inline constexpr const char* kDrawDataCorrelEMod = "DrawData_Correl_E_MOD.dat";
inline constexpr const char* kDrawDataCorrelMod = "DrawData_Correl_MOD.dat";
inline constexpr const char* kDrawDataExpect = "DrawData_Expect.dat";
inline constexpr const char* kDrawDataPredWs = "DrawData_PredWS.dat";

// The value a drawing-data file holds for `v`: v itself when finite, else
// the missing-point marker kNoDataValue, so no file ever holds "nan" or
// "inf".
inline double DrawDataValue(double v) { return std::isfinite(v) ? v : kNoDataValue; }

// What one section of a table takes: rows of `least` to `most` values, and
// exactly `rows` rows when that is set.
struct DrawDataSection {
  std::size_t least = 1;
  std::size_t most = 1;
  std::optional<std::size_t> rows;
};

// The values of one table row, each already a finite number; the section
// guarantees at least its `least` values.
class DrawDataRow {
 public:
  DrawDataRow(const std::vector<double>& values, std::optional<std::string>& fault)
      : m_values(values), m_fault(fault) {}
  std::size_t size() const { return m_values.size(); }
  // Value i (from 0); `missing` for a value the row does not have.
  double Real(std::size_t i, double missing = 0.0) const {
    return i < m_values.size() ? m_values[i] : missing;
  }
  // Value i as a whole number; a value with a fraction or beyond 32 bits
  // refuses the row (the reader reports it) and gives 0.
  int32_t Int(std::size_t i) const;
  // Refuses the row (the reader reports `why` with the file and the line)
  // unless an earlier fault of the row is reported already.
  void Refuse(std::string why) const {
    if (!m_fault) m_fault = std::move(why);
  }

 private:
  const std::vector<double>& m_values;
  std::optional<std::string>& m_fault;
};

// Reads a table-layout file of `sections.size()` sections: `row` is called
// for every row with the number of its section (from 0). False, with a coded
// error naming the file and the line, when the file cannot be read or breaks
// the rules above; `row` may have been called for the rows before the fault,
// so a caller fills a fresh record and keeps it only on success.
bool ReadDrawDataTable(const std::string& path, std::span<const DrawDataSection> sections,
                       const std::function<void(int section, const DrawDataRow& row)>& row,
                       ErrorSlot error = nullptr);

}  // namespace tg::gui
