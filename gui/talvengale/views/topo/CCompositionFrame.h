// The frame of the composition page: the paged frame with its own toolbar.
#pragma once

#include "gui/talvengale/views/topo/CPredWSFrame.h"

namespace tg::views {

class CCompositionFrame : public CPredWSFrame {
  Q_OBJECT

 public:
  CCompositionFrame(tg::docview::ResultDocument* document, CTablePageView* view,
                    QWidget* parent = nullptr)
      : CPredWSFrame(document, view, "191", parent) {}
};

}  // namespace tg::views
