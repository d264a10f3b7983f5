/*
 * Takes the one open project through its life: read or create it, hand it to the session, show it,
 * write it back and close it. Commands that replace a project share one order: SaveModifiedProject
 * may stop them, CloseProject clears windows, tree and session, and only then does the new project
 * come in. The session owns the project data and settings; the code here works on pointers into
 * it. A null project document after SetCurrentProject means the opening failed and is undone.
 * Without a window, the output, tree and caption steps are skipped.
 */
#include "gui/talvengale/shell/ProjectLifecycle.h"

#include <QDir>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/ProjectHooks.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/ShellWindow.h"

namespace tg::shell {

using tg::gui::EnsureProjectFolders;

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

constexpr const char* kAppTitle = "TALVEN Gale";

// Folder and name are joined with nothing between, so Folder has to end with its separator:
// "/work/" and "a.tgp" give "/work/a.tgp".
std::string ProjectFilePath(const tg::gui::ProjectData& project) {
  return project.Folder + project.FileName;
}

// What loading the cases found, one line each: the error of every case that
// could not be read (`errors`), or every load note.
std::vector<std::string> LoadProblems(const tg::gui::ProjectData& project, bool errors) {
  // Typhoon cases come first, then offshore ones. The error branch relies on ReadError being set
  // for a case that is not readable. Notes are listed for unreadable cases too, so one case can
  // appear in both lists: with an error and two notes it gives one line when `errors` is true and
  // two when it is false.
  std::vector<std::string> lines;
  for (const auto* cases : {&project.TyphoonCases, &project.OffshoreCases})
    for (const tg::gui::CaseData& c : *cases) {
      if (errors && !tg::gui::IsCaseReadable(c))
        lines.push_back(fmt::format("Case [{}]: {}", c.CaseName, c.ReadError->what()));
      if (!errors)
        for (const std::string& note : c.LoadNotes)
          lines.push_back(fmt::format("Case [{}]: {}", c.CaseName, note));
    }
  return lines;
}

}  // namespace

// The hooks capture this lifecycle by pointer, so it must outlive them. Command ids other than the
// four below are ignored.
void ProjectLifecycle::Install(ProjectHooks& hooks) {
  hooks.openProjectPath = [this](const std::string& path) { return OpenProjectPath(path); };
  hooks.saveModifiedProject = [this] { return SaveModifiedProject(); };
  hooks.openDroppedFile = [this](const std::string& path) { OpenDroppedFile(path); };
  hooks.onProjectCommand = [this](int id) {
    switch (id) {
      case ID_FILE_NEW_PROJECT:
        OnFileNewProject();
        break;
      case ID_FILE_OPEN_PROJECT:
        OnFileOpenProject();
        break;
      case ID_FILE_SAVE_PROJECT:
        OnFileSaveProject();
        break;
      case ID_FILE_CLOSE_PROJECT:
        OnFileCloseProject();
        break;
      default:
        break;
    }
  };
}

