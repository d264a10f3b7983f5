/*
 * Puts a site combo box above the class view and keeps the chosen index in m_nSelSite. The view
 * fills the box through FillSites after loading; a later choice by the person goes back to the
 * view as recompute 0, which reads m_nSelSite from here.
 */
#include "gui/talvengale/views/topo/CDataListFrame.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::views {

CDataListFrame::CDataListFrame(tg::docview::ResultDocument* document, tg::docview::ResultView* view,
                               QWidget* parent)
    : ResultFrame(document, view, parent) {
  // The frame lets go of its widget first, so that the view can go below the toolbar in a new
  // body.
  setWidget(nullptr);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(tr("Page Control"), body);
  m_toolBar->setObjectName("195");
  m_combo = new QComboBox(m_toolBar);
  m_combo->setObjectName(QString::number(tg::docview::ID_SITE_COMBO));
  // Room for a thirty-column site label.
  m_combo->setMinimumWidth(
      m_combo->fontMetrics().horizontalAdvance("012345678901234567890123456789     "));
  m_combo->setMaxVisibleItems(5);
  m_toolBar->addWidget(m_combo);
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
    // Clearing and filling the box also change its index; m_filling keeps those changes from
    // reaching the view as a choice.
    if (!m_filling) OnSiteSelChange();
  });
  layout->addWidget(m_toolBar);
  layout->addWidget(view, 1);
  setWidget(body);
  resize(420, 520);
}

void CDataListFrame::ClearSites() {
  m_filling = true;
  m_combo->clear();
  m_filling = false;
}

void CDataListFrame::FillSites(int selection,
                               const std::vector<tg::gui::WsClassCaseRecord>& records) {
  m_filling = true;
  m_combo->clear();
  for (const tg::gui::WsClassCaseRecord& r : records)
    m_combo->addItem(QString::fromStdString(r.Description));
  const int n = static_cast<int>(records.size());
  // With 3 records a selection of 5 becomes -1 here and then 0 below; without records it stays -1.
  m_nSelSite = selection >= 0 && selection < n ? selection : -1;
  if (m_nSelSite == -1 && n > 0) m_nSelSite = 0;
  if (m_nSelSite >= 0) m_combo->setCurrentIndex(m_nSelSite);
  m_filling = false;
}

void CDataListFrame::OnSiteSelChange() {
  // Stored before the recompute, because the view reads it back during that call.
  m_nSelSite = m_combo->currentIndex();
  if (tg::docview::ResultView* v = view()) v->recompute(0, 0);
}

}  // namespace tg::views
