// The document of the Gumbel views (kinds 8 and 9): one case's recurrence
// result, return periods and, one page at a time, the annual maxima of up
// to nine design sites.
#pragma once

#include <QString>
#include <string>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/views/core/freq_ws_data.h"

namespace tg::gui {
class UiService;
struct ProjectData;
}  // namespace tg::gui

namespace tg::views {

class CFreqWSDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  // The document of the case `caseName` of `project` (null: no project).
  CFreqWSDoc(int kind, tg::gui::ProjectData* project, QString caseName,
             tg::gui::UiService* ui = nullptr);

  // Reads the case-wide files; false without a project or when the project
  // has no such case.
  bool OnNewDocument() override;
  // Loads a page of sites (a page below 1 loads page 1), with the wait cursor.
  bool LoadSitePage(int page);

  const FreqWsData& data() const { return m_data; }
  const QString& caseName() const { return m_caseName; }

 private:
  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  tg::gui::UiService* m_ui = nullptr;
  FreqWsData m_data;
};

}  // namespace tg::views
