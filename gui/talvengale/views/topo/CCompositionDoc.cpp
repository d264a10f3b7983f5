/*
 * Loads one case's composition records into the document, under a wait cursor when there is a UI
 * service, and shows the refusal when a file was refused.
 */
#include "gui/talvengale/views/topo/CCompositionDoc.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/views/core/refused_file.h"

namespace tg::views {

CCompositionDoc::CCompositionDoc(tg::gui::ProjectData* project, QString caseName,
                                 tg::gui::UiService* ui)
    : ResultDocument(kCompositionKind),
      m_project(project),
      m_caseName(std::move(caseName)),
      m_ui(ui) {}

bool CCompositionDoc::OnNewDocument() {
  if (!m_project) return false;
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  std::optional<tg::Error> error;
  if (LoadCompositionData(*m_project, m_caseName.toStdString(), m_data, &error)) return true;
  if (error) {
    // The wait cursor ends before the message, so that it does not stay up while the message is
    // shown.
    wait.reset();
    ShowRefusedFile(m_ui, error);
  }
  return false;
}

}  // namespace tg::views
