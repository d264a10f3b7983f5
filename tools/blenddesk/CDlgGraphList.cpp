#include "tools/blenddesk/CDlgGraphList.h"

#include <QResizeEvent>
#include <algorithm>

#include "gui/foundation/qt/QtUiService.h"
#include "tools/blenddesk/CGraphListFrame.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"
#include "tools/blenddesk/dialog_support.h"

namespace tg::tools {

using namespace blenddesk_dialog;

CDlgGraphList::CDlgGraphList(std::vector<GraphStyle> styles, gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_Styles(std::move(styles)), m_ui(ui) {
  setObjectName(QStringLiteral("133"));
  setWindowTitle(tr("View"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  resize(938, 648);  // 469 x 324 dialog units
  if (!m_ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    m_ui = m_ownUi.get();
  }
}

CDlgGraphList::~CDlgGraphList() = default;

void CDlgGraphList::OnInitDialog() {
  m_frame = new CGraphListFrame(this);
  m_frame->setGeometry(rect());
  m_frame->show();
  m_Scale = blenddesk::BuildReturnPeriodScale();
  ReadResultTable();
  m_frame->OnLoadData(1, 0);
}

void CDlgGraphList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_frame) m_frame->setGeometry(rect());
}

std::string CDlgGraphList::ResultTablePath() const {
  std::string name =
      m_IsConsideration ? "TSB_RodizAze_XXXX_result.dat" : "NonConsideration_XXXX.dat";
  const std::size_t at = name.find("XXXX");
  name.replace(at, 4, m_ResultKind == blenddesk::kMethodMcp ? "MCP" : "MCS");
  return m_ResultFolder + name;
}

void CDlgGraphList::ReadResultTable() {
  const std::string path = ResultTablePath();
  const int sites = static_cast<int>(m_Sites.size());
  // The table's lines belong to the sites by position only: a table of
  // another site list would give its values to the wrong sites.
  blenddesk::RecurrenceTableShape shape;
  if (!blenddesk::ReadRecurrenceTableShape(path, shape)) return;
  if ((shape.SiteNum >= 0 && shape.SiteNum != sites) || shape.DataLines != sites) {
    m_ui->ShowMessage(ToStd(
        QStringLiteral("The result file does not match the site list.\n[%1]").arg(FromStd(path))));
    return;
  }
  blenddesk::RodizAzeSettings table;
  table.Sites.assign(m_Sites.size(), blenddesk::CompositionSite{});
  if (!blenddesk::ReadRecurrencePeriod(path, table)) return;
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
  for (int i = 0; i < plan.Count; ++i) {
    GraphPageEntry& entry = m_PageEntries[i];
    entry.Site = plan.First + i;
    const blenddesk::CompositionSiteEntry& site = m_Sites[entry.Site];
    entry.Ymax.Label = site.Label;
    blenddesk::ReadYmaxFile(site.YmaxFile, entry.Ymax);
    blenddesk::ResultRow special;
    blenddesk::ReadResultTable(blenddesk::SiteCurveFile(site, m_ResultKind), entry.Rows, special);
  }
  return 1;
}

}  // namespace tg::tools
