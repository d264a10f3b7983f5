/*
 * Builds the panel's heading, buttons and tree and turns the caller's sites into tree rows.
 * ShowSites passes each site with its position to AppendSite, and SelectedSite goes back from the
 * selected row to an index. No site is kept here, so the rows go stale when the caller's list
 * changes.
 */
#include "gui/talvengale/designsite/SiteListPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/talvengale/designsite/site_dialog_support.h"

namespace tg::designsite {

SiteListPanel::SiteListPanel(QWidget* parent) : QWidget(parent) {
  // The list first, then the buttons: the dialogs' tab order.
  m_sites = MakeSiteList(this);
  m_add = Button(tr("&Add..."), 1028, this);
  m_edit = Button(tr("&Edit..."), 1029, this);
  m_delete = Button(tr("&Delete"), 1031, this);

  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(tr("Site information"), this));
  head->addStretch();
  head->addWidget(m_add);
  head->addWidget(m_edit);
  head->addWidget(m_delete);
  auto* layout = new QVBoxLayout(this);
  // Flush with the dialog's own layout, as if heading and list sat in it.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(head);
  layout->addWidget(m_sites);
}

void SiteListPanel::ShowSites(const std::vector<tg::gui::DesignSite>& sites) {
  m_sites->clear();
  for (std::size_t k = 0; k < sites.size(); ++k) AppendSite(static_cast<int>(k), sites[k]);
}

void SiteListPanel::AppendSite(int index, const tg::gui::DesignSite& site) {
  // Constructing the item with the tree as parent appends it as the last top-level row and gives
  // the tree ownership.
  FillSiteRow(new QTreeWidgetItem(m_sites), index, site);
}

int SiteListPanel::SelectedSite(std::size_t siteCount) const {
  const int row = SelectedRow(m_sites);
  if (row < 0) return -1;
  // The row's stored number counts, not its position: with 3 sites, a leftover row holding 3 gives
  // -1.
  const int k = RowData(m_sites->topLevelItem(row));
  return k >= 0 && static_cast<std::size_t>(k) < siteCount ? k : -1;
}

}  // namespace tg::designsite
