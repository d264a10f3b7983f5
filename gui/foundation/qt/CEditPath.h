// CEditPath: a line edit for file and folder names. Typing a character that
// may not stand in a name (by key or through an input method) does nothing (control characters,
// '"', '<', '>',
// '|', the wildcards '*' and '?'; with m_bNameOnly also '\', '/' and ':').
// A paste by any route (Ctrl+V, Shift+Insert, the context menu, the middle
// button, a drop) is refused whole when its text is not a valid name.
#pragma once

#include <QLineEdit>

class QMenu;

namespace tg::gui {

class CEditPath : public QLineEdit {
  Q_OBJECT

 public:
  explicit CEditPath(QWidget* parent = nullptr) : QLineEdit(parent) {}

  bool m_bNameOnly = false;  // also refuse the separators \ / :

  // The context menu as it is shown: the standard one, its paste entry
  // disabled while the clipboard's text may not be pasted.
  QMenu* CreateContextMenu();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Whether typing `ch` (a character of 32 or above) is allowed.
  bool AcceptsTyped(QChar ch) const;
};

}  // namespace tg::gui
