/*
 * Lays out and paints one page of graphs and answers mouse and keyboard on it. OnLoadData has the
 * host load a page and sets the cells' titles; a paint then runs DrawPage through the bitmap
 * cache, which places the cells and hands each with its CellContent to the shared plot drawing.
 * The rectangles that the last DrawPage left in m_Cells are what OpenCellAt tests a click against.
 * Copying runs the same DrawPage at other sizes and overwrites them, so a repaint has to follow.
 */
#include "tools/blenddesk/CGraphListView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "tools/blenddesk/CDlgViewGraph.h"
#include "tools/blenddesk/GraphListHost.h"

namespace tg::tools {

namespace {

// The right and bottom edges are outside, so a point on the border of two touching cells belongs
// to one of them only.
bool Contains(const zeth::RECT& rc, const QPoint& p) {
  return p.x() >= rc.left && p.x() < rc.right && p.y() >= rc.top && p.y() < rc.bottom;
}

}  // namespace

CGraphListView::CGraphListView(GraphListHost* host, QWidget* parent)
    : QWidget(parent), m_host(host) {
  // Focus by click as well as by Tab is needed for Ctrl+C to reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the unique_ptr needs the complete CDlgViewGraph to delete it.
CGraphListView::~CGraphListView() = default;

int CGraphListView::OnLoadData(int wParam, int lParam) {
  if (!m_host) return -1;
  gui::WaitCursor wait(m_host->Ui());
  for (GumbelCell& cell : m_Cells) {
    cell.ranges = blenddesk::LoadedAxisRanges();
    cell.xLabel = kGumbelXLabel;
    cell.yLabel = kGumbelYLabel;
  }
  switch (wParam) {
    case 0:
      m_Cache.MarkForRedraw();
      update();
      break;
    case 1: {
      m_Cache.MarkForRedraw();
      // No cell counts as shown while the entries are being replaced.
      m_CellsShown = 0;
      m_host->LoadGraphPage(lParam != 0 ? lParam : 1);
      const auto& entries = m_host->m_PageEntries;
      for (std::size_t i = 0; i < m_Cells.size(); ++i)
        m_Cells[i].title = i < entries.size() ? m_host->m_Sites[entries[i].Site].Label : "";
      m_CellsShown = static_cast<int>(entries.size());
      update();
      break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
      m_Cache.MarkForRedraw();
      break;
    default:
      break;
  }
  return 0;
}

GumbelContent CGraphListView::CellContent(int i) const {
  const GraphPageEntry& entry = m_host->m_PageEntries[i];
  const blenddesk::CompositionSite& u = m_host->m_Sites[entry.Site].Uncertainty;
  const int filter = m_host->m_SeriesFilter;
  // The pointers set below lead into the host's entry, styles and scale, so the content is to be
  // used before the host loads another page.
  GumbelContent c;
  c.tool = GumbelTool::BlendDesk3;
  c.styles = &m_host->Styles();
  // Filter 1 gives the curves {false, true, false} and selects series 1; filter 3 gives all three
  // curves and selects 2, the combined wind.
  for (int k = 0; k < 3; ++k) c.curves[k] = filter == 3 || filter == k;
  c.selected = filter >= 0 && filter < 3 ? filter : 2;
  c.markerEntry = true;
  c.markerStyle = 1;
  c.sampleRadii = 2;
  c.rows = &entry.Rows;
  c.ymax = &entry.Ymax;
  c.guideY = u.Y;
  c.guideSpeeds = {u.component[0].u_result, u.component[1].u_result, u.U_C};
  c.scale = &m_host->m_Scale;
  return c;
}

void CGraphListView::DrawPage(zeth::Dc* dc, const zeth::RECT& drawing) {
  FillGraphBackground(dc, drawing);
  // Division truncates: a width of 1000 gives cells of 333 and leaves one pixel free at the right.
  const int w = (drawing.right - drawing.left) / 3;
  const int h = (drawing.bottom - drawing.top) / 3;
  const int shown = std::min(m_CellsShown, static_cast<int>(m_host->m_PageEntries.size()));
  std::array<zeth::RECT, 9> placed{};
  for (int i = 0; i < shown; ++i) {
    zeth::RECT& rc = placed[i];
    if (i == 0) {
      rc = {drawing.left, drawing.top, drawing.left + w, drawing.top + h};
    } else if (i % 3 != 0) {
      rc = {placed[i - 1].right, placed[i - 1].top, placed[i - 1].right + w, placed[i - 1].bottom};
    } else {
      rc = {drawing.left, placed[i - 3].bottom, drawing.left + w, placed[i - 3].bottom + h};
    }
  }
  for (int i = 0; i < shown; ++i) {
    const gui::Rect cell = gui::FitRectToAspect(
        gui::Rect{0, 0, 297, 210},
        gui::Rect{placed[i].left, placed[i].top, placed[i].right, placed[i].bottom});
    m_Cells[i].outer = {cell.left, cell.top, cell.right, cell.bottom};
    m_Cells[i].plot = GraphPlotRect(m_Cells[i].outer);
  }
  for (int i = 0; i < shown; ++i) {
    const GumbelContent content = CellContent(i);
    // The frame comes first because it sets the cell's legend, which the data drawing reads to
    // keep the guide out of it.
    DrawGraphFrame(this, dc, m_Cells[i], content);
    DrawGraphData(this, dc, m_Cells[i], content);
  }
}

void CGraphListView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // The whole page is drawn at every paint.
  m_Cache.MarkForRedraw();
  m_Cache.Paint(this, painter, rect(),
                [this](zeth::Dc* dc, const zeth::RECT& drawing) { DrawPage(dc, drawing); });
}

bool CGraphListView::OpenCellAt(const QPoint& point) {
  // Cells are kept in page coordinates, which start at the view's corner.
  const QPoint page = point - m_Cache.DrawingRect().topLeft();
  for (int i = 0; i < m_CellsShown; ++i) {
    if (!Contains(m_Cells[i].outer, page)) continue;
    const GraphPageEntry& entry = m_host->m_PageEntries[i];
    // The former dialog is destroyed before the new one is built; the assignment alone would keep
    // both alive for a moment.
    m_Zoom.reset();
    m_Zoom = std::make_unique<CDlgViewGraph>(GumbelTool::BlendDesk3, m_host->Styles(),
                                             &m_host->Ui(), this);
    m_Zoom->setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_Zoom->m_Site = m_host->m_Sites[entry.Site];
    m_Zoom->m_Ymax = entry.Ymax;
    m_Zoom->m_ResultKind = m_host->m_ResultKind;
    m_Zoom->m_SeriesFilter = m_host->m_SeriesFilter;
    // Read from the site just assigned, so it has to follow that line.
    m_Zoom->m_IsConsideration = m_Zoom->m_Site.IsConsideration;
    m_Zoom->OnInitDialog();
    m_Zoom->show();
    return true;
  }
  return false;
}

void CGraphListView::mouseDoubleClickEvent(QMouseEvent* event) {
  OpenCellAt(event->position().toPoint());
  QWidget::mouseDoubleClickEvent(event);
}

void CGraphListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CGraphListView::CopyToClipboard() {
  gui::WaitCursor wait(m_host->Ui());
  CopyGraphPage(size(), logicalDpiX(),
                [this](zeth::Dc* dc, const zeth::RECT& drawing) { DrawPage(dc, drawing); });
  // The copies placed the cells at their sizes: the screen's are placed again.
  m_Cache.MarkForRedraw();
  update();
}

}  // namespace tg::tools
