/*
 * Turns menu command ids into actions on the current project's cases. IsEnabled answers from the
 * host's selection and running state, and Execute dispatches to one handler per command. A handler
 * fetches project and case afresh from the host, runs a modal dialog and, once it is accepted,
 * changes the record, the files and the tree. The cases live by value in the project's
 * TyphoonCases vector, so the pointers the host hands out hold only until that vector grows or
 * shrinks.
 */
#include "gui/talvengale/cases/CaseCommands.h"

#include <QDialog>
#include <vector>

#include "common/paths.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/talvengale/cases/CDlgEditCaseCopy.h"
#include "gui/talvengale/cases/CDlgEditCasefile.h"
#include "gui/talvengale/cases/CDlgEditOptionAverage.h"
#include "gui/talvengale/cases/CDlgEditOptionCondition.h"
#include "gui/talvengale/cases/CDlgEditOptionConsider.h"
#include "gui/talvengale/cases/CDlgEditOptionDesignDir.h"
#include "gui/talvengale/cases/CDlgEditOptionLimitation.h"
#include "gui/talvengale/cases/CDlgEditOptionZ0.h"
#include "gui/talvengale/cases/core/case_commands.h"
#include "gui/talvengale/cases/core/case_options.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::cases {

using namespace tg::docview;  // the command ids

namespace {

using tg::gui::CaseData;
using tg::gui::ProjectData;

// The names of the project's cases but `except`'s: the names a case must not
// take.
std::vector<std::string> CaseNames(const ProjectData& project, const CaseData* except) {
  // The comparison is exact and by name, not by address. An edit passes the case itself, so its
  // own name does not count as taken; new and copy pass null and get all names.
  std::vector<std::string> names;
  for (const CaseData& c : project.TyphoonCases)
    if (!except || c.CaseName != except->CaseName) names.push_back(c.CaseName);
  return names;
}

}  // namespace

// Tests two ranges of ids, so it depends on the numeric order of the constants. An id inside a
// range that has no case label below would be claimed here, but stays disabled and does nothing in
// Execute.
bool CaseCommands::Handles(int id) {
  return (id >= ID_CASE_NEW && id <= ID_CASE_DELETE) ||
         (id >= ID_OPTION_CONDITION && id <= ID_OPTION_DESIGN_DIRECTION);
}

bool CaseCommands::CanCreate() const {
  return m_host.CurrentProject() != nullptr && !m_host.IsRunning();
}

// Builds on CanCreate, so a running calculation switches off every command that needs a case, and
// SelectedCase is asked only when a project exists.
bool CaseCommands::HasSelectedCase() const {
  return CanCreate() && m_host.SelectedCase(m_host.CurrentProject()) != nullptr;
}

bool CaseCommands::HasCaseWithDatabase() const {
  if (!HasSelectedCase()) return false;
  const CaseData* c = m_host.SelectedCase(m_host.CurrentProject());
  // Readability is tested before the database path is used; an unreadable case ends here without a
  // look at the disk.
  if (!tg::gui::IsCaseReadable(*c)) return false;
  return tg::file_exists(tg::to_slash(c->DB_information_file));
}

// The case is dereferenced only to the right of &&, after the helper has shown that it is not
// null. Keep that order when adding a command.
bool CaseCommands::IsEnabled(int id) const {
  switch (id) {
    case ID_CASE_NEW:
      return CanCreate();
    case ID_CASE_EDIT:
      return HasSelectedCase() &&
             tg::gui::IsCaseReadable(*m_host.SelectedCase(m_host.CurrentProject()));
    case ID_CASE_DELETE:
      return HasSelectedCase();
    case ID_CASE_COPY:
    case ID_OPTION_CONDITION:
    case ID_OPTION_LIMITATION:
    case ID_OPTION_ROUGHNESS:
    case ID_OPTION_DESIGN_DIRECTION:
      return HasCaseWithDatabase();
    case ID_OPTION_AVERAGING:
      return HasCaseWithDatabase() &&
             m_host.SelectedCase(m_host.CurrentProject())->Averaging_time_modification;
    case ID_OPTION_UNCERTAINTY:
      return HasCaseWithDatabase() &&
             m_host.SelectedCase(m_host.CurrentProject())->Consideration_of_the_uncertainty;
    default:
      return false;
  }
}

