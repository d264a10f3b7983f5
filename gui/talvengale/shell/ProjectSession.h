// The open project of TalvenGale and what goes with it while it is open: the
// project list (at most one project is open), its project document, its
// settings (ProjectSettings.tgenv) and the running flag of a calculation.
// The parts of the program share one session; it announces each change of
// the open project so that the main window can show the menu that fits.
#pragma once

#include <QObject>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"

namespace tg::gui {
class UiService;
}

namespace tg::docview {
class ResultDocument;
class ViewRegistry;
}  // namespace tg::docview

namespace tg::shell {

class ProjectSession : public QObject {
  Q_OBJECT

 public:
  // The project document is made and closed in `views`; `ui` shows what a
  // settings file that cannot be read again says.
  ProjectSession(tg::docview::ViewRegistry& views, tg::gui::UiService& ui,
                 QObject* parent = nullptr);

  // The open project, or null.
  tg::gui::ProjectData* GetCurrentProject();
  const tg::gui::ProjectData* GetCurrentProject() const;
  // The project list (at most one project is open).
  std::vector<tg::gui::ProjectData>& projects() { return m_projects; }
  // Makes `project` the one open project, with its project document.
  void SetCurrentProject(tg::gui::ProjectData project);
  // Closes the open project and its project document.
  void CloseCurrentProject();
  // The open project's document (kind 0), or null.
  tg::docview::ResultDocument* projectDocument() const { return m_projectDocument; }

  tg::gui::ProjectSettings& projectSettings() { return m_projectSettings; }
  const tg::gui::ProjectSettings& projectSettings() const { return m_projectSettings; }
  // Reads the current project's settings file again (another program may
  // have changed it). A damaged file is shown with its coded error and the
  // settings in memory are kept.
  void ReloadProjectSettings();

  // True while a calculation runs.
  bool isRunning() const { return m_running; }
  void SetRunning(bool running) { m_running = running; }

 Q_SIGNALS:
  // A project was made the open one, or the open project was closed.
  void projectChanged();

 private:
  tg::docview::ViewRegistry& m_views;
  tg::gui::UiService& m_ui;
  std::vector<tg::gui::ProjectData> m_projects;
  int m_currentProject = -1;
  tg::docview::ResultDocument* m_projectDocument = nullptr;
  tg::gui::ProjectSettings m_projectSettings;
  bool m_running = false;
};

}  // namespace tg::shell
