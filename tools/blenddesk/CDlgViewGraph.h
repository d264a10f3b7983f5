// CDlgViewGraph: the Gumbel graph dialog of both composition tools, one plot
// of the wind speed U against the reduced variate y = -ln(-ln F), fitted to
// an A4-landscape page at the top-left of its picture area (1016), with a
// toolbar of check buttons that show each origin's curve.
//   BlendDesk3  one site enlarged from the graph list: its curves (TC, EC,
//               combined; 32773-32775), its annual maxima as markers and the
//               dotted guide to its design point with a cyan cross. Modeless.
//   BlendDesk1  the phase-2 result of the observed series: TC and EC curves
//               (32773, 32774), one guide per curve to its 50-year point, and
//               List (32771), the annual-maximum list. Modal.
// Ctrl+C copies the page as an image and as SVG.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/GumbelGraph.h"
#include "tools/blenddesk/core/blenddesk1_control_files.h"
#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/blenddesk/core/gumbel_graph_plan.h"

class QAction;
class QToolBar;
class QWidget;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

// The axis labels of the Gumbel graphs.
inline constexpr const char* kGumbelXLabel = "-ln(-ln(F))";
inline constexpr const char* kGumbelYLabel = "Ｕ(m/s)";

class CDlgList;

class CDlgViewGraph : public QDialog {
  Q_OBJECT

 public:
  // `styles` are the tool's graph styles; messages and the wait cursor go
  // through `ui` (without one, a QtUiService of its own).
  CDlgViewGraph(GumbelTool tool, std::vector<GraphStyle> styles, gui::UiService* ui = nullptr,
                QWidget* parent = nullptr);
  ~CDlgViewGraph() override;

  // --- Inputs, set before OnInitDialog ---
  // BlendDesk3: the site (its Uncertainty as the graph list filled it), its
  // annual maxima, the result kind (kMethodMcs, kMethodMcp), and the series
  // filter and consideration flag, kept for the opener.
  blenddesk::CompositionSiteEntry m_Site;
  blenddesk::YmaxData m_Ymax;
  int m_ResultKind = blenddesk::kMethodMcs;
  int m_SeriesFilter = 3;
  bool m_IsConsideration = false;
  // BlendDesk1: the phase-2 settings; the results lie in their output folder.
  blenddesk::Razez2Settings m_Razez2;
  // Folder in which a BlendDesk3 list exports; BlendDesk1 uses the results folder.
  std::string m_ExportFolder;

  // Builds the toolbar's state and loads the data (OnLoadData(1, 0)).
  void OnInitDialog();
  // 1 loads the files (0, or -1 when the curve file cannot be read); 0 and
  // 3 to 6 mark the graph for redrawing (BlendDesk3 also repaints); other
  // values do nothing.
  int OnLoadData(int wParam, int lParam);
  // Reads the check buttons into the toggles and redraws.
  void OnToggleSeries();
  // BlendDesk1: opens a new annual-maximum list in place of an earlier one.
  void OnList();
  // The page as an image (800 pixels wide) and as SVG on the clipboard.
  void CopyToClipboard();

  // What the graph shows, for tests and the copy.
  const GumbelCell& Cell() const { return m_Cell; }
  const std::vector<blenddesk::ResultRow>& CurveRows() const { return m_Rows; }
  const blenddesk::CompositionRun& GuideRun() const { return m_GuideRun; }
  const std::array<bool, 3>& Toggles() const { return m_Toggles; }
  CDlgList* ListWindow() const { return m_List.get(); }
  QWidget* PictureArea() const;
  // Draws the page (background, frame, data) into `dc` over `drawing`.
  void DrawGraphPage(zeth::Dc* dc, const zeth::RECT& drawing);
  // The content drawn with the current toggles.
  GumbelContent Content() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Picture;
  void BuildControls();
  void LayoutGraphControls();
  void Repaint();
  int LoadBlendDesk3();
  int LoadBlendDesk1();

  GumbelTool m_Tool;
  std::vector<GraphStyle> m_Styles;
  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;

  std::vector<blenddesk::ResultRow> m_Rows;
  blenddesk::CompositionRun m_GuideRun;  // BlendDesk1's guide points
  std::vector<blenddesk::ReturnPeriodMark> m_Scale;
  blenddesk::AxisRanges m_DefaultRanges;
  GumbelCell m_Cell;
  std::array<bool, 3> m_Toggles{true, true, true};
  GraphBitmapCache m_Cache;
  std::unique_ptr<CDlgList> m_List;

  QToolBar* m_toolbar = nullptr;   // 193
  std::vector<QAction*> m_checks;  // 32773, 32774 (, 32775)
  Picture* m_picture = nullptr;    // 1016
};

}  // namespace tg::tools
