// CDlgToolDesignSiteView: "Design site & Speed up ratio - View", the
// resizable window that shows one design site: a toolbar with Copy on top
// and the design-site frame with its view below. The design-site create and
// edit dialogs keep one beside themselves (modeless) and refresh it whenever
// another site is viewed; the shell shows it modally for a site of a case.
//
// The object outlives its window: closing the window destroys the toolbar
// and the frame, and the next request to view a site creates them anew with
// the document, which the object keeps.
#pragma once

#include <QDialog>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/designsite/CDesignSiteView.h"
#include "gui/talvengale/docview/core/page_metrics.h"

class QToolBar;

namespace tg::designsite {

class CDesignSiteDoc;
class CDlgDesignSiteFrame;

class CDlgToolDesignSiteView : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgToolDesignSiteView(DesignSiteViewEnvironment environment = {});
  ~CDlgToolDesignSiteView() override;

  // The site to show next: its ratio or result file, the zone-record file,
  // the list it belongs to (copied) and its index there. Nothing is redrawn
  // until the next refresh.
  void SetDesignSiteViewSource(const std::string& ratioFilePath, const std::string& zoneRecordPath,
                               const std::vector<tg::gui::DesignSite>& sites, int siteIndex);

  // --- Modeless use (the create and edit dialogs) ---
  // Creates the window (toolbar, frame and view) owned by `owner` (none when
  // null); false when it could not be made.
  bool CreateModeless(QWidget* owner);
  // One request to view the source site: creates, places and shows the
  // window when it has none, then refreshes it.
  void ShowModeless(QWidget* owner);
  // Destroys the window (frame and toolbar); the object and its source stay.
  void DestroyWindow();
  bool HasWindow() const { return m_hasWindow; }

  // --- Modal use (the shell's "View design site..." command) ---
  // Creates the window, refreshes it, places it and runs it until it closes;
  // the dialog's result code.
  int DoModal();

  // OnRefresh: with w = 1 loads the source site (only when its index lies
  // inside the list), the zone-record file, the index and the list into the
  // document; then the view recomputes with (w, l). 1 when there is no
  // document yet, else the frame's answer, 0.
  int OnRefresh(int w, int l);
  // Copy: the view's page to the clipboard, as Ctrl+C in the view does.
  void OnEditCopy();

  // The initial window rectangle at the screen's top-left corner: 800 x 530,
  // or the printer's landscape printable area fitted into it (with the width
  // 2 pixels less); the toolbar's height added for modeless windows. Qt sizes
  // a window by its client area, the frame and title bar coming on top.
  QRect InitialRect(bool toolbarAllowance) const;
  // The printer's printable area turned landscape and fitted into 800 x 530
  // at (0, 0): a portrait 2000 x 2828 gives 749 x 530.
  static QRect FitLandscapePage(const tg::docview::PageMetrics& metrics);

  CDesignSiteDoc* document() const { return m_document; }
  CDlgDesignSiteFrame* frame() const { return m_frame; }
  CDesignSiteView* view() const;
  QToolBar* toolBar() const { return m_toolBar; }
  bool isModalRun() const { return m_modal != 0; }

 public Q_SLOTS:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool OnInitDialog();
  void OnSize();
  void OnClose();

  DesignSiteViewEnvironment m_env;
  CDlgDesignSiteFrame* m_frame = nullptr;
  CDesignSiteDoc* m_document = nullptr;
  QToolBar* m_toolBar = nullptr;
  int m_modal = 0;
  bool m_hasWindow = false;
  std::string m_ratioFilePath;
  std::string m_zoneRecordPath;
  std::vector<tg::gui::DesignSite> m_sites;
  int m_siteIndex = -1;
};

}  // namespace tg::designsite
