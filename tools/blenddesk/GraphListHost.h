// GraphListHost: what the graph list's frame and view read and ask of the
// dialog that hosts them (CDlgGraphList): the sites, the page and its
// entries, the series filter, the graph styles and the UI service. The frame
// and the view know the host only through this, so the dialog, its frame and
// its view include one another one way only.
#pragma once

#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/blenddesk/core/gumbel_graph_plan.h"
#include "tools/common/graph_style.h"

namespace tg::gui {
class UiService;
}

namespace tg::tools {

// One graph of the page: its site, the site's annual maxima and curve rows.
struct GraphPageEntry {
  int Site = -1;  // index into the host's sites
  blenddesk::YmaxData Ymax;
  std::vector<blenddesk::ResultRow> Rows;
};

class GraphListHost {
 public:
  virtual ~GraphListHost() = default;

  // --- Set by the opener before the dialog opens ---
  std::vector<blenddesk::CompositionSiteEntry> m_Sites;
  std::string m_ResultFolder;  // ends in '/'
  int m_ResultKind = blenddesk::kMethodMcs;
  bool m_IsConsideration = false;  // the run considered the uncertainty
  std::string m_ExportFolder;      // where the List exports; empty: the dialog's default

  // --- State ---
  std::vector<blenddesk::ReturnPeriodMark> m_Scale;
  int m_PageCount = 1;
  int m_CurrentPage = 0;   // 1-based; 0 before the first page
  int m_SeriesFilter = 3;  // 0 TC, 1 EC, 2 combined, 3 all
  std::vector<GraphPageEntry> m_PageEntries;

  // Loads page `page` (the same page again reloads nothing); returns 1.
  virtual int LoadGraphPage(int page) = 0;
  virtual const std::vector<GraphStyle>& Styles() const = 0;
  virtual gui::UiService& Ui() = 0;
};

}  // namespace tg::tools
