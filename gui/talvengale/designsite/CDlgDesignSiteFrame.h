// CDlgDesignSiteFrame: the plain frame inside the design-site view dialog
// that holds the design-site view and routes the dialog's commands to it.
#pragma once

#include <QFrame>

namespace tg::designsite {

class CDesignSiteDoc;
class CDesignSiteView;
struct DesignSiteViewEnvironment;

class CDlgDesignSiteFrame : public QFrame {
  Q_OBJECT

 public:
  // The frame with its view of `document`.
  CDlgDesignSiteFrame(CDesignSiteDoc* document, const DesignSiteViewEnvironment& environment,
                      QWidget* parent = nullptr);

  CDesignSiteView* view() const { return m_view; }
  // A command for the frame's view; false when the view does not serve it.
  bool OnCommand(int id);

 private:
  CDesignSiteView* m_view = nullptr;
};

}  // namespace tg::designsite
