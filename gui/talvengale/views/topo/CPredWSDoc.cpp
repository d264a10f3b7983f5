/*
 * Loads the multiplier table of one case into the document, under a wait cursor when there is a UI
 * service. A failed load returns false, and shows a message only if it came with an error.
 */
#include "gui/talvengale/views/topo/CPredWSDoc.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/views/core/refused_file.h"

namespace tg::views {

CPredWSDoc::CPredWSDoc(tg::gui::ProjectData* project, QString caseName, tg::gui::UiService* ui)
    : ResultDocument(kPredWsKind), m_project(project), m_caseName(std::move(caseName)), m_ui(ui) {}

bool CPredWSDoc::OnNewDocument() {
  if (!m_project) return false;
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  std::optional<tg::Error> error;
  if (LoadMultiplierTable(*m_project, m_caseName.toStdString(), m_table, &error)) return true;
  if (error) {
    // Ends the wait cursor before the message is shown.
    wait.reset();
    ShowRefusedFile(m_ui, error);
  }
  return false;
}

}  // namespace tg::views
