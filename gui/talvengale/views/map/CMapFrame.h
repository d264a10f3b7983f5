// The MDI window of a map (kinds 1 and 2), 640 × 480 when it opens.
#pragma once

#include "gui/talvengale/docview/ResultFrame.h"

namespace tg::views {

class CMapView;

class CMapFrame : public tg::docview::ResultFrame {
  Q_OBJECT

 public:
  CMapFrame(tg::docview::ResultDocument* document, CMapView* view, QWidget* parent = nullptr);
};

}  // namespace tg::views
