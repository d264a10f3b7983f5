// GaleWsr_result.dat, the recurrence wind speeds of a case's design sites with
// their uncertainty, in the one layout GaleWsr writes: its reader, its writer,
// and the table a run writes in GaleWsr's place when a case does without the
// uncertainty step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {

inline constexpr const char* kWsrResultName = "GaleWsr_result.dat";

// Reads the engine's layout into `settings`: Recurrence_period, F, Y and
// site_num from the "!" header lines (all four required), then one row per
// site (no, R, Y, Theta_d, Gamma_P, then U^, U, N, Sigma_N, Sigma_U,
// Sigma_P, Sigma_T of the real and the flat component). EtV0 = U^ real / U^
// flat (0 when U^ flat is 0), EtV = max(EtV0, 1). The file is read whole or
// refused with a coded error naming the file and the line, `settings`
// untouched: a row of another width, a value that is not a finite number
// (whole where one is wanted), a recurrence period (the header's or a row's
// R) outside kRecurrencePeriodLimits (1 < R), a negative wind speed (U^ or U
// of either component), a site_num that disagrees with the rows, a last line
// without a line end (cut) and an empty file are refused.
bool ReadWsrResult(const std::string& path, RecurrenceSettings& settings,
                   ErrorSlot error = nullptr);

// Writes `settings` in the engine's layout; the rows match the engine's field
// for field, the header integers are written in their minimal width. False
// when the file cannot be written.
bool WriteWsrUncertaintyTable(const std::string& path, const RecurrenceSettings& settings);

// The table a run writes in GaleWsr's place for a case without the
// uncertainty step, in the engine's layout: per site, in site order, the real
// and flat components take the summary's N, Sigma_N and data-index speed
// (as U and U^; no error terms: Sigma_U, Sigma_P and Sigma_T stay 0), the row
// takes the case's recurrence period (R), the site's recurrence block
// (Theta_d, EtV, EtV0) and its reduced variate Y; Gamma_P is 0. The header
// takes the case's recurrence period, database period and SigmaP switch, and
// the first site's F and Y. `results` holds the sites' recurrence blocks in
// the order of `summaries` (a site without one takes a default block).
RecurrenceSettings WsrTableWithoutUncertainty(const CaseData& c,
                                              const std::vector<YmaxSummary>& summaries,
                                              const std::vector<YmaxResult>& results);

}  // namespace tg::gui
