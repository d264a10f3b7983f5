// The document of the topographic-multiplier table (view kind 6): a copy of
// the case OpenCaseView names and the sites of its DrawData_PredWS.dat,
// loaded once.
#pragma once

#include <QString>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::gui {
class UiService;
struct ProjectData;
}  // namespace tg::gui

namespace tg::views {

inline constexpr int kPredWsKind = 6;

class CPredWSDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  // The document of case `caseName` of `project` (null: no project).
  CPredWSDoc(tg::gui::ProjectData* project, QString caseName, tg::gui::UiService* ui = nullptr);

  // Loads the case and its sites with the wait cursor; false without a
  // project or when the project has no such case. A missing drawing-data
  // file leaves the list empty.
  bool OnNewDocument() override;

  const MultiplierTable& table() const { return m_table; }

 private:
  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  tg::gui::UiService* m_ui = nullptr;
  MultiplierTable m_table;
};

}  // namespace tg::views
