#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/talvengale/views/core/refused_file.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {

CGraphDoc1::CGraphDoc1(int kind, tg::gui::ProjectData* project, QString caseName,
                       tg::gui::UiService* ui)
    : ResultDocument(kind), m_project(project), m_caseName(std::move(caseName)), m_ui(ui) {}

bool CGraphDoc1::OnNewDocument() {
  if (!m_project) return false;
  // The case the window was opened for, found by name: the project's
  // current-case index does not name a case when the tree's selection is
  // elsewhere.
  const tg::gui::CaseData* found = tg::gui::FindCase(*m_project, m_caseName.toStdString());
  if (!found) return false;
  m_Case = *found;
  const int mode = TcPageModeOfViewKind(kind());
  m_nPageMode = mode >= 0 ? mode : 0;
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  std::vector<tg::gui::YmaxResult> sites;
  std::optional<tg::Error> error;
  if (!tg::gui::LoadTcGraphData(m_Case, tg::gui::GetTyphoonCaseRoot(m_project), m_data, m_nPageMode,
                                sites, &error)) {
    // Nothing of a refused or missing file is drawn: the window does not open.
    m_data = tg::gui::TcGraphData();
    wait.reset();
    ShowRefusedFile(m_ui, error);
    return false;
  }
  if (!sites.empty()) m_data.SiteYmax = std::move(sites.front());
  return true;
}

bool CGraphDoc1::GetChartSeries(int panelKind, int series, std::vector<double>& x,
                                std::vector<double>& y, double& gap) const {
  return tg::views::GetChartSeries(m_data, panelKind, series, x, y, gap);
}

}  // namespace tg::views
