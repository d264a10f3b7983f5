// The annual-maximum tables of the design sites: the reader of Gale5's
// <site>_result_ymxV.txt (or its sorted form), the sorted table
// <site>_result_ymxV_S.txt and its parameter file, the per-site summary from
// which the recurrence-uncertainty control file takes its values, and the
// reader of GaleGround's historical annual maxima.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

struct YmaxSummary {
  int32_t Simulation_length = kDefaultSimulationLength;  // years
  int32_t Recurrence_period = kDefaultRecurrencePeriod;  // years
  std::string SiteName;
  int32_t N_real = 0;
  double Sigma_N_real = 0.0;
  int32_t N_flat = 0;
  double Sigma_N_flat = 0.0;
  // Each list holds one entry; only that entry is used.
  std::vector<YmaxQuantile> Quantile = {YmaxQuantile()};      // F, EtV, EtV0, theta
  std::vector<YmaxQuantile> Data_index_0 = {YmaxQuantile()};  // the row of the data index
  std::vector<YmaxQuantile> Data_index_1 = {YmaxQuantile()};  // the row after it
};

// One annual maximum. ReadAnnualMaxima sets YYYYMM, Grad, F and Y.
struct AnnualMaxPoint {
  int32_t YYYYMM = 0;  // year * 100 + 1
  double Grad = 0.0;   // gradient-wind maximum, m/s
  double GradDir = 0.0;
  double Surf = 0.0;
  double SurfDir = 0.0;
  double SurfN = 0.0;
  double F = 0.0;  // non-exceedance probability
  double Y = 0.0;  // Gumbel reduced variate
};

// An annual-maximum speed, m/s (exclusive): far above any wind on Earth and
// any the site wind engine gives for the typhoons it accepts; a larger one is
// damage, never a result.
inline constexpr double kMaxAnnualMaximumSpeed = 1000.0;

// Reads <site>_result_ymxV.txt (13 columns, comma or fixed-width layout) or
// <site>_result_ymxV_S.txt (16 columns) into `result` (pass a fresh record):
// a header line, then exactly L rows (blank lines skipped) of finite
// numbers: each speed (the even columns and Peak) 0 to below
// kMaxAnnualMaximumSpeed m/s, each direction 0 to 360 degrees, or the
// missing-point marker kNoDataValue; a sorted table's speed columns each
// ascend (missing values aside) and its F grows strictly within 0..1.
// A raw table is sorted (each speed/direction pair by its speed,
// Peak alone; stable, so ties keep their order) and gets F_i = i / (L + 1)
// and Y_i = -ln(-ln F_i); a sorted table keeps its own F and Y. Then
// computes the recurrence quantile of R years with the direction window W
// (m/s; see WriteYmaxParameters). False with a coded error naming the file
// (and the line) when the file cannot be read, has no header, fewer or more
// than L rows, a short row or a field that is not a finite number, L < 1 or
// L > kMaxSimulationLength (a larger L is refused before anything is
// allocated), R outside kRecurrencePeriodLimits (R <= 1: its quantile is
// infinite) or the data index falls outside the table; `result` must not be used then.
bool ReadYmaxResult(YmaxResult& result, const std::string& path, int32_t L, int32_t R, double W,
                    ErrorSlot error = nullptr);

// Writes the sorted table: a header line of sixteen names, then L rows of the
// thirteen values ("%10.2f"), the rank, F and Y. False when a list holds
// fewer than L entries or the file cannot be written.
bool WriteYmaxTable(const std::string& path, int32_t L, const YmaxResult& result);

// Recomputes the recurrence quantile of `result` for R years: F_R = 1 - 1/R,
// the data index k (the last row before the first row, from the second on,
// whose F exceeds F_R), EtV0 = conymxAve / ymxAve at k, EtV = max(EtV0, 1)
// and the design direction Theta_d (the mean direction of the conymxAve rows
// within +-W/2 of row k's speed, row k excluded; row k's direction when W <=
// 0 or no other row lies in the window). Fills `summary` (sample sizes and
// population standard deviations of the positive real and flat speeds, the
// rows k and k + 1) and writes the &ymxV_Parameters file `path`. False, with
// nothing written and `summary` untouched, when R is outside
// kRecurrencePeriodLimits or k is out of range;
// a file that cannot be written is skipped silently.
bool WriteYmaxParameters(const std::string& path, YmaxResult& result, int32_t L, int32_t R,
                         YmaxSummary& summary, double W);

// For every design site of case `c`, in order, one summary and one result:
// reads <root>/<case>/<site>_result_ymxV.txt with the case's L,
// Recurrence_period and MovingAvarageRange and writes its _S.txt and _S.log
// (all sites' files as one FileWriteGroup, put in place in site order once
// every table has been read and summarised; a file that cannot be written
// keeps its earlier bytes).
// Every table is read whole first: it must hold exactly L rows (blank lines
// skipped) of 13 finite numbers each. False with a coded error naming the
// file and line, and no file written, when a table is missing, cut, longer
// than L rows or holds a short or non-numeric row, when L breaks
// CheckSimulationLength or Recurrence_period is outside
// kRecurrencePeriodLimits (1 or less), or the case or a site name cannot name
// a file. A period beyond L takes the last row.
bool SummarizeYmaxResults(const std::string& typhoonCaseRoot, std::vector<YmaxSummary>& summaries,
                          std::vector<YmaxResult>& results, const CaseData& c,
                          ErrorSlot error = nullptr);

// Reads GaleGround's anmax_<sid>.txt: two header lines, then one row per
// year (year in characters 1-4, two-digit years 0-40 -> 2000-2040 and 41-99
// -> 1941-1999; after five blanks, five fields of 12 characters: the
// gradient-wind maximum and its direction, the surface maximum and its
// direction, and the surface count). Blank lines are skipped. The points
// come sorted by Grad (stable) with F_i = i / (n + 1) and Y_i = -ln(-ln F_i);
// only YYYYMM, Grad, F and Y are set. False with a coded error naming the
// file and the line, `points` untouched, when the file cannot be read, has
// fewer than two lines, or a row is short or holds a field that is not a
// finite number (the year a whole one).
bool ReadAnnualMaxima(const std::string& path, std::vector<AnnualMaxPoint>& points,
                      ErrorSlot error = nullptr);

}  // namespace tg::gui
