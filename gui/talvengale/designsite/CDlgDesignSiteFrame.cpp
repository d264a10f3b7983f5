/*
 * Creates the design-site view as a Qt child that fills the frame to its edges, so the frame
 * deletes it on destruction; a command goes straight to this view, whose answer is returned
 * unchanged.
 */
#include "gui/talvengale/designsite/CDlgDesignSiteFrame.h"

#include <QVBoxLayout>

#include "gui/talvengale/designsite/CDesignSiteView.h"

namespace tg::designsite {

CDlgDesignSiteFrame::CDlgDesignSiteFrame(CDesignSiteDoc* document,
                                         const DesignSiteViewEnvironment& environment,
                                         QWidget* parent)
    : QFrame(parent) {
  setObjectName("CDlgDesignSiteFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_view = new CDesignSiteView(document, environment, this);
  layout->addWidget(m_view);
}

bool CDlgDesignSiteFrame::OnCommand(int id) { return m_view->OnCommand(id); }

}  // namespace tg::designsite
