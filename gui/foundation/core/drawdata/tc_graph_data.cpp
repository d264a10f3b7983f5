/*
 * Fills one TcGraphData by reading a case folder's files in a fixed order, with the mode choosing
 * the optional groups. The first reader to fail ends the load, so later files stay unread and the
 * error slot keeps that reader's report. Members filled before a failure are not rolled back.
 */
#include "gui/foundation/core/drawdata/tc_graph_data.h"

#include <utility>

#include "common/paths.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/project/case_folders.h"

namespace tg::gui {

bool LoadTcGraphData(const CaseData& c, const std::string& caseRoot, TcGraphData& data, int mode,
                     std::vector<YmaxResult>& siteResults, ErrorSlot error) {
  const std::string folder = JoinCaseFolder(&c, caseRoot);
  if (!ReadOdmDrawData(folder + kDrawDataOdm, data.Odm, error)) return false;
  if (mode == kTcGraphParameters || mode == kTcGraphBoth)
    if (!ReadIncidenceDrawData(folder + kDrawDataIncidence, data.Incidence, error)) return false;
  // The || stops at the first failed read, so a later reader cannot overwrite its error.
  if (!ReadCorrelDrawData(folder + kDrawDataCorrelObs, data.CorrelObs, error) ||
      !ReadCorrelExpectDrawData(folder + kDrawDataCorrelEObs, data.CorrelEObs, error))
    return false;
  if (mode == kTcGraphSimulation || mode == kTcGraphBoth) {
    if (!ReadAnnualMaxDrawData(folder + kDrawDataAnMax, data.AnMax, error) ||
        !ReadSimuPeriodDrawData(folder + kDrawDataSimuPeriod, data.SimuPeriod, error) ||
        !ReadCorrelDrawData(folder + kDrawDataCorrelMod, data.CorrelMod, error) ||
        !ReadCorrelExpectDrawData(folder + kDrawDataCorrelEMod, data.CorrelEMod, error))
      return false;
    // Only the first site is read; a case without sites appends nothing to siteResults.
    if (!c.Sites.empty()) {
      const std::string base = folder + c.Sites.front().SiteName;
      YmaxResult result;
      // The sorted table when the summary has written it, else the engine's
      // table; a site without either has no result yet. A table that is
      // there is read whole or refused.
      for (const char* suffix : {"_result_ymxV_S.txt", "_result_ymxV.txt"}) {
        const std::string path = tg::find_path(base + suffix);
        if (!tg::file_exists(path)) continue;
        if (!ReadYmaxResult(result, path, c.L, c.Recurrence_period, c.MovingAvarageRange, error))
          return false;
        break;
      }
      // Reached also when neither table exists, so a successful load in these modes adds exactly
      // one entry for a case with sites.
      siteResults.push_back(std::move(result));
    }
  }
  // Read last in every mode; if it fails, the entry appended above remains in siteResults.
  return ReadCorrelExpectDrawData(folder + kDrawDataExpect, data.Expect, error);
}

}  // namespace tg::gui
