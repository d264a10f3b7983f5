/*
 * Passes document, view and parent to the general result frame and sets the opening size.
 */
#include "gui/talvengale/views/map/CMapFrame.h"

#include "gui/talvengale/views/map/CMapView.h"

namespace tg::views {

CMapFrame::CMapFrame(tg::docview::ResultDocument* document, CMapView* view, QWidget* parent)
    : ResultFrame(document, view, parent) {
  resize(640, 480);
}

}  // namespace tg::views
