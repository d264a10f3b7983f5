/*
 * Accepts the document only when its project exists and contains the named case.
 */
#include "gui/talvengale/views/topo/CDataListDoc.h"

#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::views {

bool CDataListDoc::OnNewDocument() {
  return m_project && tg::gui::FindCase(*m_project, m_caseName.toStdString()) != nullptr;
}

}  // namespace tg::views
