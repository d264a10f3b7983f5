// CViewTree: the tree of the project pane. Its items carry no data; what they
// stand for is found by comparing item pointers with those the records keep.
// Label editing asks the owning pane: whether an edit may begin, what the
// editor starts with, and what becomes of the typed text. The tree never
// takes the typed text as its label itself.
#pragma once

#include <QTreeWidget>

namespace tg::shell {

// What the tree asks of its owner.
class ViewTreeOwner {
 public:
  virtual ~ViewTreeOwner() = default;
  // An edit of `item` wants to begin: 0 lets it, anything else cancels it.
  virtual int OnBeginLabelEdit(QTreeWidgetItem* item) = 0;
  // The text the editor of `item` starts with.
  virtual QString LabelEditText(QTreeWidgetItem* item) = 0;
  // The edit of `item` ended with `text`: 2 opens the editor again.
  virtual int OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) = 0;
  // A context menu at `globalPos`, or from the keyboard (no position).
  virtual void OnTreeContextMenu(const QPoint& globalPos, bool fromKeyboard) = 0;
};

class CViewTree : public QTreeWidget {
  Q_OBJECT

 public:
  // The most characters the label editor takes.
  static constexpr int kLabelEditLimit = 200;

  CViewTree(ViewTreeOwner& owner, QWidget* parent = nullptr);

  // The open label editor, or null.
  QLineEdit* editControl() const;
  // Starts editing `item` as F2 does.
  void EditLabel(QTreeWidgetItem* item);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class LabelDelegate;
  ViewTreeOwner& m_owner;
};

}  // namespace tg::shell
