// CDlgToolDesignSiteRatio: "Design site & Speed up ratio" (335), one design
// site's name, position and height and its speed-up ratios by direction. It
// edits a copy of the site; the caller takes the result after OK. Only the
// name is checked; numbers that cannot be read are 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/designsite/site_dialog_support.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tg::designsite {

class CDlgToolDesignSiteRatioEdit;

class CDlgToolDesignSiteRatio : public SiteDialogBase {
  Q_OBJECT

 public:
  explicit CDlgToolDesignSiteRatio(tg::gui::UiService& ui, QWidget* parent = nullptr);

  // Set by the caller before the dialog runs.
  tg::gui::DesignSite site;
  std::vector<std::string> otherSiteNames;  // the other sites of the list
  int viewOnly = 0;                         // show only; "&Close" ends it
  std::string titleSuffix;                  // after " - " in the caption

  // The edited site: a copy of `site`.
  tg::gui::DesignSite GetSiteRatioResult() const { return site; }

  // Fills the fields and the ratio table, preselects row 0 (unless view
  // only), applies the view-only state and the title suffix.
  void OnInitDialog();
  // Stores the fields into `site`, checks the name (a message and the focus
  // on 1000 when refused), sets ratio_file_type 0 and accepts.
  void OnOkClicked();
  // Runs the ratio dialog on the table's selected direction.
  void OnEditRatio();
  // OnInitDialog, then the modal run; the result code.
  int DoModal();

  // How the ratio dialog runs; tests replace the modal run.
  void SetRatioDialogRunner(std::function<int(CDlgToolDesignSiteRatioEdit&)> runner) {
    m_runRatioDialog = std::move(runner);
  }

 private:
  void FillRatioTable();
  void FillRatioRow(int k);
  void ApplyViewOnlyMode();

  tg::gui::UiService& m_ui;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_position[6] = {};  // latitude d, m, s, longitude d, m, s
  QLineEdit* m_height = nullptr;
  QTreeWidget* m_table = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QString m_caption;
  std::function<int(CDlgToolDesignSiteRatioEdit&)> m_runRatioDialog;
};

}  // namespace tg::designsite
