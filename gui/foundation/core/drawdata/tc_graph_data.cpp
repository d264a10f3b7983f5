#include "gui/foundation/core/drawdata/tc_graph_data.h"

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/project/case_folders.h"

namespace tg::gui {

int LoadTcGraphData(const CaseData& c, const std::string& caseRoot, TcGraphData& data, int mode,
                    std::vector<YmaxResult>& siteResults) {
  const std::string folder = JoinCaseFolder(&c, caseRoot);
  ReadOdmDrawData(folder + kDrawDataOdm, data.Odm);
  if (mode == kTcGraphParameters || mode == kTcGraphBoth)
    ReadIncidenceDrawData(folder + kDrawDataIncidence, data.Incidence);
  ReadCorrelDrawData(folder + kDrawDataCorrelObs, data.CorrelObs);
  ReadCorrelExpectDrawData(folder + kDrawDataCorrelEObs, data.CorrelEObs);
  if (mode == kTcGraphSimulation || mode == kTcGraphBoth) {
    ReadAnnualMaxDrawData(folder + kDrawDataAnMax, data.AnMax);
    ReadSimuPeriodDrawData(folder + kDrawDataSimuPeriod, data.SimuPeriod);
    ReadCorrelDrawData(folder + kDrawDataCorrelMod, data.CorrelMod);
    ReadCorrelExpectDrawData(folder + kDrawDataCorrelEMod, data.CorrelEMod);
    if (!c.Sites.empty()) {
      const std::string base = folder + c.Sites.front().SiteName;
      YmaxResult result;
      if (!ReadYmaxResult(result, base + "_result_ymxV_S.txt", c.L, c.Recurrence_period,
                          c.MovingAvarageRange)) {
        // A failed read may have filled part of the record: start afresh.
        result = YmaxResult();
        if (!ReadYmaxResult(result, base + "_result_ymxV.txt", c.L, c.Recurrence_period,
                            c.MovingAvarageRange))
          result = YmaxResult();
      }
      siteResults.push_back(std::move(result));
    }
  }
  ReadCorrelExpectDrawData(folder + kDrawDataExpect, data.Expect);
  return 1;
}

}  // namespace tg::gui
