// The frame of the parameter graphs and of their single-panel pages: a
// result frame without a toolbar, 640 x 480 at first.
#pragma once

#include "gui/talvengale/docview/ResultFrame.h"

namespace tg::views {

class CGraphFrame1 : public tg::docview::ResultFrame {
  Q_OBJECT

 public:
  CGraphFrame1(tg::docview::ResultDocument* document, tg::docview::ResultView* view,
               QWidget* parent = nullptr);
};

}  // namespace tg::views
