// The page of Gumbel plots (view kind 8): up to nine design sites of a case
// in a 3 × 3 grid, paged through with the frame's toolbar; a double-click on
// a plot opens that site alone (kind 9); the parameter list lists the
// recurrence wind speeds behind the markers.
#pragma once

#include <QPointer>
#include <array>
#include <string>

#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/GumbelChart.h"

namespace tg::views {

class CDlgList;
class CFreqWSDoc;

inline constexpr int kFreqWsPageKind = 8;
inline constexpr int kFreqWsGraphKind = 9;

class CFreqWSView : public CResultView {
  Q_OBJECT

 public:
  CFreqWSView(CFreqWSDoc* document, ViewServices services, QWidget* parent = nullptr);
  ~CFreqWSView() override;

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

  void OnPrevPage();
  void OnNextPage();
  // Opens a fresh parameter list, replacing an open one.
  void OnParameters();
  // The site plot under `point` (widget pixels) opens alone; false when the
  // point lies on no plot.
  bool OpenSiteAt(const QPoint& point);

  CFreqWSDoc* doc() const;
  CDlgList* listDialog() const;

  int m_nGraphs = 0;
  std::array<PanelAxes, 9> m_Axes;
  std::array<std::array<std::string, 3>, 9> m_Labels;  // title, x label, y label
  std::array<zeth::RECT, 9> m_PlotRects{};
  std::array<zeth::RECT, 9> m_CellRects{};
  std::array<zeth::RECT, 9> m_LegendRects{};
  int m_nPageBeforePrint = 1;

 protected:
  void DrawPage(zeth::Dc& dc) override;
  void OnRecompute(int l) override;
  int PrintPageCount() const override;
  void OnBeginPrinting() override;
  void OnPrintPage(int page) override;
  void OnEndPrinting() override;
  bool HasExportCsv() const override { return doc() != nullptr; }
  std::string ExportText() const override;
  tg::gui::ViewImage ExportImage() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Loads page `page` (0: page 1) and sets the plots' axes and titles.
  void LoadPage(int page);
  const tg::gui::GraphSettings& ChartStyle() const;

  QPointer<CDlgList> m_pListDialog;
};

}  // namespace tg::views
