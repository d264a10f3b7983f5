// CDlgToolDesignSiteCreate: "Design site & Speed up ratio" (323), in which a
// new design-site list is built from the sites of a sibling project's cases
// and sites typed in, and saved with every site's files into a folder named
// after the list file. A modeless view dialog beside it shows the selected
// site; it lives until this dialog is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/sibling_project.h"
#include "gui/talvengale/designsite/SiteListPanel.h"
#include "gui/talvengale/designsite/site_dialog_support.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tg::designsite {

class CDlgToolDesignSiteRatio;
class CDlgToolDesignSiteView;

class CDlgToolDesignSiteCreate : public SiteDialogBase {
  Q_OBJECT

 public:
  explicit CDlgToolDesignSiteCreate(SiteDialogEnvironment environment, QWidget* parent = nullptr);
  ~CDlgToolDesignSiteCreate() override;

  // The folder of the sibling project file chosen last: set by the caller
  // before the run, read back after OK.
  void SetLastFolder(std::string folder) { m_lastFolder = std::move(folder); }
  const std::string& GetLastFolder() const { return m_lastFolder; }
  // The list being built (its path is the list file Save writes).
  const tg::gui::CaseData& caseData() const { return m_caseData; }
  const tg::gui::EnvironmentInfo& environment() const { return m_environment; }
  CDlgToolDesignSiteView* viewDialog() const { return m_viewDialog.get(); }

  void OnInitDialog();
  int DoModal();

  // The handlers of the buttons and lists.
  void OnBrowseProject();
  void OnBrowseSiteList();
  bool LoadSiblingProject(const std::string& path);
  void OnAddFromTree();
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
  void BuildProjectTree();
  void RefreshSiteList();
  int SelectedSite() const;
  std::string ProjectFolder() const;

  SiteDialogEnvironment m_env;
  tg::gui::CaseData m_caseData;
  std::string m_lastFolder;
  tg::gui::EnvironmentInfo m_environment;
  std::unique_ptr<CDlgToolDesignSiteView> m_viewDialog;
  std::function<int(CDlgToolDesignSiteRatio&)> m_runSiteDialog;

  QLineEdit* m_projectPath = nullptr;  // 1000
  QLineEdit* m_listPath = nullptr;     // 1001
  QTreeWidget* m_tree = nullptr;       // 1020
  SiteListPanel* m_panel = nullptr;
  // The panel's list and buttons.
  QTreeWidget* m_sites = nullptr;   // 1023
  QPushButton* m_add = nullptr;     // 1028
  QPushButton* m_edit = nullptr;    // 1029
  QPushButton* m_delete = nullptr;  // 1031
  QPushButton* m_view = nullptr;    // 1027
  QPushButton* m_save = nullptr;    // 1009
};

}  // namespace tg::designsite
