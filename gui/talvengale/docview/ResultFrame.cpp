/*
 * Registers the frame with its document on construction and unregisters it on destruction, unless
 * Detach has cleared the pointer first because the document is closing all its frames itself.
 */
#include "gui/talvengale/docview/ResultFrame.h"

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultView.h"

namespace tg::docview {

ResultFrame::ResultFrame(ResultDocument* document, ResultView* view, QWidget* parent)
    : QMdiSubWindow(parent), m_document(document), m_view(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  if (view) setWidget(view);
  setWindowTitle(document->title());
  document->AddFrame(this, view);
}

void ResultFrame::Detach() { m_document = nullptr; }

ResultFrame::~ResultFrame() {
  if (m_document) m_document->RemoveFrame(this);
}

}  // namespace tg::docview
