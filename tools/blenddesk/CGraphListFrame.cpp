/*
 * Puts a page-control toolbar over the view that draws the graph list and turns its actions into
 * load requests. The page number, page count and series filter live in the host, which the frame
 * and the view share. Page and filter actions go through OnLoadData, which passes the request to
 * the view and then brings the page buttons in line with the host.
 */
#include "tools/blenddesk/CGraphListFrame.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

#include "gui/foundation/qt/dialog_controls.h"
#include "tools/blenddesk/CDlgList.h"
#include "tools/blenddesk/CGraphListView.h"
#include "tools/blenddesk/GraphListHost.h"

namespace tg::tools {

using gui::Named;

CGraphListFrame::CGraphListFrame(GraphListHost* host, QWidget* parent)
    : QMainWindow(parent), m_host(host) {
  // QMainWindow makes itself a top-level window even with a parent; resetting the flags to
  // Qt::Widget lets it be embedded as a child.
  setWindowFlags(Qt::Widget);
  m_toolbar = Named(new QToolBar(this), 192);
  m_toolbar->setWindowTitle(tr("Page Control"));
  m_toolbar->setMovable(false);
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addToolBar(Qt::TopToolBarArea, m_toolbar);

  m_previous = m_toolbar->addAction(tr("<"));
  m_previous->setObjectName(QStringLiteral("32912"));
  m_previous->setToolTip(tr("Previous page"));
  m_next = m_toolbar->addAction(tr(">"));
  m_next->setObjectName(QStringLiteral("32913"));
  m_next->setToolTip(tr("Next page"));
  m_toolbar->addSeparator();
  m_filter = Named(new QComboBox(m_toolbar), 32771);
  for (const char* item : {"Tropical Cyclone", "Extratropical Cyclone", "Combined Cyclone", "ALL"})
    m_filter->addItem(tr(item));
  // Index 3 is "ALL". It is set before the signal is connected below, so construction triggers no
  // load request.
  m_filter->setCurrentIndex(3);
  m_filter->setMaxVisibleItems(4);
  m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_toolbar->addWidget(m_filter);
  m_toolbar->addSeparator();
  QAction* list = m_toolbar->addAction(tr("List"));
  list->setObjectName(QStringLiteral("32772"));

  m_view = new CGraphListView(host, this);
  setCentralWidget(m_view);

  connect(m_previous, &QAction::triggered, this, &CGraphListFrame::OnPreviousPage);
  connect(m_next, &QAction::triggered, this, &CGraphListFrame::OnNextPage);
  connect(m_filter, &QComboBox::currentIndexChanged, this, &CGraphListFrame::OnSeriesFilter);
  connect(list, &QAction::triggered, this, &CGraphListFrame::OnList);
}

CGraphListFrame::~CGraphListFrame() = default;

int CGraphListFrame::OnLoadData(int wParam, int lParam) {
  if (!m_view) return -1;
  const int result = m_view->OnLoadData(wParam, lParam);
  // Updated after the view has handled the request, so the buttons follow the host's page numbers
  // as they stand then.
  UpdatePageButtons();
  return result;
}

void CGraphListFrame::UpdatePageButtons() {
  const int page = m_host->m_CurrentPage;
  // On page 1 of 3 only next is enabled, on page 3 only previous; with a page count of 0 both are
  // off.
  m_previous->setEnabled(page >= 2 && page <= m_host->m_PageCount);
  m_next->setEnabled(page < m_host->m_PageCount);
}

void CGraphListFrame::OnPreviousPage() {
  // The limits are checked here as well, since this public method can be called without the
  // button.
  if (m_host->m_CurrentPage >= 2) OnLoadData(1, m_host->m_CurrentPage - 1);
}

void CGraphListFrame::OnNextPage() {
  if (m_host->m_CurrentPage < m_host->m_PageCount) OnLoadData(1, m_host->m_CurrentPage + 1);
}

void CGraphListFrame::OnSeriesFilter(int index) {
  // Stored before the request, which does not carry the filter itself. The value is the position
  // in the combo box, so "Combined Cyclone" stores 2.
  m_host->m_SeriesFilter = index;
  OnLoadData(0, 0);
}

void CGraphListFrame::OnList() {
  // The new list is built before the assignment destroys the earlier one. It is given the address
  // of the host's sites, not a copy.
  m_List = std::make_unique<CDlgList>(&m_host->m_Sites, m_host->m_IsConsideration,
                                      m_host->m_ExportFolder, &m_host->Ui(), this);
  m_List->show();
}

}  // namespace tg::tools
