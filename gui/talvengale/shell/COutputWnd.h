// The output pane: one "Log" tab with the list of lines that project and run
// operations add.
#pragma once

#include <QDockWidget>
#include <QString>

class QTabWidget;

namespace tg::gui {
class UiService;
}

namespace tg::shell {

class COutputList;

class COutputWnd : public QDockWidget {
  Q_OBJECT

 public:
  COutputWnd(tg::gui::UiService& ui, QWidget* parent = nullptr);

  // Adds the lines of `text` (see OutputLines) and scrolls by one line when
  // the list is full.
  void AddLine(const QString& text);
  void Clear();

  COutputList* list() const { return m_list; }

 private:
  QTabWidget* m_tabs = nullptr;
  COutputList* m_list = nullptr;
};

}  // namespace tg::shell
