/*
 * Builds the stack of toolbar and view and keeps the buttons in step with the view. Each button
 * carries its command id as its object name; a click sends that id to the view's OnCommand, and
 * UpdateToolBar reads the names back to ask IsCommandEnabled. The view's signals drive the rest:
 * commandStateChanged refreshes the buttons, and the preview pair hides and restores the toolbar.
 */
#include "gui/talvengale/views/CFreqWSFrame.h"

#include <QAction>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/talvengale/views/CResultView.h"

namespace tg::views {

CFreqWSFrame::CFreqWSFrame(tg::docview::ResultDocument* document, CResultView* view,
                           bool showToolBar, QWidget* parent)
    : ResultFrame(document, view, parent) {
  // The view moves into a body that stacks the toolbar over it.
  setWidget(nullptr);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(tr("Page Control"), body);
  m_toolBar->setObjectName("193");
  const struct {
    int id;
    const char* text;
    QStyle::StandardPixmap icon;
  } buttons[] = {{ID_PREV_PAGE, "Prev Page", QStyle::SP_ArrowBack},
                 {ID_NEXT_PAGE, "Next Page", QStyle::SP_ArrowForward},
                 {0, nullptr, QStyle::SP_CustomBase},
                 {ID_PARAMETERS, "Parameters", QStyle::SP_FileDialogDetailedView}};
  for (const auto& b : buttons) {
    if (b.id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = m_toolBar->addAction(style()->standardIcon(b.icon), tr(b.text));
    action->setObjectName(QString::number(b.id));
    action->setToolTip(tr(b.text));
    // Copied because the table is a local that is gone when the action fires.
    const int id = b.id;
    connect(action, &QAction::triggered, this, [this, id] {
      if (this->view()) this->view()->OnCommand(id);
      UpdateToolBar();
    });
  }
  layout->addWidget(m_toolBar);
  layout->addWidget(view, 1);
  setWidget(body);
  m_toolBar->setVisible(showToolBar);
  resize(640, showToolBar ? 500 : 480);
  connect(view, &CResultView::commandStateChanged, this, &CFreqWSFrame::UpdateToolBar);
  // The toolbar leaves the frame to the view while the preview runs.
  connect(view, &CResultView::previewStarted, this, [this] {
    // isVisibleTo ignores whether the frame itself is on screen, so a toolbar hidden by
    // showToolBar stays hidden after the preview.
    m_toolBarBeforePreview = m_toolBar->isVisibleTo(this);
    m_toolBar->hide();
  });
  connect(view, &CResultView::previewEnded, this,
          [this] { m_toolBar->setVisible(m_toolBarBeforePreview); });
  UpdateToolBar();
}

void CFreqWSFrame::UpdateToolBar() {
  for (QAction* action : m_toolBar->actions()) {
    bool ok = false;
    const int id = action->objectName().toInt(&ok);
    // A separator has an empty object name, which toInt rejects, so it is skipped.
    if (ok) action->setEnabled(view() && view()->IsCommandEnabled(id));
  }
}

}  // namespace tg::views