// Does not consult IsEnabled; the handlers repeat the null and, where needed, the readable check,
// but not the running or database check.
void CaseCommands::Execute(int id) {
  switch (id) {
    case ID_CASE_NEW:
      OnCaseNew();
      break;
    case ID_CASE_EDIT:
      OnCaseEdit();
      break;
    case ID_CASE_COPY:
      OnCaseCopy();
      break;
    case ID_CASE_DELETE:
      OnCaseDelete();
      break;
    case ID_OPTION_CONDITION:
      OnOptionCondition();
      break;
    case ID_OPTION_LIMITATION:
      OnOptionLimitation();
      break;
    case ID_OPTION_ROUGHNESS:
      OnOptionRoughness();
      break;
    case ID_OPTION_AVERAGING:
      OnOptionAveraging();
      break;
    case ID_OPTION_UNCERTAINTY:
      OnOptionUncertainty();
      break;
    case ID_OPTION_DESIGN_DIRECTION:
      OnOptionDesignDirection();
      break;
    default:
      break;
  }
}

void CaseCommands::OnCaseNew() {
  ProjectData* project = m_host.CurrentProject();
  if (!project) return;
  const CaseServices services = m_host.MakeCaseServices();
  // An empty record and the names of all cases go in.
  CDlgEditCasefile dialog(services, *project, CaseData(), CaseNames(*project, nullptr), true,
                          m_host.SiteListChooser(), m_host.DialogParent());
  const bool ok = dialog.exec() == QDialog::Accepted;
  // A case file written by Save makes the case, even when the dialog was
  // cancelled afterwards.
  if (!ok && !dialog.caseFileWritten()) return;
  // push_back may move all records to new memory, so pointers to cases taken earlier are void. The
  // tree therefore gets back(), the record in its final place.
  project->TyphoonCases.push_back(dialog.GetCaseRecordResult());
  m_host.ShowAddedCase(*project, project->TyphoonCases.back(), true);
  project->modified = 1;
}

// SelectedCase is called even without a current project, so a host must answer null for a null
// project.
void CaseCommands::OnCaseEdit() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  const CaseServices services = m_host.MakeCaseServices();
  CDlgEditCasefile dialog(services, *project, *c, CaseNames(*project, c), false,
                          m_host.SiteListChooser(), m_host.DialogParent());
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok && !dialog.caseFileWritten()) return;
  tg::gui::WaitCursor wait(m_host.Ui());
  // Must precede the assignment below: the windows are found by name, and this uses the name still
  // in the record.
  m_host.CloseCaseWindows(c->CaseName);
  // The dialog's record replaces the whole case, Id included, so the Id is saved here and put back
  // afterwards.
  const tg::gui::CaseId id = c->Id;  // the same case, with its new settings
  *c = dialog.GetCaseRecordResult();
  c->Id = id;
  m_host.RefreshCase(*c);
  // Runs after the assignment, so the folder is joined from the new record and the removal sees
  // the new settings.
  services.DeleteResults(tg::gui::JoinCaseFolder(c, tg::gui::GetTyphoonCaseRoot(project)), *c,
                         false);
  project->modified = 1;
}

