// A sorted typhoon simulation result for the composition tools' tests.
#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace blenddesk_test {

// A sorted simulation result of L years in the layout of the case's
// _result_ymxV_S.txt: speed pair c (1..6) is 15 + 1.2 i + c m/s at 100 + c
// degrees, Peak, the rank i, F = i / (L + 1) and Y = -ln(-ln F).
inline std::string SimulationResult(int L) {
  std::string out =
      "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,"
      "   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,           F,"
      "           Y\n";
  for (int i = 1; i <= L; ++i) {
    for (int c = 1; c <= 6; ++c)
      out += fmt::format("{}{:10.2f},{:10.2f}", c == 1 ? "" : ",", 15.0 + 1.2 * i + c, 100.0 + c);
    const double F = double(i) / (L + 1);
    out += fmt::format(",{:10.2f},{:10d},{:12.8f},{:12.8f}\n", 50.0, i, F, -std::log(-std::log(F)));
  }
  return out;
}

}  // namespace blenddesk_test
