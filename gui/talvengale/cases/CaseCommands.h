// The case and option commands of the program: create, edit, copy and delete
// a case, and the six option groups of the selected case, each with its enable
// rule and its dialog. The project pane holds the selection and the tree; it
// hands them to these commands through CaseCommandHost and keeps its tree in
// step with what they change.
#pragma once

#include <string>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"
#include "gui/talvengale/docview/DesignSiteDialogFactory.h"

class QWidget;

namespace tg::cases {

// The site-list dialog as the design-site part registers it.
using SiteListDialog = decltype(tg::docview::DesignSiteDialogFactory::editSiteList);

// What the case commands need of the program around them.
class CaseCommandHost {
 public:
  virtual ~CaseCommandHost() = default;

  virtual tg::gui::UiService& Ui() = 0;
  // The parent of the commands' dialogs.
  virtual QWidget* DialogParent() = 0;
  // The current project, or null.
  virtual tg::gui::ProjectData* CurrentProject() = 0;
  // True while a calculation runs.
  virtual bool IsRunning() = 0;
  // The case of `project` whose tree node is the current item, or null.
  virtual tg::gui::CaseData* SelectedCase(tg::gui::ProjectData* project) = 0;
  // The case whose tree node is the current item, searched in every open
  // project, with its project; null when none.
  virtual tg::gui::CaseData* CaretCase(tg::gui::ProjectData** project) = 0;
  // The services the case edits run on (output pane, Gale2, result removal).
  virtual CaseServices MakeCaseServices() = 0;
  // The site-list dialog, which the case edit dialog runs in its select mode.
  virtual SiteListDialog SiteListChooser() = 0;
  // Closes every result window of the case of this name.
  virtual void CloseCaseWindows(const std::string& caseName) = 0;

  // The tree: a case appended to `project` gets its node (`select`: the
  // project expands and the new node becomes the current item); a case whose
  // record changed gets its site nodes again; a case about to be removed
  // loses its node.
  virtual void ShowAddedCase(tg::gui::ProjectData& project, tg::gui::CaseData& c, bool select) = 0;
  virtual void RefreshCase(tg::gui::CaseData& c) = 0;
  virtual void RemoveCaseNode(tg::gui::CaseData& c) = 0;
};

class CaseCommands {
 public:
  explicit CaseCommands(CaseCommandHost& host) : m_host(host) {}

  // True for the case commands ID_CASE_NEW to ID_CASE_DELETE and the option
  // commands ID_OPTION_CONDITION to ID_OPTION_DESIGN_DIRECTION.
  static bool Handles(int id);

  // Enable rules: New needs a current project and no calculation running;
  // Edit and Delete also a selected case (Edit a readable one); Copy and the
  // option groups also the case's typhoon-database file; averaging time and
  // uncertainty also the case's switch for them.
  bool IsEnabled(int id) const;

  // Runs the command's dialog and applies it. The caller has checked the
  // enable rule; a command without its selection does nothing.
  void Execute(int id);

 private:
  bool CanCreate() const;
  bool HasSelectedCase() const;
  bool HasCaseWithDatabase() const;

  void OnCaseNew();
  void OnCaseEdit();
  void OnCaseCopy();
  void OnCaseDelete();
  void OnOptionCondition();
  void OnOptionLimitation();
  void OnOptionRoughness();
  void OnOptionAveraging();
  void OnOptionUncertainty();
  void OnOptionDesignDirection();

  CaseCommandHost& m_host;
};

}  // namespace tg::cases
