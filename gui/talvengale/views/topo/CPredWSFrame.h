// The frame of the paged table views: the "Page Control" toolbar (previous
// page, next page) across the top and the view below it. The toolbar leaves
// the frame to the view while a print preview runs.
#pragma once

#include <QToolBar>

#include "gui/talvengale/docview/ResultFrame.h"

namespace tg::views {

class CTablePageView;

class CPredWSFrame : public tg::docview::ResultFrame {
  Q_OBJECT

 public:
  CPredWSFrame(tg::docview::ResultDocument* document, CTablePageView* view,
               QWidget* parent = nullptr);

  QToolBar* toolBar() const { return m_toolBar; }

 protected:
  // The frame of another paged view, its toolbar named `toolBarName`.
  CPredWSFrame(tg::docview::ResultDocument* document, CTablePageView* view, const char* toolBarName,
               QWidget* parent);

 private:
  QToolBar* m_toolBar = nullptr;
};

}  // namespace tg::views
