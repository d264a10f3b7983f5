// What the Gumbel views of a case show, read from the case folder: the
// reference return periods (DrawData_SimuPeriod.dat), the recurrence wind
// speeds of every design site with their uncertainty (GaleWsr_result.dat)
// and topographic multipliers (DrawData_PredWS.dat), and one page at a time
// the annual maxima of up to nine sites (<site>_result_ymxV_S.txt). Also the
// texts the views copy and export.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::views {

// Sites on one page of Gumbel plots.
inline constexpr int kSitesPerPage = 9;

// The recurrence result as the views use it: one row per design site, and
// beside each row the multipliers of DrawData_PredWS.dat (CaseName is the
// site label the parameter list shows).
struct FreqRecurrence {
  tg::gui::RecurrenceSettings settings;
  std::vector<tg::gui::PredWsEntry> multipliers;  // as many as settings.rows
};

struct FreqWsData {
  tg::gui::CaseData Case;                               // copy of the shown case
  std::vector<tg::gui::YmaxResult> PageResults;         // sites of the loaded page
  std::vector<tg::gui::SimuPeriodPoint> ReturnPeriods;  // the return-period scale
  FreqRecurrence Recurrence;
  std::string CaseRoot;    // project folder + "Project/EtV/"
  std::string CaseFolder;  // CaseRoot + case name + "/"
  int PageCount = 1;       // pages of sites
  int Page = 1;            // loaded page, from 1
  int PageSites = 0;       // sites on the loaded page, 0-9
  int FirstSite = 0;       // design-site index of the page's first site
};

// (n - 1) / 9 + 1 pages for n design sites (1 for none).
int SitePageCount(int siteCount);

// Reads the case-wide files of the typhoon case named `caseName` (compared
// without regard to ASCII case) of `project` into `data`: the return
// periods, the recurrence result (GaleWsr's layout, read once), then the
// multipliers by position, every row taking the recurrence result's F and Y.
// Missing files leave their parts empty (the case has no result yet; the
// recurrence period is then 0). False when the project has no such case, or,
// with the coded error naming the file and the line and `data` emptied, when
// a file is there but refused (a result file in any other layout included).
bool LoadFreqWsCase(FreqWsData& data, const tg::gui::ProjectData& project,
                    const std::string& caseName, tg::gui::ErrorSlot error = nullptr);

// Loads page `page` (a page below 1 loads page 1): with more than nine
// sites, sites 9(page - 1) onwards, nine or the remainder; with nine or
// fewer, all sites whatever the page. Each site's annual maxima come from
// <CaseFolder><SiteName>_result_ymxV_S.txt with the case's simulation
// length, recurrence period and direction window; a missing or refused
// file leaves an empty result. Every result is labelled with its site's
// name. False, with the coded error of the first table that is there but
// refused, when there is one.
bool LoadSitePage(FreqWsData& data, int page, tg::gui::ErrorSlot error = nullptr);

// The Gumbel plots' CSV export: a line "Site name, Y, U(real), U(flat)",
// then per site and row its label, Y, conymxAve and ymxAve ("%.4f", a
// missing value an empty field). Lines end in "\n".
std::string BuildGumbelExportText(const std::vector<const tg::gui::YmaxResult*>& sites);

// The eleven column headings of the parameter list.
const std::vector<std::string>& ParameterListHeadings();
// The texts of row `i` of the parameter list: the label, then U^ real,
// Theta, EtV, EtS, EtI, Sigma_U and Sigma_P real, U^ flat, Sigma_U and
// Sigma_P flat, each "%.4f".
std::vector<std::string> ParameterListRow(const FreqRecurrence& recurrence, std::size_t i);
// The list as text: the quoted headings joined by ",", then per row the
// quoted label and ten values after commas; every line ends in `lineEnd`.
std::string BuildListText(const std::vector<std::vector<std::string>>& rows,
                          const std::string& lineEnd);

}  // namespace tg::views
