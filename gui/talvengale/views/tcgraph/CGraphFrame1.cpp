/*
 * Hands document, view and parent to ResultFrame and sets the starting size.
 */
#include "gui/talvengale/views/tcgraph/CGraphFrame1.h"

namespace tg::views {

CGraphFrame1::CGraphFrame1(tg::docview::ResultDocument* document, tg::docview::ResultView* view,
                           QWidget* parent)
    : ResultFrame(document, view, parent) {
  resize(640, 480);
}

}  // namespace tg::views