// Works on the case at the tree's current item in any open project. CaretCase fills in the owning
// project, and the names, the files and the new record all refer to that one.
void CaseCommands::OnCaseCopy() {
  ProjectData* project = nullptr;
  CaseData* source = m_host.CaretCase(&project);
  if (!source || !tg::gui::IsCaseReadable(*source)) return;
  CDlgEditCaseCopy dialog(m_host.Ui(), source->CaseName, CaseNames(*project, nullptr),
                          m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  const CaseServices services = m_host.MakeCaseServices();
  // CopyCase does the file work and shows its own messages; an empty result means that no record
  // is added and the project stays unmodified.
  std::optional<CaseData> copy = CopyCase(services, *project, *source, dialog.GetCaseCopyResult());
  if (!copy) return;
  // The vector may reallocate here, after which source no longer points to a valid record; it is
  // not used again.
  project->TyphoonCases.push_back(std::move(*copy));
  m_host.ShowAddedCase(*project, project->TyphoonCases.back(), false);
  project->modified = 1;
}

// Order matters: the folder is worked out and the question asked first, then windows and tree node
// go while c is still valid, then the record, and last the files.
void CaseCommands::OnCaseDelete() {
  ProjectData* project = nullptr;
  CaseData* c = m_host.CaretCase(&project);
  if (!c) return;
  tg::gui::UiService& ui = m_host.Ui();
  // Only a folder directly below the project's case root is ever removed.
  const std::string folder = DeletableCaseFolder(*project, *c);
  if (folder.empty()) {
    ui.ShowMessage("The case folder cannot be deleted.\n[" + c->CaseName + "]");
    return;
  }
  if (ui.ShowMessage("The case [" + c->CaseName + "] is deleted. Are you all right?",
                     tg::gui::MessageButtons::YesNo,
                     tg::gui::MessageIcon::Question) != tg::gui::MessageAnswer::Yes)
    return;
  tg::gui::WaitCursor wait(ui);
  // The case's result windows go first, so that a later case of the same
  // name does not find them.
  m_host.CloseCaseWindows(c->CaseName);
  m_host.RemoveCaseNode(*c);
  // c points into the vector, so its distance from data() is its index: for the third case it is
  // 2, and begin() + 2 is erased. From here on c must not be used, as it would refer to the next
  // case or past the end.
  const auto at = project->TyphoonCases.begin() + (c - project->TyphoonCases.data());
  project->TyphoonCases.erase(at);
  // Uses the path stored before the erase, since the record it came from is gone.
  tg::gui::DeleteFolderTree(folder);
  project->modified = 1;
}

// The pattern of the option handlers: convert the record to the dialog's values, run the dialog,
// and pass the accepted values to a Save function together with fresh services. A cancel leaves
// the case untouched.
void CaseCommands::OnOptionCondition() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  CDlgEditOptionCondition dialog(m_host.Ui(), ConditionOf(*c), m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveCondition(m_host.MakeCaseServices(), *project, *c, dialog.values());
}

void CaseCommands::OnOptionLimitation() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  CDlgEditOptionLimitation dialog(m_host.Ui(), LimitationOf(*c), m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveLimitation(m_host.MakeCaseServices(), *project, *c, dialog.values());
}

void CaseCommands::OnOptionRoughness() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  // Made before the dialog, unlike in the other option handlers, because the dialog needs the
  // roughness table; the same services then do the saving.
  const CaseServices services = m_host.MakeCaseServices();
  CDlgEditOptionZ0 dialog(m_host.Ui(), RoughnessOf(*c), services.roughnessTable,
                          m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveRoughness(services, *project, *c, dialog.GetRoughnessResult());
}

void CaseCommands::OnOptionAveraging() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  CDlgEditOptionAverage dialog(m_host.Ui(), AveragingOf(*c), m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveAveraging(m_host.MakeCaseServices(), *project, *c, dialog.values());
}

void CaseCommands::OnOptionUncertainty() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  CDlgEditOptionConsider dialog(m_host.Ui(), UncertaintyOf(*c), m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveUncertainty(m_host.MakeCaseServices(), *project, *c, dialog.values());
}

void CaseCommands::OnOptionDesignDirection() {
  ProjectData* project = m_host.CurrentProject();
  CaseData* c = m_host.SelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c)) return;
  // A single number is passed each way, so no conversion of the record is needed.
  CDlgEditOptionDesignDir dialog(m_host.Ui(), c->MovingAvarageRange, m_host.DialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  SaveDesignDirection(m_host.MakeCaseServices(), *project, *c, dialog.movingAverageRange());
}

}  // namespace tg::cases
