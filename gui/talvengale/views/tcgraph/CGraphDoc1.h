// The document of the tropical-cyclone parameter graphs: the graph page of
// view kind 3, 4 or 5 that creates it and every single-panel page (kinds
// 11-13) opened from that page. It copies the case and loads the case's
// graph data once, at creation.
#pragma once

#include <QString>
#include <vector>

#include "gui/foundation/core/drawdata/tc_graph_data.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/docview/ResultDocument.h"

namespace tg::gui {
class UiService;
struct ProjectData;
}  // namespace tg::gui

namespace tg::views {

class CGraphDoc1 : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  // The document of view kind `kind` for the case `caseName` of `project`
  // (null: no project).
  CGraphDoc1(int kind, tg::gui::ProjectData* project, QString caseName,
             tg::gui::UiService* ui = nullptr);

  // Copies the named case and loads its graph data for the page mode of the
  // kind; false without a project or when the project has no such case.
  bool OnNewDocument() override;

  // The x and y values of one probability panel (series 0 measured, 1 model
  // function, 2 simulated); see the layout core's GetChartSeries.
  bool GetChartSeries(int panelKind, int series, std::vector<double>& x, std::vector<double>& y,
                      double& gap) const;

  const QString& caseName() const { return m_caseName; }
  const tg::gui::TcGraphData& data() const { return m_data; }

  int m_nPageMode = 0;       // 0, 1, 2 for view kinds 3, 4, 5
  int m_nSelectedPanel = 0;  // chart kind last double-clicked on the page
  tg::gui::CaseData m_Case;

 private:
  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  tg::gui::UiService* m_ui = nullptr;
  tg::gui::TcGraphData m_data;
};

}  // namespace tg::views
