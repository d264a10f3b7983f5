// The project lifecycle of TalvenGale: opening a project file (also from the
// command line), creating a new project, saving, asking to save a modified
// project, closing, and the main window's caption. At most one project is
// open; it is the session's current project with its project document.
#pragma once

#include <optional>
#include <string>

#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/shell/core/app_settings.h"

namespace tg::gui {
class UiService;
}

namespace tg::docview {
class ViewRegistry;
}

namespace tg::shell {

class ProjectSession;
class ShellWindow;
struct ProjectHooks;

class ProjectLifecycle {
 public:
  // Cases are read with the roughness classes of `settings`; the result
  // windows of a closed project are closed in `views`.
  ProjectLifecycle(tg::gui::UiService& ui, ProjectSession& session,
                   tg::docview::ViewRegistry& views, const AppSettings& settings)
      : m_ui(ui), m_session(session), m_views(views), m_settings(settings) {}

  // Puts the lifecycle into the project hooks.
  void Install(ProjectHooks& hooks);
  // The main window: the parent of the dialogs, the output pane, the project
  // tree and the caption. Until it is set, the lifecycle works without them.
  void SetWindow(ShellWindow* window) { m_window = window; }

  // Opens the project file `path` (trimmed): false, silently, when there is
  // no such file; false after a message when it cannot be read or its folder
  // layout can be neither found nor made (a missing folder is made). On
  // success the tree is rebuilt, the output pane cleared and "The project was
  // opened." logged.
  bool OpenProjectPath(const std::string& path);

  // The project commands ID_FILE_NEW_PROJECT to ID_FILE_SAVE_PROJECT.
  void OnFileNewProject();
  void OnFileOpenProject();
  void OnFileSaveProject();
  void OnFileCloseProject();
  // A file dropped on the main window: a project file (.tgp) opens as with
  // the Open command, after the same question about the open project; any
  // other file, and a project file that is missing or cannot be read, gets a
  // message naming the file and why, and changes nothing (the open project
  // stays open).
  void OpenDroppedFile(const std::string& path);

  // Stores the open project (project file, case files, settings), then, when
  // it was modified, asks whether to save it. False when the person cancelled
  // or the project could not be stored (after "A file does not open.\n[<project
  // file>]"), so that the command that asked stops. True without a project.
  bool SaveModifiedProject();
  // Stores the open project; true without one.
  bool SaveCurrentProject();
  // Closes every result window and the project; the tree shows no project.
  bool CloseProject();
  // The project file chosen in an open-file dialog starting in
  // `initialFolder`, or nothing on Cancel.
  std::optional<std::string> PromptProjectFileName(const std::string& initialFolder);
  // Caption: "TALVEN Gale", or "<project file name> - TALVEN Gale".
  void UpdateMainTitle();

 private:
  void AnnounceProject(const char* line);
  // Reads the project file `file` (found without regard to case) with its
  // settings and cases into `project` and `settings`; when it cannot be read,
  // puts the coded error in the output pane, shows "The project file is
  // invalid." with it and returns false. What the project's own files read
  // leniently is added to `notes` (nothing when null).
  bool ReadProjectOrSay(const std::string& file, tg::gui::ProjectData& project,
                        tg::gui::ProjectSettings& settings, tg::gui::ReadNotes* notes = nullptr);

  tg::gui::UiService& m_ui;
  ProjectSession& m_session;
  tg::docview::ViewRegistry& m_views;
  const AppSettings& m_settings;
  ShellWindow* m_window = nullptr;
};

}  // namespace tg::shell