bool ProjectLifecycle::ReadProjectOrSay(const std::string& file, tg::gui::ProjectData& project,
                                        tg::gui::ProjectSettings& settings,
                                        tg::gui::ReadNotes* notes) {
  // Defaults go in before the read, so that values of an earlier project do not linger. `settings`
  // is overwritten even when the read then fails, which is why a mere check must pass a settings
  // object of its own.
  tg::gui::SetProjectSettingsDefaults(settings);
  std::optional<tg::Error> error;
  if (tg::gui::OpenProject(tg::find_path(file), project, settings, m_settings.roughnessClasses,
                           &error, notes))
    return true;
  // The coded error names the file and the line; nothing was opened, and
  // nothing will be saved over the file.
  const std::string reason = error ? std::string(error->what()) : std::string();
  if (m_window && !reason.empty()) m_window->AppendOutput(QString::fromStdString(reason));
  m_ui.ShowMessage(fmt::format("The project file is invalid.\n[{}]{}{}", file,
                               reason.empty() ? "" : "\n", reason),
                   tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  return false;
}

// Does not ask about or save a project that is already open, and leaves its result windows alone;
// the commands run SaveModifiedProject and CloseProject first.
bool ProjectLifecycle::OpenProjectPath(const std::string& path) {
  const std::string file = tg::trim(path);
  if (!tg::file_exists(file)) return false;
  tg::gui::WaitCursor wait(m_ui);
  tg::gui::ProjectData project;
  tg::gui::ReadNotes readNotes;  // what the project's own files read leniently
  if (!ReadProjectOrSay(file, project, m_session.projectSettings(), &readNotes)) return false;
  if (!EnsureProjectFolders(project.Folder, m_ui)) return false;
  // Both lists are collected before the project is moved into the session, because the local
  // object can't be relied on afterwards.
  const std::vector<std::string> errors = LoadProblems(project, true);
  const std::vector<std::string> notes = LoadProblems(project, false);
  m_session.SetCurrentProject(std::move(project));
  // SetCurrentProject stores the project even when no document could be made, so it is taken out
  // again here.
  if (!m_session.projectDocument()) {
    m_session.CloseCurrentProject();
    return false;
  }
  UpdateMainTitle();
  // This clears the output pane, so the error and note lines can only be added after it.
  AnnounceProject("The project was opened.");
  // Notes go to the output pane; a case that could not be read is also told
  // in a message.
  if (m_window) {
    for (const std::string& line : errors) m_window->AppendOutput(QString::fromStdString(line));
    for (const std::string& line : readNotes) m_window->AppendOutput(QString::fromStdString(line));
    for (const std::string& line : notes) m_window->AppendOutput(QString::fromStdString(line));
  }
  if (!errors.empty()) {
    std::string text =
        "A case could not be read: it is shown, but it cannot be opened, edited "
        "or run, and its files are not saved.";
    for (const std::string& line : errors) text += "\n" + line;
    m_ui.ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  }
  return true;
}

void ProjectLifecycle::AnnounceProject(const char* line) {
  if (m_window) {
    m_window->RebuildProjectTree();
    m_window->ClearOutput();
    m_window->AppendOutput(QString::fromUtf8(line));
  }
}

// The old project is closed before the dialog appears, so cancelling the dialog leaves no project
// open.
void ProjectLifecycle::OnFileNewProject() {
  if (!SaveModifiedProject()) return;
  CloseProject();

  CDlgProjectCreateNew dialog(m_ui, tg::gui::ProjectData(),
                              m_window ? m_window->DialogParent() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return;
  tg::gui::ProjectData project = dialog.project();

  tg::gui::WaitCursor wait(m_ui);
  // The folder has to exist before the project file is written into it, and the file is written
  // before the session takes the project.
  if (!EnsureProjectFolders(project.Folder, m_ui)) return;
  const std::string file = ProjectFilePath(project);
  // A project file that cannot be written leaves nothing to open.
  if (!tg::gui::WriteProjectFile(file, project)) {
    m_ui.ShowMessage(fmt::format("A file does not open.\n[{}]", file));
    return;
  }
  m_session.SetCurrentProject(std::move(project));
  if (!m_session.projectDocument()) {
    m_session.CloseCurrentProject();
    return;
  }
  UpdateMainTitle();
  AnnounceProject("The project was created.");
}

void ProjectLifecycle::OnFileOpenProject() {
  if (!SaveModifiedProject()) return;
  CloseProject();
  if (const auto path = PromptProjectFileName(QDir::currentPath().toStdString()))
    OpenProjectPath(*path);
}

void ProjectLifecycle::OpenDroppedFile(const std::string& path) {
  const std::string_view ext = tg::gui::kProjectFileExtension;
  // The length test keeps the substr offset from wrapping around for short paths; being strict, it
  // also refuses a name that is nothing but the extension. "a.TGP" has 5 characters and ".tgp" has
  // 4, so the offset is 1 and ".TGP" is compared without regard to case.
  const bool project = path.size() > ext.size() &&
                       tg::iequals(std::string_view(path).substr(path.size() - ext.size()), ext);
  if (!project) {
    m_ui.ShowMessage(fmt::format("The file is not a TALVEN Gale project.\n[{}]", path));
    return;
  }
  // The dropped file is read before the open project is touched: one that
  // is missing or cannot be read leaves the open project as it was, and says
  // why.
  const std::string file = tg::trim(path);
  if (!tg::file_exists(file)) {
    m_ui.ShowMessage(fmt::format("The project file does not exist.\n[{}]", file),
                     tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
    return;
  }
  {
    // The trial read goes into local objects, so a failure leaves the settings in the session
    // untouched. It asks for no notes, since OpenProjectPath reads the file again and reports
    // them. The block ends before the save question, and the wait cursor object with it.
    tg::gui::WaitCursor wait(m_ui);
    tg::gui::ProjectData checked;
    tg::gui::ProjectSettings checkedSettings;
    if (!ReadProjectOrSay(file, checked, checkedSettings)) return;
  }
  if (!SaveModifiedProject()) return;
  CloseProject();
  // Reads the file a second time, now into the session. If the dropped file is the open project
  // itself, SaveModifiedProject has just rewritten it, and this read picks up the saved state
  // rather than the trial copy.
  OpenProjectPath(file);
}

// Nothing follows the save, so the result is not needed; a modified project brings up the question
// here too.
void ProjectLifecycle::OnFileSaveProject() { SaveModifiedProject(); }

void ProjectLifecycle::OnFileCloseProject() {
  if (SaveModifiedProject()) CloseProject();
}

bool ProjectLifecycle::SaveCurrentProject() {
  const tg::gui::ProjectData* project = m_session.GetCurrentProject();
  if (!project) return true;
  return tg::gui::SaveProject(*project, ProjectFilePath(*project), m_session.projectSettings());
}

bool ProjectLifecycle::SaveModifiedProject() {
  tg::gui::ProjectData* project = m_session.GetCurrentProject();
  if (!project) return true;
  // Written first, then asked: the case folders on disk already follow every
  // change, so the project file must list them whatever the answer.
  if (!SaveCurrentProject()) {
    m_ui.ShowMessage(fmt::format("A file does not open.\n[{}]", ProjectFilePath(*project)));
    return false;
  }
  // Yes clears the flag and No leaves it set, but both return true and let the calling command go
  // on. Past the write, only Cancel gives false.
  if (project->modified) {
    const tg::gui::MessageAnswer answer =
        m_ui.ShowMessage(fmt::format("Save changes to [{}]?", project->Title),
                         tg::gui::MessageButtons::YesNoCancel, tg::gui::MessageIcon::Question);
    if (answer == tg::gui::MessageAnswer::Cancel) return false;
    if (answer == tg::gui::MessageAnswer::Yes) project->modified = 0;
  }
  return true;
}

// Neither asks nor saves, and always returns true. Result documents go first, while the project
// that views fetch through the session still exists. The caption comes last: it is built from the
// session, so with the project gone it falls back to the title alone.
bool ProjectLifecycle::CloseProject() {
  m_views.CloseResultDocuments();
  if (m_window) m_window->ClearProjectTree();
  m_session.CloseCurrentProject();
  UpdateMainTitle();
  return true;
}

std::optional<std::string> ProjectLifecycle::PromptProjectFileName(
    const std::string& initialFolder) {
  tg::gui::FileDialogRequest request;
  request.open = true;
  request.title = "Open Project";
  request.filters = {"TALVEN Gale Projects (*.tgp)", "All Files (*.*)"};
  request.folder = initialFolder;
  return m_ui.ShowFileDialog(request);
}

// Reads the session at the time of the call, so it has to run after the current project has
// changed, not before.
void ProjectLifecycle::UpdateMainTitle() {
  if (!m_window) return;
  const tg::gui::ProjectData* project = m_session.GetCurrentProject();
  const std::string caption =
      project ? project->FileName + " - " + kAppTitle : std::string(kAppTitle);
  m_window->SetCaption(QString::fromStdString(caption));
}

}  // namespace tg::shell
