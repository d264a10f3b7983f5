// The result lists of the composition tools as tables of display texts, and
// the one text that their Clipboard copy and Export commands build from them:
//   BlendDesk1  the annual maxima of TC and EC per row, and a summary of
//               three rows (averages and deviation of each origin);
//   BlendDesk3  one row per site: the composed and component recurrence
//               speeds and, when the uncertainty is considered, their
//               deviations.
// In the text a heading is enclosed in double quotes, numbers are bare, and
// every line ends in CR LF (the text is also the exported CSV file).
#pragma once

#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

// Headings and rows of display texts; every row has one text per heading.
struct ListTable {
  std::vector<std::string> Headings;
  std::vector<std::vector<std::string>> Rows;

  friend bool operator==(const ListTable&, const ListTable&) = default;
};

// "Year", "U(TC)", "Theta_d(TC)", "U(EC)", "Theta_d(EC)": per year of `ymax`
// in file order the TC year ("%d") and the speed and direction of the TC and
// the EC maximum ("%.4f").
ListTable BlendDesk1MaximaTable(const YmaxData& ymax);

// "", "TC", "EC": the rows "U(Average)", "Theta_d(Average)" and "Sigma" with
// the average speed, average direction and speed deviation of each origin
// ("%.4f").
ListTable BlendDesk1SummaryTable(const YmaxData& ymax);

// "Site name", "Uc", "θd", "UT", "UE" and, with `withUncertainty`, "σC",
// "σUT", "σPT", "σUE", "α": per site its label and the values of its
// uncertainty record ("%.2f").
ListTable BlendDesk3SiteTable(const std::vector<CompositionSiteEntry>& sites, bool withUncertainty);

// The maxima's headings quoted, their rows bare, an empty line, then the
// summary's headings quoted after an empty first one and its rows with the
// first text quoted.
std::string BlendDesk1ListText(const ListTable& maxima, const ListTable& summary);

// The headings quoted, then the rows with the site name quoted.
std::string BlendDesk3ListText(const ListTable& sites);

}  // namespace tg::blenddesk
