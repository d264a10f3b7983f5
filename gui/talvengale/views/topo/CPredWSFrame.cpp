/*
 * Builds the frame of a paged view: a toolbar with two page buttons above the view. Each button
 * sends its command id to the view's OnCommand, so the paging itself stays in the view. The
 * toolbar follows the view's preview signals.
 */
#include "gui/talvengale/views/topo/CPredWSFrame.h"

#include <QAction>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/talvengale/views/topo/CTablePageView.h"

namespace tg::views {

CPredWSFrame::CPredWSFrame(tg::docview::ResultDocument* document, CTablePageView* view,
                           QWidget* parent)
    : CPredWSFrame(document, view, "188", parent) {}

CPredWSFrame::CPredWSFrame(tg::docview::ResultDocument* document, CTablePageView* view,
                           const char* toolBarName, QWidget* parent)
    : ResultFrame(document, view, parent) {
  // Frees the frame's widget place, so that the view can move into the body below the toolbar.
  setWidget(nullptr);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(tr("Page Control"), body);
  m_toolBar->setObjectName(toolBarName);
  const struct {
    int id;
    const char* text;
    QStyle::StandardPixmap icon;
  } buttons[] = {{ID_PREV_PAGE, "Prev Page", QStyle::SP_ArrowBack},
                 {ID_NEXT_PAGE, "Next Page", QStyle::SP_ArrowForward}};
  for (const auto& b : buttons) {
    QAction* action = m_toolBar->addAction(style()->standardIcon(b.icon), tr(b.text));
    action->setObjectName(QString::number(b.id));
    action->setToolTip(tr(b.text));
    // The handler runs long after this constructor, so it needs its own copy of the id; the
    // buttons array is gone by then.
    const int id = b.id;
    connect(action, &QAction::triggered, this, [this, id] {
      if (this->view()) this->view()->OnCommand(id);
    });
  }
  layout->addWidget(m_toolBar);
  layout->addWidget(view, 1);
  setWidget(body);
  resize(760, 520);
  // Both signals are needed as a pair: the toolbar comes back only when previewEnded arrives.
  connect(view, &CResultView::previewStarted, this, [this] { m_toolBar->hide(); });
  connect(view, &CResultView::previewEnded, this, [this] { m_toolBar->show(); });
}

}  // namespace tg::views
