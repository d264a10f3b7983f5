#include "gui/talvengale/views/tcgraph/CGraphFrame1.h"

namespace tg::views {

CGraphFrame1::CGraphFrame1(tg::shell::ResultDocument* document, tg::shell::ResultView* view,
                           QWidget* parent)
    : ResultFrame(document, view, parent) {
  resize(640, 480);
}

}  // namespace tg::views
