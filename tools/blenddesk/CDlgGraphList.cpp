/*
 * Shows the results of a run as pages of graphs, with the sites and page state kept in members
 * shared with the child frame through GraphListHost. OnInitDialog() builds the frame, merges the
 * result table into the sites and then starts the first page load. LoadGraphPage() replaces the
 * page's entries by reading two files for each site on it. A missing file is passed over quietly,
 * while a damaged one is reported.
 */
#include "tools/blenddesk/CDlgGraphList.h"

#include <QResizeEvent>
#include <algorithm>
#include <optional>

#include "common/error.h"
#include "common/paths.h"
#include "gui/foundation/qt/QtUiService.h"
#include "tools/blenddesk/CGraphListFrame.h"
#include "tools/blenddesk/case_choice_and_messages.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"

namespace tg::tools {

using namespace blenddesk_dialog;

CDlgGraphList::CDlgGraphList(std::vector<GraphStyle> styles, gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_Styles(std::move(styles)), m_ui(ui) {
  setObjectName(QStringLiteral("133"));
  setWindowTitle(tr("View"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  resize(938, 648);  // 469 x 324 dialog units
  // Either branch leaves m_ui set, which Ui() relies on when it dereferences the pointer without a
  // check.
  if (!m_ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    m_ui = m_ownUi.get();
  }
}

// Defined here because the header only forward-declares UiService, and destroying the unique_ptr
// needs the complete type.
CDlgGraphList::~CDlgGraphList() = default;

void CDlgGraphList::OnInitDialog() {
  m_frame = new CGraphListFrame(this, this);
  m_frame->setGeometry(rect());
  m_frame->show();
  m_Scale = blenddesk::BuildReturnPeriodScale();
  // Must run before the page load below, so that the sites already hold their uncertainty records.
  ReadResultTable();
  m_frame->OnLoadData(1, 0);
}

void CDlgGraphList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize can arrive before OnInitDialog() has made the frame.
  if (m_frame) m_frame->setGeometry(rect());
}

std::string CDlgGraphList::ResultTablePath() const {
  std::string name =
      m_IsConsideration ? "TSB_RodizAze_XXXX_result.dat" : "NonConsideration_XXXX.dat";
  const std::size_t at = name.find("XXXX");
  name.replace(at, 4, m_ResultKind == blenddesk::kMethodMcp ? "MCP" : "MCS");
  // The folder is joined without a separator, so it must already end in one. With the uncertainty
  // considered and kMethodMcp, the name becomes TSB_RodizAze_MCP_result.dat.
  return m_ResultFolder + name;
}

void CDlgGraphList::ReadResultTable() {
  const std::string path = ResultTablePath();
  // A table that cannot be opened means no result yet; a damaged one, or one
  // of another site list, is shown and nothing of it is taken.
  if (!tg::file_exists(tg::find_path(path))) return;
  blenddesk::RodizAzeSettings table;
  // Reading goes into a scratch table with one slot per site, so a refused file leaves m_Sites
  // untouched.
  table.Sites.assign(m_Sites.size(), blenddesk::CompositionSite{});
  std::optional<tg::Error> error;
  if (!blenddesk::ReadRecurrencePeriod(path, table, &error)) {
    ShowRefusedFile(*m_ui, error, path);
    return;
  }
  for (std::size_t k = 0; k < m_Sites.size(); ++k) m_Sites[k].Uncertainty = table.Sites[k];
}

int CDlgGraphList::LoadGraphPage(int page) {
  if (page == m_CurrentPage) return 1;
  gui::WaitCursor wait(*m_ui);
  const blenddesk::GraphPage plan =
      blenddesk::PlanGraphPage(static_cast<int>(m_Sites.size()), page);
  m_PageCount = plan.PageCount;
  m_CurrentPage = plan.CurrentPage;
  m_PageEntries.assign(plan.Count, GraphPageEntry{});
  std::optional<tg::Error> refused;
  for (int i = 0; i < plan.Count; ++i) {
    GraphPageEntry& entry = m_PageEntries[i];
    // Site indexes m_Sites, not the page: with First at 9, the third entry (i = 2) refers to site
    // 11.
    entry.Site = plan.First + i;
    const blenddesk::CompositionSiteEntry& site = m_Sites[entry.Site];
    entry.Ymax.Label = site.Label;
    std::optional<tg::Error> error;
    if (!blenddesk::ReadYmaxFile(site.YmaxFile, entry.Ymax, &error) && Damaged(error) && !refused)
      refused = error;
    // Cleared so that an error from the annual-maximum file is not taken for one from the curve
    // file.
    error.reset();
    blenddesk::ResultRow special;
    const std::string curve = blenddesk::SiteCurveFile(site, m_ResultKind);
    if (!blenddesk::ReadResultTable(curve, entry.Rows, special, &error) && Damaged(error) &&
        !refused)
      refused = error;
  }
  // A missing file leaves its part of a graph empty; of the damaged files of
  // the page the first is shown.
  if (refused) ShowRefusedFile(*m_ui, refused, {});
  return 1;
}

}  // namespace tg::tools
