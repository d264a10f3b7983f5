#include "gui/talvengale/views/CFreqWSDoc.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::views {

CFreqWSDoc::CFreqWSDoc(int kind, tg::gui::ProjectData* project, QString caseName,
                       tg::gui::UiService* ui)
    : ResultDocument(kind), m_project(project), m_caseName(std::move(caseName)), m_ui(ui) {}

bool CFreqWSDoc::OnNewDocument() {
  if (!m_project) return false;
  return LoadFreqWsCase(m_data, *m_project, m_caseName.trimmed().toStdString());
}

bool CFreqWSDoc::LoadSitePage(int page) {
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  tg::views::LoadSitePage(m_data, page);
  return true;
}

}  // namespace tg::views
