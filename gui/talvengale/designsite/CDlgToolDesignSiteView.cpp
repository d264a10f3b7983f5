/*
 * Builds and tears down a toolbar and a frame around one lasting dialog object.
 * SetDesignSiteViewSource only stores what to show; OnRefresh with w = 1 hands it to the document
 * and lets the view recompute. m_hasWindow says whether the toolbar and frame exist, and the show
 * and run methods test it before creating them. Modal and modeless use share OnInitDialog, while
 * m_modal decides who places the window and how closing ends.
 */
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>

#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/designsite/CDesignSiteDoc.h"
#include "gui/talvengale/designsite/CDlgDesignSiteFrame.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::designsite {

namespace {

constexpr int kDialogId = 324;
constexpr int kToolBarId = 186;
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 530;

// The Copy button's image, 16 x 15: two overlapping sheets.
QIcon CopyIcon() {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(1, 1, 8, 9);
  p.drawRect(6, 4, 8, 9);
  p.setPen(QColor(0, 0, 128));
  // Draws three text lines at y = 7, 9 and 11, inside the front sheet, which spans 6 to 14 across
  // and 4 to 13 down.
  for (int y = 7; y <= 11; y += 2) p.drawLine(8, y, 12, y);
  return QIcon(pixmap);
}

}  // namespace

CDlgToolDesignSiteView::CDlgToolDesignSiteView(DesignSiteViewEnvironment environment)
    : QDialog(nullptr), m_env(std::move(environment)) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(tr("Design site & Speed up ratio - View"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
}

CDlgToolDesignSiteView::~CDlgToolDesignSiteView() = default;

void CDlgToolDesignSiteView::SetDesignSiteViewSource(const std::string& ratioFilePath,
                                                     const std::string& zoneRecordPath,
                                                     const std::vector<tg::gui::DesignSite>& sites,
                                                     int siteIndex) {
  m_ratioFilePath = ratioFilePath;
  m_zoneRecordPath = zoneRecordPath;
  m_sites = sites;
  m_siteIndex = siteIndex;
}

CDesignSiteView* CDlgToolDesignSiteView::view() const {
  return m_frame ? m_frame->view() : nullptr;
}

bool CDlgToolDesignSiteView::OnInitDialog() {
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QString::number(kToolBarId));
  m_toolBar->setWindowTitle(tr("Copy"));
  m_toolBar->setMovable(false);
  m_toolBar->setFloatable(false);
  m_toolBar->setIconSize(QSize(16, 15));
  QAction* copy = m_toolBar->addAction(CopyIcon(), tr("Copy"));
  copy->setObjectName(QString::number(tg::docview::ID_EDIT_COPY));
  copy->setToolTip(tr("Copy"));
  copy->setStatusTip(tr("Copy"));
  connect(copy, &QAction::triggered, this, &CDlgToolDesignSiteView::OnEditCopy);
  m_toolBar->show();

  // The document outlives the window, so that a re-created window shows it.
  if (!m_document) m_document = new CDesignSiteDoc(this);
  // On failure the toolbar already exists but m_hasWindow is still false. The callers answer with
  // DestroyWindow, which removes the toolbar.
  if (!m_document->OnNewDocument()) return false;

  m_frame = new CDlgDesignSiteFrame(m_document, m_env, this);
  m_frame->setGeometry(rect());
  m_frame->show();
  m_hasWindow = true;
  // This places the toolbar and gives the frame its real position; the geometry set above is only
  // provisional.
  OnSize();

  // A modal run is filled and placed here because exec() follows directly. ShowModeless does the
  // same work itself, with the toolbar's height added.
  if (m_modal) {
    OnRefresh(1, 0);
    const QRect r = InitialRect(false);
    move(r.topLeft());
    resize(r.size());
  }
  return true;
}

bool CDlgToolDesignSiteView::CreateModeless(QWidget* owner) {
  if (m_hasWindow) return true;
  // setParent replaces the window flags, so the present ones are passed on. Without Qt::Window the
  // dialog would be embedded in its owner instead of standing beside it.
  setParent(owner, windowFlags() | Qt::Window);
  setModal(false);
  m_modal = 0;
  return OnInitDialog();
}

void CDlgToolDesignSiteView::ShowModeless(QWidget* owner) {
  if (!m_hasWindow) {
    if (!CreateModeless(owner)) {
      DestroyWindow();
      return;
    }
    const QRect r = InitialRect(true);
    move(r.topLeft());
    resize(r.size());
    show();
  }
  // For a window that is already open this is the only step, so it keeps the place and size the
  // user gave it.
  OnRefresh(1, 0);
}

int CDlgToolDesignSiteView::DoModal() {
  // Has to be set before OnInitDialog, which tests it to decide whether to refresh and place the
  // window.
  m_modal = 1;
  if (!m_hasWindow && !OnInitDialog()) {
    DestroyWindow();
    return QDialog::Rejected;
  }
  return exec();
}

