// The drawing data of a case: the names of the ten DrawData_*.dat files that
// the result conversion writes into the case folder and the graph documents
// read back, and the rules their writers and readers share.
//
// Two layouts. The group layout is namelist text. The table layout is a run
// of sections, each a header line beginning with '#' followed by rows of
// values separated by ", ". A table reader skips empty lines, counts header
// lines without reading their text, splits every other line at blanks and
// reads each piece as the number at its start (the comma after it is
// ignored); a missing piece keeps the field's stated default.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// "inf" (which the graphs would read as 0).
inline double DrawDataValue(double v) { return std::isfinite(v) ? v : kNoDataValue; }

// The pieces of one table row, read by position with a default for a piece
// that is missing; a piece that is not a number reads as 0.
class DrawDataRow {
 public:
  explicit DrawDataRow(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}
  std::size_t size() const { return m_pieces.size(); }
  double Real(std::size_t i, double missing = 0.0) const;
  int32_t Int(std::size_t i, int32_t missing = 0) const;

 private:
  std::vector<std::string> m_pieces;
};

// Reads a table-layout file: `row` is called for every row with the number
// of its section (0 for the rows after the first header line, -1 for rows
// before any header). False when the file cannot be opened.
bool ReadDrawDataTable(const std::string& path,
                       const std::function<void(int section, const DrawDataRow& row)>& row);

}  // namespace tg::gui
