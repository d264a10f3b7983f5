/*
 * Holds the current project, its settings and its project document. The project sits in a vector
 * of at most one element with an index beside it, -1 for none. SetCurrentProject closes the old
 * project, stores the new one and has the registry make its document; both it and the close
 * announce themselves with projectChanged.
 */
#include "gui/talvengale/shell/ProjectSession.h"

#include <fmt/format.h>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::shell {

ProjectSession::ProjectSession(tg::docview::ViewRegistry& views, tg::gui::UiService& ui,
                               QObject* parent)
    : QObject(parent), m_views(views), m_ui(ui) {}

// The pointer leads into m_projects and dangles after the next SetCurrentProject or
// CloseCurrentProject.
tg::gui::ProjectData* ProjectSession::GetCurrentProject() {
  if (m_currentProject < 0 || m_currentProject >= static_cast<int>(m_projects.size()))
    return nullptr;
  return &m_projects[static_cast<std::size_t>(m_currentProject)];
}

const tg::gui::ProjectData* ProjectSession::GetCurrentProject() const {
  return const_cast<ProjectSession*>(this)->GetCurrentProject();
}

// Emits projectChanged twice: once from the close, with no project, and once with the new one in
// place.
void ProjectSession::SetCurrentProject(tg::gui::ProjectData project) {
  CloseCurrentProject();
  m_projects.assign(1, std::move(project));
  m_currentProject = 0;
  m_projectDocument = m_views.CreateDocument(tg::docview::kProjectDocumentKind, QString());
  if (m_projectDocument) {
    const tg::gui::ProjectData* p = GetCurrentProject();
    m_projectDocument->SetTitle(QString::fromStdString(p->Folder + p->FileName));
  }
  Q_EMIT projectChanged();
}

void ProjectSession::CloseCurrentProject() {
  // The document closes while GetCurrentProject still returns its project.
  if (m_projectDocument) m_views.CloseDocument(m_projectDocument);
  m_projectDocument = nullptr;
  m_projects.clear();
  m_currentProject = -1;
  Q_EMIT projectChanged();
}

void ProjectSession::ReloadProjectSettings() {
  const tg::gui::ProjectData* project = GetCurrentProject();
  if (project == nullptr) return;
  std::optional<tg::Error> error;
  if (tg::gui::ReadProjectSettings(project->Folder + tg::gui::kProjectSettingsFileName,
                                   m_projectSettings, &error) == 0 &&
      error)
    m_ui.ShowMessage(fmt::format("{}\nThe settings read with the project are kept.", error->what()),
                     tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
}

}  // namespace tg::shell
