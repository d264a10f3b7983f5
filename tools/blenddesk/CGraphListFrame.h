// CGraphListFrame: the child frame of the graph list: its toolbar (192,
// "Page Control": previous page 32912, next page 32913, the series filter
// combo box 32771, List 32772) over the view that draws the page.
#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QComboBox;
class QToolBar;

namespace tg::tools {

class GraphListHost;
class CDlgList;
class CGraphListView;

class CGraphListFrame : public QMainWindow {
  Q_OBJECT

 public:
  // `parent` is the host dialog's window.
  CGraphListFrame(GraphListHost* host, QWidget* parent);
  ~CGraphListFrame() override;

  CGraphListView* View() const { return m_view; }
  CDlgList* ListWindow() const { return m_List.get(); }
  // Passes a load request to the view; -1 without a view.
  int OnLoadData(int wParam, int lParam);

  void OnPreviousPage();
  void OnNextPage();
  void OnSeriesFilter(int index);
  void OnList();
  // Enables previous and next page for the host's current page.
  void UpdatePageButtons();

 private:
  GraphListHost* m_host;
  QToolBar* m_toolbar = nullptr;  // 192
  QAction* m_previous = nullptr;  // 32912
  QAction* m_next = nullptr;      // 32913
  QComboBox* m_filter = nullptr;  // 32771
  CGraphListView* m_view = nullptr;
  std::unique_ptr<CDlgList> m_List;
};

}  // namespace tg::tools
