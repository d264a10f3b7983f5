// What the design-site dialogs share: their environment in the program, a
// dialog base on which Enter and Esc close nothing, controls named by their
// resource ids, and the site list's columns and rows.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "gui/talvengale/designsite/CDesignSiteView.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tg::designsite {

// The program around the create and edit dialogs.
struct SiteDialogEnvironment {
  tg::gui::UiService* ui = nullptr;  // messages, file dialogs, wait cursor
  DesignSiteViewEnvironment view;    // for the modeless view dialog
  std::vector<tg::gui::RoughnessClass> roughnessTable;
  // The current project's folder (ending in '/'); empty when none is open.
  std::function<std::string()> projectFolder;
  // Reads the current project's ProjectSettings.tgenv into the settings the
  // view uses; may be empty.
  std::function<void()> reloadProjectSettings;
};

// A dialog that only its own buttons and the close box end: Enter and Esc do
// nothing.
class SiteDialogBase : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

using gui::Button;
using gui::Named;
using gui::ReportList;

// The five-column site list of the create and edit dialogs.
QTreeWidget* MakeSiteList(QWidget* parent);

// FillSiteRow: the row's five texts for site `index`; the row's data
// becomes `index`.
void FillSiteRow(QTreeWidgetItem* row, int index, const tg::gui::DesignSite& site);

// The data (site index) of a row; -1 for none.
int RowData(const QTreeWidgetItem* row);

// The first selected row's position, -1 when none is selected.
int SelectedRow(const QTreeWidget* list);

// Selects, focuses and shows row `position` of the list.
void SelectRow(QTreeWidget* list, int position);

// Removes row `row`, which shows site `k`, after site k has left the site
// list: later sites move up one place (data and "No." text), and the row now
// at that place (or the last) becomes the selection.
void RemoveSiteRow(QTreeWidget* list, int row, int k);

}  // namespace tg::designsite
