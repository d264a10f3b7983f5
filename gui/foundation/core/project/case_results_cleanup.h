// DeleteCaseResults: clears what a run of the typhoon chain left in a case
// folder before the case runs again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// True when `label` can name files in a case folder: not empty, not "." or
// "..", and free of folder separators and wildcard characters ('*', '?').
bool IsSafeFileLabel(std::string_view label);

// What DeleteCaseResults removes besides the per-site results.
struct CaseResultsCleanup {
  bool gale2Outputs = false;      // also "dxlog.txt" and "rsim_time*.txt"
  bool keepGale3Results = false;  // keep "Result_Part3/" (a Restart reuses it)
};

// Deletes the results of a run from `caseFolder` (absolute, ending in '/'):
// the tree "Result_Part3/" (unless kept), "fort.*", "trace_*.txt",
// "Sg_log.txt", with `gale2Outputs` also "dxlog.txt" and "rsim_time*.txt",
// for every design site L the files "L_result.txt", "L_result_tymxV.txt",
// "L_result_ymxV.txt", "L_result_ymxV_S.txt", "L_result_ymxV_S.log" and the
// wind-speed-class table "L_ws_class.dat", then "DrawData_*.dat" and the
// uncertainty result "GaleWsr_result.dat". Only files inside the case folder are touched: a site
// label that IsSafeFileLabel refuses is skipped and returned in the list, and
// a folder that is empty or relative deletes nothing. Returns the skipped
// labels (empty when none).
std::vector<std::string> DeleteCaseResults(const std::string& caseFolder, const CaseData& c,
                                           const CaseResultsCleanup& what = {});

}  // namespace tg::gui
