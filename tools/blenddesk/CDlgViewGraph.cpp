/*
 * Loads a tool's result files and draws them as one Gumbel plot. The opener sets the public inputs
 * and then calls OnInitDialog, which lays out the controls and runs OnLoadData; that picks the
 * loader for the tool. Loaders and toggles only change members, mark the bitmap cache and ask for
 * an update. Painting gives the cache a callback to DrawGraphPage, which sets the page rectangles
 * in m_Cell and draws from what Content() gathers, and the clipboard copy goes through the same
 * function.
 */
#include "tools/blenddesk/CDlgViewGraph.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QToolBar>
#include <optional>

#include "common/text.h"
#include "gui/foundation/qt/QtUiService.h"
#include "tools/blenddesk/CDlgList.h"
#include "tools/blenddesk/case_choice_and_messages.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"
#include "tools/blenddesk/core/recurrence_analysis.h"

namespace tg::tools {

using namespace blenddesk_dialog;

// The picture area: paints the graph from the dialog's bitmap.
class CDlgViewGraph::Picture : public QFrame {
 public:
  explicit Picture(CDlgViewGraph* owner) : QFrame(owner), m_owner(owner) {
    setObjectName(QStringLiteral("1016"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The page is confined to contentsRect(), so it leaves the frame drawn by the base class just
    // before visible.
    m_owner->m_Cache.Paint(
        this, painter, contentsRect(),
        [this](zeth::Dc* dc, const zeth::RECT& drawing) { m_owner->DrawGraphPage(dc, drawing); });
  }

 private:
  CDlgViewGraph* m_owner;
};

// Nothing is loaded here, because the inputs are members that the opener fills after construction.
CDlgViewGraph::CDlgViewGraph(GumbelTool tool, std::vector<GraphStyle> styles, gui::UiService* ui,
                             QWidget* parent)
    : QDialog(parent), m_Tool(tool), m_Styles(std::move(styles)), m_ui(ui) {
  if (!m_ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    m_ui = m_ownUi.get();
  }
  BuildControls();
}

CDlgViewGraph::~CDlgViewGraph() = default;

QWidget* CDlgViewGraph::PictureArea() const { return m_picture; }

void CDlgViewGraph::BuildControls() {
  setObjectName(QStringLiteral("129"));
  setWindowTitle(tr("View"));
  setSizeGripEnabled(true);
  const bool three = m_Tool == GumbelTool::BlendDesk3;
  if (three) setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Qt delays the resize event of a hidden window, so resizeEvent does not run before the toolbar
  // and picture below exist.
  resize(938, 527);  // 469 x 324 dialog units

  m_toolbar = Named(new QToolBar(this), 193);
  m_toolbar->setWindowTitle(three ? tr("Show Item") : tr("Graph"));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const char* texts[] = {"TC", "EC", "TC+EC"};
  const char* tips[] = {"Tropical Cyclone", "Extratropical Cyclone", "Combined Cyclone"};
  // The position i ties a button to its entry in m_checks and m_Toggles and to its object name: i
  // = 2, present only for BlendDesk3, is 32775.
  for (int i = 0; i < (three ? 3 : 2); ++i) {
    QAction* check = m_toolbar->addAction(tr(texts[i]));
    check->setObjectName(QString::number(32773 + i));
    check->setToolTip(tr(tips[i]));
    check->setCheckable(true);
    // triggered is not emitted by setChecked(), unlike toggled. With toggled, the first
    // setChecked() in OnInitDialog would run OnToggleSeries and overwrite the remaining toggles
    // from buttons not yet set.
    connect(check, &QAction::triggered, this, &CDlgViewGraph::OnToggleSeries);
    m_checks.push_back(check);
  }
  if (!three) {
    m_toolbar->addSeparator();
    QAction* list = m_toolbar->addAction(tr("List"));
    list->setObjectName(QStringLiteral("32771"));
    connect(list, &QAction::triggered, this, &CDlgViewGraph::OnList);
  }
  m_picture = new Picture(this);
}

void CDlgViewGraph::OnInitDialog() {
  for (std::size_t i = 0; i < m_checks.size(); ++i) m_checks[i]->setChecked(m_Toggles[i]);
  LayoutGraphControls();
  OnLoadData(1, 0);
}

void CDlgViewGraph::LayoutGraphControls() {
  const int bar = m_toolbar->sizeHint().height();
  m_toolbar->setGeometry(0, 0, width(), bar);
  m_picture->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void CDlgViewGraph::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutGraphControls();
  m_picture->update();
}

void CDlgViewGraph::Repaint() {
  m_Cache.MarkForRedraw();
  m_picture->update();
}

int CDlgViewGraph::OnLoadData(int wParam, int /*lParam*/) {
  const bool three = m_Tool == GumbelTool::BlendDesk3;
  // The optional lets the wait cursor last until the function returns for BlendDesk3 and not exist
  // at all for BlendDesk1.
  std::optional<gui::WaitCursor> wait;
  if (three) wait.emplace(*m_ui);
  m_Scale = blenddesk::BuildReturnPeriodScale();
  m_DefaultRanges = blenddesk::LoadedAxisRanges();
  // BlendDesk3 returns to the default ranges on every request, even one that loads nothing;
  // BlendDesk1 does so only at the end of a successful load.
  if (three) m_Cell.ranges = m_DefaultRanges;
  m_Cell.xLabel = kGumbelXLabel;
  m_Cell.yLabel = kGumbelYLabel;
  if (wParam == 1) return three ? LoadBlendDesk3() : LoadBlendDesk1();
  if (wParam == 0 || (wParam >= 3 && wParam <= 6)) {
    m_Cache.MarkForRedraw();
    if (three) m_picture->update();
  }
  return 0;
}

int CDlgViewGraph::LoadBlendDesk3() {
  m_Cache.MarkForRedraw();
  m_Cell.title = m_Site.Label;
  // Clears the old maxima but keeps the label, so a file that cannot be read does not leave the
  // values of an earlier load on the graph.
  const std::string label = m_Ymax.Label;
  m_Ymax = blenddesk::YmaxData{};
  m_Ymax.Label = label;
  m_Rows.clear();
  blenddesk::ResultRow special;
  // A missing file leaves its part of the graph empty; a damaged one is shown.
  std::optional<tg::Error> error;
  if (!blenddesk::ReadYmaxFile(m_Site.YmaxFile, m_Ymax, &error) && Damaged(error))
    ShowRefusedFile(*m_ui, error, m_Site.YmaxFile);
  // Cleared so that an error from the maxima file cannot be taken for one of the curve file.
  error.reset();
  // The result kind selects the site's curve file. Unlike the maxima, the curves are required:
  // without them the load ends with -1.
  if (!blenddesk::ReadResultTable(blenddesk::SiteCurveFile(m_Site, m_ResultKind), m_Rows, special,
                                  &error)) {
    if (Damaged(error)) ShowRefusedFile(*m_ui, error, m_Site.YmaxFile);
    return -1;
  }
  m_Cell.ranges = m_DefaultRanges;
  Repaint();
  return 0;
}

int CDlgViewGraph::LoadBlendDesk1() {
  m_Cache.MarkForRedraw();
  const std::string folder = tg::with_trailing_slash(m_Razez2.outputFolder);
  m_Rows.clear();
  blenddesk::ResultRow special;
  // A missing file leaves its part of the graph empty; a damaged one is shown.
  std::optional<tg::Error> error;
  if (!blenddesk::ReadResultTable(folder + "ObservationCyclone.csv", m_Rows, special, &error)) {
    if (Damaged(error)) ShowRefusedFile(*m_ui, error, folder);
    return -1;
  }
  // The guide points: each origin's row at 50 years, with its own direction.
  blenddesk::CompositionRun run = m_GuideRun;
  // The analysis works on a copy, so a failed one leaves the earlier guide points in place.
  if (blenddesk::AnalyseResultTable(m_Rows, run, 0.0)) m_GuideRun = run;
  std::vector<blenddesk::TwoPointRecord> points;
  error.reset();
  // This has to follow the analysis: the assignment of `run` replaces all of m_GuideRun and would
  // undo the point set here. If the file cannot be read, the analysed point stays.
  if (blenddesk::ReadTwoPointFile(folder + "ExtratropicalCyclone_2point.csv", points, &error)) {
    // The design point of the seasonal fit (the reader gives at least three).
    m_GuideRun.Points[1].U = points[2].U;
    m_GuideRun.Points[1].Y = points[2].Pairs[1].Y;
  } else if (Damaged(error)) {
    ShowRefusedFile(*m_ui, error, folder);
  }
  error.reset();
  if (!blenddesk::ReadYmaxFile(folder + "ymax.dat", m_Ymax, &error) && Damaged(error))
    ShowRefusedFile(*m_ui, error, folder);
  m_Cell.ranges = m_DefaultRanges;
  Repaint();
  return 0;
}

void CDlgViewGraph::OnToggleSeries() {
  // BlendDesk1 has two buttons, so its third toggle is never written and keeps its initial true.
  for (std::size_t i = 0; i < m_checks.size(); ++i) m_Toggles[i] = m_checks[i]->isChecked();
  Repaint();
}

void CDlgViewGraph::OnList() {
  // The earlier window is destroyed before the new one is built. The list is both a child of this
  // dialog and held by m_List; the member is destroyed before QDialog deletes its children, so it
  // is deleted once.
  m_List.reset();
  m_List = std::make_unique<CDlgList>(m_Ymax, tg::with_trailing_slash(m_Razez2.outputFolder), m_ui,
                                      this);
  m_List->setWindowTitle(tr("List"));
  m_List->show();
}

GumbelContent CDlgViewGraph::Content() const {
  // The content points at the dialog's styles, rows, scale and maxima instead of copying them, so
  // it must not outlive the dialog or be kept across a reload.
  GumbelContent c;
  c.tool = m_Tool;
  c.styles = &m_Styles;
  c.rows = &m_Rows;
  c.scale = &m_Scale;
  if (m_Tool == GumbelTool::BlendDesk3) {
    c.curves = m_Toggles;
    c.selected = blenddesk::SelectedSeries(m_Toggles);
    // The sign is tested first, since a negative selection must not index the toggles.
    c.markerEntry = c.selected >= 0 && m_Toggles[c.selected];
    c.markerStyle = 0;
    c.ymax = &m_Ymax;
    const blenddesk::CompositionSite& u = m_Site.Uncertainty;
    c.guideY = u.Y;
    // The two components and the combined result each have their own speed but share the one
    // guideY.
    c.guideSpeeds = {u.component[0].u_result, u.component[1].u_result, u.U_C};
  } else {
    // The third curve is forced off because its toggle is still true although BlendDesk1 has no
    // button for it.
    c.curves = {m_Toggles[0], m_Toggles[1], false};
    for (int i = 0; i < 3; ++i) c.guidePoints[i] = {m_GuideRun.Points[i].Y, m_GuideRun.Points[i].U};
  }
  return c;
}

void CDlgViewGraph::DrawGraphPage(zeth::Dc* dc, const zeth::RECT& drawing) {
  // The background comes first, as it would cover anything drawn earlier. Frame and data then
  // share one content, so both reflect the same toggles.
  FillGraphBackground(dc, drawing);
  m_Cell.outer = drawing;
  m_Cell.plot = GraphPlotRect(drawing);
  const GumbelContent content = Content();
  DrawGraphFrame(this, dc, m_Cell, content);
  DrawGraphData(this, dc, m_Cell, content);
}

void CDlgViewGraph::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    CopyToClipboard();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CDlgViewGraph::CopyToClipboard() {
  gui::WaitCursor wait(*m_ui);
  // The callback writes the copy's rectangles into m_Cell, the same object the screen painting
  // uses.
  CopyGraphPage(m_picture->contentsRect().size(), m_picture->logicalDpiX(),
                [this](zeth::Dc* dc, const zeth::RECT& drawing) { DrawGraphPage(dc, drawing); });
  // The copies drew the page at their sizes: the screen's is drawn again.
  Repaint();
}

}  // namespace tg::tools
