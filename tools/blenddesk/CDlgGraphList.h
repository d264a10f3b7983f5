// CDlgGraphList: BlendDesk3's results as pages of small Gumbel plots, one per
// site, nine to a page. The dialog holds the sites and the page; its child
// CGraphListFrame holds the toolbar (previous page 32912, next page 32913,
// the series filter 32771 and List 32772) and the view CGraphListView that
// draws the page. Opening reads the run's per-site result table into the
// sites' uncertainty records, matched by position.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/blenddesk/core/gumbel_graph_plan.h"
#include "tools/common/graph_style.h"

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CGraphListFrame;

// One graph of the page: its site, the site's annual maxima and curve rows.
struct GraphPageEntry {
  int Site = -1;  // index into the dialog's sites
  blenddesk::YmaxData Ymax;
  std::vector<blenddesk::ResultRow> Rows;
};

class CDlgGraphList : public QDialog {
  Q_OBJECT

 public:
  // `styles` are BlendDesk3's graph styles; messages and the wait cursor go
  // through `ui` (without one, a QtUiService of its own).
  CDlgGraphList(std::vector<GraphStyle> styles, gui::UiService* ui = nullptr,
                QWidget* parent = nullptr);
  ~CDlgGraphList() override;

  // --- Set by the opener before OnInitDialog ---
  std::vector<blenddesk::CompositionSiteEntry> m_Sites;
  std::string m_ResultFolder;  // ends in '/'
  int m_ResultKind = blenddesk::kMethodMcs;
  bool m_IsConsideration = false;  // the run considered the uncertainty
  std::string m_ExportFolder;      // where the List exports; empty: the dialog's default

  // --- State ---
  std::vector<blenddesk::ReturnPeriodMark> m_Scale;
  int m_PageCount = 1;
  int m_CurrentPage = 0;   // 1-based; 0 before the first page
  int m_SeriesFilter = 3;  // 0 TC, 1 EC, 2 combined, 3 all
  std::vector<GraphPageEntry> m_PageEntries;

  // Builds the frame, reads the result table and loads page 1.
  void OnInitDialog();
  // Loads page `page` (the same page again reloads nothing); returns 1.
  int LoadGraphPage(int page);
  // The result table's name: TSB_RodizAze_XXXX_result.dat with the
  // uncertainty, else NonConsideration_XXXX.dat (XXXX MCS or MCP).
  std::string ResultTablePath() const;

  const std::vector<GraphStyle>& Styles() const { return m_Styles; }
  gui::UiService& Ui() { return *m_ui; }
  CGraphListFrame* Frame() const { return m_frame; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReadResultTable();

  std::vector<GraphStyle> m_Styles;
  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;
  CGraphListFrame* m_frame = nullptr;  // a child window
};

}  // namespace tg::tools
