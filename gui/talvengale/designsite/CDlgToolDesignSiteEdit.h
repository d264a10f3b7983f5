// CDlgToolDesignSiteEdit: "Site list file" (337). It lists the design-site
// list files of the project's site-list folder, shows the sites of the one
// chosen and, in edit mode, adds, edits and deletes sites and saves every
// list with its sites' files; in select mode it only returns the chosen
// list's path; read only, it only shows. A modeless view dialog beside it
// shows the selected site.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/designsite/SiteListPanel.h"
#include "gui/talvengale/designsite/site_dialog_support.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace tg::designsite {

class CDlgToolDesignSiteRatio;
class CDlgToolDesignSiteView;

class CDlgToolDesignSiteEdit : public SiteDialogBase {
  Q_OBJECT

 public:
  explicit CDlgToolDesignSiteEdit(SiteDialogEnvironment environment, QWidget* parent = nullptr);
  ~CDlgToolDesignSiteEdit() override;

  // Set by the caller before the run.
  void SetSiteListFolder(std::string folder) { m_siteListFolder = std::move(folder); }
  void SetSiteListPath(std::string path) { m_siteListPath = std::move(path); }
  void SetReadOnly(bool on) { m_readOnly = on ? 1 : 0; }
  void SetSelectMode(bool on) { m_selectMode = on ? 1 : 0; }
  // In select mode after OK: the chosen list file's full path.
  std::string GetSiteListEditPath() const { return m_siteListPath; }

  const std::string& siteListFolder() const { return m_siteListFolder; }
  const std::vector<tg::gui::CaseData>& siteLists() const { return m_siteLists; }
  CDlgToolDesignSiteView* viewDialog() const { return m_viewDialog.get(); }

  void OnInitDialog();
  int DoModal();

  void OnSiteListSelChange();
  void OnAddSite();
  void OnEditSite();
  void OnDeleteSite();
  void OnViewSite();
  void OnSave();
  void UpdateButtons();

  // How the site dialog runs; tests replace the modal run.
  void SetSiteDialogRunner(std::function<int(CDlgToolDesignSiteRatio&)> runner) {
    m_runSiteDialog = std::move(runner);
  }

 private:
  void FillSiteTable();
  // The chosen list, or null.
  tg::gui::CaseData* ChosenList();
  // The selected row's site index within the chosen list, or -1.
  int SelectedSite();

  SiteDialogEnvironment m_env;
  std::string m_siteListFolder;
  std::string m_siteListPath;
  int m_readOnly = 0;
  int m_selectMode = 0;
  std::vector<tg::gui::CaseData> m_siteLists;
  std::vector<bool> m_listRefused;     // per list: refused when loaded, never saved
  std::vector<std::string> m_refused;  // their errors, shown when the dialog opens
  std::unique_ptr<CDlgToolDesignSiteView> m_viewDialog;
  std::function<int(CDlgToolDesignSiteRatio&)> m_runSiteDialog;
  QString m_caption;

  QComboBox* m_lists = nullptr;  // 1033
  SiteListPanel* m_panel = nullptr;
  // The panel's list and buttons.
  QTreeWidget* m_sites = nullptr;   // 1023
  QPushButton* m_add = nullptr;     // 1028
  QPushButton* m_edit = nullptr;    // 1029
  QPushButton* m_delete = nullptr;  // 1031
  QPushButton* m_view = nullptr;    // 1027
  QPushButton* m_save = nullptr;    // 1009
  QPushButton* m_cancel = nullptr;  // 1010
};

}  // namespace tg::designsite
