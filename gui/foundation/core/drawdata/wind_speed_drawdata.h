// The drawing data of the wind-speed graphs: the historical annual maxima
// (DrawData_AnMax.dat), the return periods marked on the Gumbel axes
// (DrawData_SimuPeriod.dat) and, per design site, the predicted wind speed
// at the recurrence period with its topographic multipliers
// (DrawData_PredWS.dat). Files are written whole through WriteWholeFile, or
// into a FileWriteGroup given to the writer, whose Commit() puts them in
// place; the readers follow the reading rule of the drawing data (drawdata_files.h)
// and append to (or, for PredWS, replace) the list they are given only when
// the whole file reads; otherwise false with a coded error naming the file
// and the line, the list untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {

// One return period marked on a Gumbel axis.
struct SimuPeriodPoint {
  int32_t Year = 0;  // return period, years ("Year(Serial)")
  double F = 0.0;    // non-exceedance probability 1 - 1/Year
  double Y = 0.0;    // reduced variate -ln(-ln F)
};

// The ten return periods 2 ... 2000 years that every case marks, F held as
// exact constants and Y computed from it.
std::vector<SimuPeriodPoint> StandardSimuPeriods();

// One design site as DrawData_PredWS.dat holds it.
struct PredWsEntry {
  int32_t YearIndex = 0;  // 0-based row of the site's annual-maximum table
  std::string CaseName;
  double EtV = 0.0;
  double EtV0 = 0.0;
  double EtV_d = 0.0;
  double EtS = 0.0;
  double EtI = 0.0;
  double EtI0 = 0.0;
  double Theta = 0.0;   // design direction, degrees
  double F = 0.0;       // non-exceedance probability of the recurrence period
  double Y = 0.0;       // its reduced variate
  double u_real = 0.0;  // m/s, real terrain
  double u_flat = 0.0;  // m/s, flat terrain
};

// "#YYYYMM, Grad, Grad(dir), Surf, Surf(dir), Surf(N), F, Y" and one row of
// five-decimal values per point. False when the file cannot be written.
bool WriteAnnualMaxDrawData(const std::string& path, const std::vector<AnnualMaxPoint>& points,
                            FileWriteGroup* group = nullptr);
// Appends one point per row of eight values.
bool ReadAnnualMaxDrawData(const std::string& path, std::vector<AnnualMaxPoint>& points,
                           ErrorSlot error = nullptr);

// "#Year(Serial), F, Y" and one "%d, %f, %f" row per point.
bool WriteSimuPeriodDrawData(const std::string& path, const std::vector<SimuPeriodPoint>& points,
                             FileWriteGroup* group = nullptr);
// Appends one point per row of three values.
bool ReadSimuPeriodDrawData(const std::string& path, std::vector<SimuPeriodPoint>& points,
                            ErrorSlot error = nullptr);

// The group "PredWS_Parameter": SiteNum, then per site a "!" line and the
// entries site(i).YearIndex (commented "Zero origin."), CaseName, EtV, EtV_d,
// EtS, EtI, EtV0, EtI0, Theta, F, Y, u_real, u_flat, every value in single
// quotes, reals at precision 8 (at most seven decimals); "/" ends the file
// without a line end. Each site's values come from the tail of its
// YmaxResult (Theta_d as Theta, RecurrenceF and RecurrenceY as F and Y).
// False when there are more than kMaxDesignSites sites or the file cannot be
// written.
bool WritePredWsDrawData(const std::string& path, const std::vector<YmaxResult>& sites,
                         FileWriteGroup* group = nullptr);

// Reads the group and replaces `entries` by its sites. SiteNum (0 ...
// kMaxDesignSites, checked before anything is allocated) and every entry of
// each of its sites are required (a CaseName may be empty); a YearIndex
// outside the table or a site beyond SiteNum is refused.
bool ReadPredWsDrawData(const std::string& path, std::vector<PredWsEntry>& entries,
                        ErrorSlot error = nullptr);

}  // namespace tg::gui
