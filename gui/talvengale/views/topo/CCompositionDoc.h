// The document of the composition page (view kind 7): a copy of the case
// OpenCaseView names and, per design site, its annual-maximum result from
// the case's Result_Part3/ folder, loaded once.
#pragma once

#include <QString>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::gui {
class UiService;
struct ProjectData;
}  // namespace tg::gui

namespace tg::views {

inline constexpr int kCompositionKind = 7;

class CCompositionDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  CCompositionDoc(tg::gui::ProjectData* project, QString caseName,
                  tg::gui::UiService* ui = nullptr);

  // Loads the records with the wait cursor; false without a project or when
  // the project has no such case.
  bool OnNewDocument() override;

  const CompositionData& data() const { return m_data; }

 private:
  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  tg::gui::UiService* m_ui = nullptr;
  CompositionData m_data;
};

}  // namespace tg::views