// The pointers are cleared because OnSize, OnEditCopy and view() test them and may run while no
// window exists. The document is left alone for the next window.
void CDlgToolDesignSiteView::DestroyWindow() {
  delete m_frame;
  m_frame = nullptr;
  delete m_toolBar;
  m_toolBar = nullptr;
  m_hasWindow = false;
  hide();
}

int CDlgToolDesignSiteView::OnRefresh(int w, int l) {
  if (!m_document) return 1;
  // The wait cursor needs a UI service, which may be null; held in an optional, it lasts until the
  // function returns.
  std::optional<tg::gui::WaitCursor> wait;
  if (m_env.ui) wait.emplace(*m_env.ui);
  if (w == 1) {
    if (m_siteIndex >= 0 && static_cast<std::size_t>(m_siteIndex) < m_sites.size()) {
      std::optional<tg::Error> refused;
      // A message needs both a result of 0 and an error text. Either way the zone map, index and
      // list are still passed on, so the document follows the new source even when the ratios
      // could not be loaded.
      if (m_document->LoadDesignSite(m_sites[static_cast<std::size_t>(m_siteIndex)],
                                     m_ratioFilePath, &refused) == 0 &&
          refused && m_env.ui)
        m_env.ui->ShowMessage(refused->what(), tg::gui::MessageButtons::Ok,
                              tg::gui::MessageIcon::Error);
    }
    m_document->LoadZoneMap(m_zoneRecordPath);
    m_document->SetSelectedIndex(m_siteIndex);
    m_document->SetSites(m_sites);
  }
  if (CDesignSiteView* v = view()) v->recompute(w, l);
  return 0;  // the frame's answer: it handles no recompute of its own
}

void CDlgToolDesignSiteView::OnEditCopy() {
  if (m_frame) m_frame->OnCommand(tg::docview::ID_EDIT_COPY);
}

QRect CDlgToolDesignSiteView::FitLandscapePage(const tg::docview::PageMetrics& metrics) {
  // The offset is taken off twice, once for each side: a page 2100 wide with an offset of 50
  // leaves 2000. The longer side then becomes the width, whichever way the paper is set.
  const int w = metrics.physicalWidth - 2 * metrics.offsetX;
  const int h = metrics.physicalHeight - 2 * metrics.offsetY;
  const tg::gui::Rect page{0, 0, std::max(w, h), std::min(w, h)};
  const tg::gui::Rect fitted =
      tg::gui::FitRectToAspect(page, {0, 0, kInitialWidth, kInitialHeight});
  return QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
}

QRect CDlgToolDesignSiteView::InitialRect(bool toolbarAllowance) const {
  QRect r(0, 0, kInitialWidth, kInitialHeight);
  // Without a printer, or without metrics from it, the plain 800 x 530 stays.
  if (m_env.printer) {
    if (const auto metrics = m_env.printer->GetPageMetrics()) {
      r = FitLandscapePage(*metrics);
      // The design's window adds its frame less 2 pixels to the width and
      // its frame and caption to the height: this is its client area.
      r.setWidth(r.width() - 2);
    }
  }
  // A page fitted to 749 x 530 is 747 x 530 by now; a toolbar 30 high makes it 747 x 560, so the
  // view keeps its full height.
  if (toolbarAllowance && m_toolBar) r.setHeight(r.height() + m_toolBar->sizeHint().height());
  return r;
}

void CDlgToolDesignSiteView::OnSize() {
  // Resize events can come before the frame is made or after it is destroyed.
  if (!m_frame) return;
  const QRect client = rect();
  int h = 0;
  if (m_toolBar) {
    h = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(client.left(), client.top(), client.width(), h);
  }
  // Leaves a border of one pixel around the frame. With a client area of 800 x 560 and a toolbar
  // 30 high, the frame starts at (1, 31) and measures 798 x 528.
  m_frame->setGeometry(client.left() + 1, client.top() + h + 1, client.width() - 2,
                       client.height() - h - 2);
}

void CDlgToolDesignSiteView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize();
}

void CDlgToolDesignSiteView::OnClose() {
  delete m_toolBar;
  m_toolBar = nullptr;
  // A modal run has to leave exec(), so it ends through done() with Rejected; a modeless window is
  // only torn down and hidden.
  if (m_modal) {
    delete m_frame;
    m_frame = nullptr;
    m_hasWindow = false;
    QDialog::done(QDialog::Rejected);
  } else {
    DestroyWindow();
  }
}

void CDlgToolDesignSiteView::closeEvent(QCloseEvent* event) {
  OnClose();
  event->accept();
}

// Esc arrives here. The base version would hide the dialog but leave m_hasWindow set, and the next
// ShowModeless would then refresh a hidden window without showing it.
void CDlgToolDesignSiteView::reject() { OnClose(); }

}  // namespace tg::designsite
