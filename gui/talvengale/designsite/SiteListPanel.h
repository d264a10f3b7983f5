// SiteListPanel: the "Site information" panel of the design-site create and
// edit dialogs: a heading with the Add, Edit and Delete buttons at its right
// and the five-column site list below it. The dialogs keep the sites and
// connect to the buttons; the panel shows the rows.
#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "gui/foundation/core/model/case_model.h"

class QPushButton;
class QTreeWidget;

namespace tg::designsite {

class SiteListPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SiteListPanel(QWidget* parent);

  QTreeWidget* sites() const { return m_sites; }          // 1023
  QPushButton* addButton() const { return m_add; }        // 1028
  QPushButton* editButton() const { return m_edit; }      // 1029
  QPushButton* deleteButton() const { return m_delete; }  // 1031

  // One row per site, in order; the rows before are dropped.
  void ShowSites(const std::vector<tg::gui::DesignSite>& sites);
  // A row for site `index` after the last.
  void AppendSite(int index, const tg::gui::DesignSite& site);
  // The selected row's site index, or -1 when no row is selected or its
  // index is not below `siteCount`.
  int SelectedSite(std::size_t siteCount) const;

 private:
  QTreeWidget* m_sites = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_delete = nullptr;
};

}  // namespace tg::designsite
