// CDlgGraphList: BlendDesk3's results as pages of small Gumbel plots, one per
// site, nine to a page. The dialog holds the sites and the page; its child
// CGraphListFrame holds the toolbar (previous page 32912, next page 32913,
// the series filter 32771 and List 32772) and the view CGraphListView that
// draws the page. Opening reads the run's per-site result table into the
// sites' uncertainty records, matched by position.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/GraphListHost.h"

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CGraphListFrame;

class CDlgGraphList : public QDialog, public GraphListHost {
  Q_OBJECT

 public:
  // `styles` are BlendDesk3's graph styles; messages and the wait cursor go
  // through `ui` (without one, a QtUiService of its own).
  CDlgGraphList(std::vector<GraphStyle> styles, gui::UiService* ui = nullptr,
                QWidget* parent = nullptr);
  ~CDlgGraphList() override;

  // The sites, folders and page state are GraphListHost's members; the
  // opener sets the sites, folders, result kind and uncertainty flag before
  // OnInitDialog.

  // Builds the frame, reads the result table and loads page 1.
  void OnInitDialog();
  // Loads page `page` (the same page again reloads nothing); returns 1.
  int LoadGraphPage(int page) override;
  // The result table's name: TSB_RodizAze_XXXX_result.dat with the
  // uncertainty, else NonConsideration_XXXX.dat (XXXX MCS or MCP).
  std::string ResultTablePath() const;

  const std::vector<GraphStyle>& Styles() const override { return m_Styles; }
  gui::UiService& Ui() override { return *m_ui; }
  CGraphListFrame* Frame() const { return m_frame; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReadResultTable();

  std::vector<GraphStyle> m_Styles;
  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;
  CGraphListFrame* m_frame = nullptr;  // a child window
};

}  // namespace tg::tools
