/*
 * Shows one site of a document that another view may page. OnRecompute takes the case-wide site
 * index, copies the site's maxima out of the document's current page and sets axes and title;
 * DrawPage and ExportText then work from that copy. The recurrence row is instead read from the
 * document at each draw, by the same case-wide index.
 */
#include "gui/talvengale/views/CFreqWSView_Graph.h"

#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/views/CFreqWSDoc.h"
#include "gui/talvengale/views/CFreqWSView.h"

namespace tg::views {

CFreqWSView_Graph::CFreqWSView_Graph(CFreqWSDoc* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent) {}

CFreqWSDoc* CFreqWSView_Graph::doc() const { return qobject_cast<CFreqWSDoc*>(document()); }

tg::gui::ViewImage CFreqWSView_Graph::ExportImage() const {
  return FrequencyExportImage(services().projectSettings ? services().projectSettings() : nullptr);
}

bool CFreqWSView_Graph::IsCommandEnabled(int id) const {
  // The page commands do nothing here; the toolbar that carries them is hidden.
  if (id == ID_PREV_PAGE || id == ID_NEXT_PAGE) return true;
  return CResultView::IsCommandEnabled(id);
}

bool CFreqWSView_Graph::OnCommand(int id) {
  // The base switch has no case for these ids and would return false, so they are taken here as
  // handled.
  if (id == ID_PREV_PAGE || id == ID_NEXT_PAGE) return true;
  return CResultView::OnCommand(id);
}

void CFreqWSView_Graph::OnRecompute(int l) {
  m_Axes = GumbelAxes();
  m_Labels = {"", kGumbelXLabel, kGumbelYLabel};
  const CFreqWSDoc* d = doc();
  if (!d) return;
  const FreqWsData& data = d->data();
  m_nSiteIndex = l;
  m_nPageIndex = l - data.FirstSite > 0 ? l - data.FirstSite : 0;
  m_Axes.current = m_Axes.defaults;
  // An index outside the site list leaves the title empty.
  if (l >= 0 && l < static_cast<int>(data.Case.Sites.size()))
    m_Labels[0] = data.Case.Sites[static_cast<std::size_t>(l)].SiteName;
  // The site's own maxima, when the document's page holds that site.
  m_siteMaxima.reset();
  // With FirstSite 9, site 11 is result 2 of the page, while site 4 gives -5 and leaves the copy
  // empty; so a site must be shown while its page is loaded.
  const int onPage = l - data.FirstSite;
  if (onPage >= 0 && onPage < static_cast<int>(data.PageResults.size()))
    m_siteMaxima = data.PageResults[static_cast<std::size_t>(onPage)];
  GumbelSeries series;
  series.maxima = m_siteMaxima ? &*m_siteMaxima : nullptr;
  if (l >= 0 && l < static_cast<int>(data.Recurrence.settings.rows.size()))
    series.recurrence = &data.Recurrence.settings.rows[static_cast<std::size_t>(l)];
  m_Axes = GumbelAxesFor(series);
}

void CFreqWSView_Graph::DrawPage(zeth::Dc& dc) {
  const zeth::RECT D = m_rcDraw;
  if (D.right <= D.left || D.bottom <= D.top) return;
  m_CellRects = ReduceToPageAspect(D);
  m_PlotRects = PlotRectOf(m_CellRects);
  const tg::gui::GraphSettings& style =
      FrequencyChartStyle(services().projectSettings ? services().projectSettings() : nullptr);
  // The title's face is left to the font mapper.
  m_LegendRects = DrawGumbelAxes(this, dc, m_rcDraw, m_CellRects, m_PlotRects, m_Axes.current,
                                 m_Labels[0], "", style, LegendSample::FromMarker);
  // Before the first OnRecompute m_nPageIndex is -1, so the page has axes but no series.
  const CFreqWSDoc* d = doc();
  if (!d || m_nPageIndex < 0) return;
  const FreqWsData& data = d->data();
  GumbelSeries series;
  series.maxima = m_siteMaxima ? &*m_siteMaxima : nullptr;
  // The index is checked again because the rows are the document's, not a copy.
  if (m_nSiteIndex >= 0 && m_nSiteIndex < static_cast<int>(data.Recurrence.settings.rows.size()))
    series.recurrence = &data.Recurrence.settings.rows[static_cast<std::size_t>(m_nSiteIndex)];
  series.recurrenceY = data.Recurrence.settings.Y;
  series.returnPeriods = &data.ReturnPeriods;
  DrawGumbelSeries(this, dc, m_rcDraw, m_PlotRects, m_Axes.current, series, m_LegendRects, style);
}

std::string CFreqWSView_Graph::ExportText() const {
  std::vector<const tg::gui::YmaxResult*> sites;
  // Without a copy the list is empty, and the text is built from no sites.
  if (m_siteMaxima) sites.push_back(&*m_siteMaxima);
  return BuildGumbelExportText(sites);
}

}  // namespace tg::views
