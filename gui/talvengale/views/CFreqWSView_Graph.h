// The single-site Gumbel page (view kind 9): one design site's plot on a
// whole page, opened from the page of plots on the same document. It keeps
// its own copy of its site's annual maxima, so paging the plots elsewhere
// does not change what it shows.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/GumbelChart.h"

namespace tg::views {

class CFreqWSDoc;

class CFreqWSView_Graph : public CResultView {
  Q_OBJECT

 public:
  CFreqWSView_Graph(CFreqWSDoc* document, ViewServices services, QWidget* parent = nullptr);

  bool IsCommandEnabled(int id) const override;
  bool OnCommand(int id) override;
  CFreqWSDoc* doc() const;

  PanelAxes m_Axes;
  std::array<std::string, 3> m_Labels;  // title, x label, y label
  zeth::RECT m_PlotRects{};
  zeth::RECT m_CellRects{};
  zeth::RECT m_LegendRects{};
  int m_nPageIndex = -1;  // the site's place on the document's page when it was shown
  int m_nSiteIndex = -1;  // the site's index in the case's design-site list

 protected:
  void DrawPage(zeth::Dc& dc) override;
  void OnRecompute(int l) override;
  bool HasExportCsv() const override { return doc() != nullptr; }
  std::string ExportText() const override;
  tg::gui::ViewImage ExportImage() const override;

 private:
  std::optional<tg::gui::YmaxResult> m_siteMaxima;  // taken when the site was shown
};

}  // namespace tg::views
