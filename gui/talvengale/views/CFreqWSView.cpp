/*
 * Loads one page of sites and draws them as a grid of plots. A page change goes through recompute,
 * which reaches LoadPage by way of OnRecompute, repaints and has the toolbar refreshed; LoadPage
 * sets m_Axes and m_Labels, and DrawPage then works out the rectangles and draws. OpenSiteAt reads
 * the rectangles the last draw left. Printing loads pages into the same document, so the page on
 * view is noted first and loaded again afterwards.
 */
#include "gui/talvengale/views/CFreqWSView.h"

#include <QMouseEvent>

#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/views/CDlgList.h"
#include "gui/talvengale/views/CFreqWSDoc.h"

namespace tg::views {

CFreqWSView::CFreqWSView(CFreqWSDoc* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent) {
  m_Axes.fill(PanelAxes());
}

CFreqWSView::~CFreqWSView() {
  // The pointer is null if the dialog was already destroyed; otherwise the list goes while this
  // view is still whole, ahead of the child cleanup in QWidget's destructor.
  if (m_pListDialog) delete m_pListDialog.data();
}

CDlgList* CFreqWSView::listDialog() const { return m_pListDialog.data(); }

CFreqWSDoc* CFreqWSView::doc() const { return qobject_cast<CFreqWSDoc*>(document()); }

const tg::gui::GraphSettings& CFreqWSView::ChartStyle() const {
  return FrequencyChartStyle(services().projectSettings ? services().projectSettings() : nullptr);
}

tg::gui::ViewImage CFreqWSView::ExportImage() const {
  return FrequencyExportImage(services().projectSettings ? services().projectSettings() : nullptr);
}

bool CFreqWSView::IsCommandEnabled(int id) const {
  const CFreqWSDoc* d = doc();
  switch (id) {
    // On page 1 of 3 only Next is enabled; with a single page neither is.
    case ID_PREV_PAGE:
      return d && d->data().Page > 1;
    case ID_NEXT_PAGE:
      return d && d->data().Page < d->data().PageCount;
    case ID_PARAMETERS:
      return d != nullptr;
    default:
      return CResultView::IsCommandEnabled(id);
  }
}

bool CFreqWSView::OnCommand(int id) {
  switch (id) {
    case ID_PREV_PAGE:
      OnPrevPage();
      return true;
    case ID_NEXT_PAGE:
      OnNextPage();
      return true;
    case ID_PARAMETERS:
      OnParameters();
      return true;
    default:
      return CResultView::OnCommand(id);
  }
}

void CFreqWSView::LoadPage(int page) {
  const PanelAxes gumbel = GumbelAxes();
  // All nine panels are reset, so a short page keeps no titles or axes from a fuller one.
  for (int i = 0; i < 9; ++i) {
    m_Axes[i] = gumbel;
    m_Labels[i] = {"", kGumbelXLabel, kGumbelYLabel};
  }
  CFreqWSDoc* d = doc();
  if (!d) return;
  d->LoadSitePage(page == 0 ? 1 : page);
  const FreqWsData& data = d->data();
  if (data.PageSites > 0 && data.FirstSite >= 0) {
    for (int i = 0; i < data.PageSites && i < 9; ++i) {
      GumbelSeries series;
      if (i < static_cast<int>(data.PageResults.size())) series.maxima = &data.PageResults[i];
      // PageResults counts from the page's first site, while the recurrence rows and Case.Sites
      // count over the whole case: with FirstSite 18, panel 1 uses result 1 but row 19.
      const std::size_t row = static_cast<std::size_t>(data.FirstSite + i);
      if (row < data.Recurrence.settings.rows.size())
        series.recurrence = &data.Recurrence.settings.rows[row];
      m_Axes[i] = GumbelAxesFor(series);
      const std::size_t s = static_cast<std::size_t>(data.FirstSite + i);
      if (s < data.Case.Sites.size()) m_Labels[i][0] = data.Case.Sites[s].SiteName;
    }
  }
}

void CFreqWSView::OnRecompute(int l) { LoadPage(l); }

void CFreqWSView::OnPrevPage() {
  // OnCommand does not check the enabled state for the page commands, so the bounds are checked
  // here.
  if (const CFreqWSDoc* d = doc(); d && d->data().Page > 1) recompute(1, d->data().Page - 1);
}

void CFreqWSView::OnNextPage() {
  if (const CFreqWSDoc* d = doc(); d && d->data().Page < d->data().PageCount)
    recompute(1, d->data().Page + 1);
}

void CFreqWSView::OnParameters() {
  CFreqWSDoc* d = doc();
  if (!d) return;
  if (m_pListDialog) delete m_pListDialog.data();
  auto* dialog = new CDlgList(d->data().Recurrence, services(), this);
  dialog->setWindowTitle(tr("Parameters (Case : %1)").arg(d->caseName()));
  m_pListDialog = dialog;
  dialog->show();
}

void CFreqWSView::DrawPage(zeth::Dc& dc) {
  const CFreqWSDoc* d = doc();
  if (!d) return;
  const zeth::RECT D = m_rcDraw;
  if (D.right <= D.left || D.bottom <= D.top) return;
  const FreqWsData& data = d->data();
  m_nGraphs = std::min(data.PageSites, 9);
  // Integer thirds: a 1000-pixel width gives cells of 333 and leaves one column over at the right.
  const int w3 = (D.right - D.left) / 3, h3 = (D.bottom - D.top) / 3;
  m_CellRects.fill({});
  m_PlotRects.fill({});
  // Cells are chained from their neighbours: on a 1000 by 600 page at the origin, cell 3 is (0,
  // 200, 333, 400) and cell 4 is (333, 200, 666, 400).
  for (int i = 0; i < m_nGraphs; ++i) {
    zeth::RECT cell;
    if (i == 0) {
      cell = {D.left, D.top, D.left + w3, D.top + h3};
    } else if (i % 3 == 0) {
      const zeth::RECT& above = m_CellRects[i - 3];
      cell = {D.left, above.bottom, D.left + w3, above.bottom + h3};
    } else {
      const zeth::RECT& left = m_CellRects[i - 1];
      cell = {left.right, left.top, left.right + w3, left.bottom};
    }
    m_CellRects[i] = cell;
  }
  const tg::gui::GraphSettings& style = ChartStyle();
  // The shrinking waits until the cells are all placed, since a reduced cell would shift the
  // neighbours built from its edges.
  for (int i = 0; i < m_nGraphs; ++i) {
    m_CellRects[i] = ReduceToPageAspect(m_CellRects[i]);
    m_PlotRects[i] = PlotRectOf(m_CellRects[i]);
  }
  for (int i = 0; i < m_nGraphs; ++i) {
    m_LegendRects[i] =
        DrawGumbelAxes(this, dc, m_rcDraw, m_CellRects[i], m_PlotRects[i], m_Axes[i].current,
                       m_Labels[i][0], kGumbelFace, style, LegendSample::FromText);
    GumbelSeries series;
    if (i < static_cast<int>(data.PageResults.size())) series.maxima = &data.PageResults[i];
    const std::size_t row = static_cast<std::size_t>(data.FirstSite + i);
    if (row < data.Recurrence.settings.rows.size())
      series.recurrence = &data.Recurrence.settings.rows[row];
    series.recurrenceY = data.Recurrence.settings.Y;
    series.returnPeriods = &data.ReturnPeriods;
    DrawGumbelSeries(this, dc, m_rcDraw, m_PlotRects[i], m_Axes[i].current, series,
                     m_LegendRects[i], style);
  }
}

int CFreqWSView::PrintPageCount() const { return doc() ? doc()->data().PageCount : 1; }

void CFreqWSView::OnBeginPrinting() { m_nPageBeforePrint = doc() ? doc()->data().Page : 1; }

// LoadPage rather than recompute, so the window is not repainted for each printed page.
void CFreqWSView::OnPrintPage(int page) { LoadPage(page); }

void CFreqWSView::OnEndPrinting() { recompute(1, m_nPageBeforePrint); }

std::string CFreqWSView::ExportText() const {
  std::vector<const tg::gui::YmaxResult*> sites;
  if (const CFreqWSDoc* d = doc())
    for (const auto& r : d->data().PageResults) sites.push_back(&r);
  return BuildGumbelExportText(sites);
}

bool CFreqWSView::OpenSiteAt(const QPoint& point) {
  int c = -1;
  for (int i = 0; i < m_nGraphs; ++i) {
    const zeth::RECT& r = m_CellRects[i];
    // Right and bottom edges are excluded, so a point on an edge two cells share belongs to one
    // cell.
    if (point.x() >= r.left && point.x() < r.right && point.y() >= r.top && point.y() < r.bottom) {
      c = i;
      break;
    }
  }
  CFreqWSDoc* d = doc();
  if (c < 0 || !d || !services().registry) return false;
  tg::docview::ResultView* view =
      services().registry->OpenCaseView(kFreqWsGraphKind, d->caseName(), d);
  // The single-site view takes a case-wide site index where this one takes a page number:
  // FirstSite 9 and cell 2 open site index 11.
  if (view) view->recompute(1, d->data().FirstSite + c);
  return true;
}

void CFreqWSView::mouseDoubleClickEvent(QMouseEvent* event) {
  OpenSiteAt(event->position().toPoint());
  CResultView::mouseDoubleClickEvent(event);
}

}  // namespace tg::views
