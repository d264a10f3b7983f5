// The drawing data of a case's tropical-cyclone parameter graphs, read back
// from the DrawData_*.dat files of its folder: the fitted model parameters,
// the measured and simulated samples with the model curves, the correlation
// matrices, the annual occurrence, the historical annual maxima, the first
// design site's annual maxima and the marked return periods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/tc_result_readers.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {

// What a graph document loads: 0 the parameter pages (no annual maxima, no
// simulated samples), 1 the pages of simulated typhoons (no occurrence), 2
// both.
inline constexpr int kTcGraphParameters = 0;
inline constexpr int kTcGraphSimulation = 1;
inline constexpr int kTcGraphBoth = 2;

struct TcGraphData {
  OdmParameters Odm;
  CorrelationSamples CorrelEObs;  // measured samples and plotting positions
  CorrelationSamples CorrelEMod;  // simulated samples
  CorrelationSamples Expect;      // model curves
  std::vector<CorrelRow> CorrelObs;
  std::vector<CorrelRow> CorrelMod;
  IncidenceData Incidence;
  std::vector<AnnualMaxPoint> AnMax;
  YmaxResult SiteYmax;  // the case's first design site
  std::vector<SimuPeriodPoint> SimuPeriod;
};

// Reads the drawing data of case `c` from its folder under `caseRoot` (the
// folder holding the case folders, ending in '/') into `data`: the model
// parameters, the model curves and the measured samples and matrix always;
// the occurrence in modes 0 and 2; the annual maxima, return periods and
// simulated samples and matrix in modes 1 and 2, and then, when the case
// has a design site, that site's annual maxima (its sorted table when there
// is one, else the engine's table) appended to `siteResults` (a default
// record when neither exists: the site has no result yet). Every drawing-
// data file the mode needs must be there and read whole, and so must a site
// table that is there: otherwise false with the coded error of the first
// file refused (naming it and the line), and `data` must not be drawn.
bool LoadTcGraphData(const CaseData& c, const std::string& caseRoot, TcGraphData& data, int mode,
                     std::vector<YmaxResult>& siteResults, ErrorSlot error = nullptr);

}  // namespace tg::gui
