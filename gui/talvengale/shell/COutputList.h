// The list of log lines in the output pane. Its context menu is the case
// menu, whose commands go to the main frame.
#pragma once

#include <QListWidget>
#include <functional>

class QMenu;

namespace tg::gui {
class UiService;
}

namespace tg::shell {

class COutputList : public QListWidget {
  Q_OBJECT

 public:
  explicit COutputList(tg::gui::UiService& ui, QWidget* parent = nullptr);

  // Builds the context menu (owned by the caller's parent) when asked.
  void SetContextMenuFactory(std::function<QMenu*(QWidget* parent)> factory) {
    m_menuFactory = std::move(factory);
  }

  void OnEditCopy();
  void OnEditClear();
  // Hides the output pane.
  void OnViewOutput();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  tg::gui::UiService& m_ui;
  std::function<QMenu*(QWidget* parent)> m_menuFactory;
};

}  // namespace tg::shell
