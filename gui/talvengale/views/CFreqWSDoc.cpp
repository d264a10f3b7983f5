/*
 * Fills the Gumbel views' shared data in two steps: OnNewDocument reads the case, then
 * LoadSitePage loads pages into the same m_data. A refused file is reported through m_ui.
 */
#include "gui/talvengale/views/CFreqWSDoc.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/views/core/refused_file.h"

namespace tg::views {

CFreqWSDoc::CFreqWSDoc(int kind, tg::gui::ProjectData* project, QString caseName,
                       tg::gui::UiService* ui)
    : ResultDocument(kind), m_project(project), m_caseName(std::move(caseName)), m_ui(ui) {}

bool CFreqWSDoc::OnNewDocument() {
  if (!m_project) return false;
  std::optional<tg::Error> error;
  // A failure with no error set returns false without a message.
  if (LoadFreqWsCase(m_data, *m_project, m_caseName.trimmed().toStdString(), &error)) return true;
  if (error) ShowRefusedFile(m_ui, error);
  return false;
}

bool CFreqWSDoc::LoadSitePage(int page) {
  // An optional, so that the wait cursor can end before the refusal message appears.
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  std::optional<tg::Error> error;
  if (!tg::views::LoadSitePage(m_data, page, &error)) {
    // The page shows the other sites; the refused ones stay empty.
    wait.reset();
    ShowRefusedFile(m_ui, error);
  }
  return true;
}

}  // namespace tg::views
