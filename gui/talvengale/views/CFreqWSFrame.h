// The frame of the Gumbel views: the page-control toolbar (previous page,
// next page, parameters) across the top and the view below it. The
// single-site page hides the toolbar, so its view fills the frame.
#pragma once

#include <QToolBar>

#include "gui/talvengale/docview/ResultFrame.h"

namespace tg::views {

class CResultView;

class CFreqWSFrame : public tg::docview::ResultFrame {
  Q_OBJECT

 public:
  CFreqWSFrame(tg::docview::ResultDocument* document, CResultView* view, bool showToolBar,
               QWidget* parent = nullptr);

  QToolBar* toolBar() const { return m_toolBar; }
  // Enables the toolbar's buttons as the view allows.
  void UpdateToolBar();

 private:
  QToolBar* m_toolBar = nullptr;
  bool m_toolBarBeforePreview = false;
};

}  // namespace tg::views
