#include "gui/talvengale/shell/CViewTree.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>

namespace tg::shell {

// The label editor: filled and read through the owner, never writing the
// model.
class LabelDelegate : public QStyledItemDelegate {
 public:
  explicit LabelDelegate(CViewTree& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName("labelEdit");
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setMaxLength(CViewTree::kLabelEditLimit);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(m_tree.m_owner.LabelEditText(m_tree.itemFromIndex(index)));
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = m_tree.itemFromIndex(index);
    // A message box shown while the edit ends takes the focus from the
    // editor, which would end the same edit a second time.
    if (!line || !item || m_ending) return;
    const QString text = line->text();
    m_ending = true;
    const int answer = m_tree.m_owner.OnEndLabelEdit(item, text);
    m_ending = false;
    if (answer != 2) return;
    // The editor opens again on the same item once this one has closed. The
    // item is looked up again then: a rebuild in between may have dropped it.
    QPointer<CViewTree> tree(&m_tree);
    const QPersistentModelIndex again(index);
    QTimer::singleShot(0, &m_tree, [tree, again] {
      if (!tree || !again.isValid()) return;
      if (QTreeWidgetItem* same = tree->itemFromIndex(again)) tree->EditLabel(same);
    });
  }

 private:
  CViewTree& m_tree;
  mutable bool m_ending = false;
};

CViewTree::CViewTree(ViewTreeOwner& owner, QWidget* parent) : QTreeWidget(parent), m_owner(owner) {
  setObjectName("1");
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setItemDelegate(new LabelDelegate(*this));
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

QLineEdit* CViewTree::editControl() const {
  if (state() != QAbstractItemView::EditingState) return nullptr;
  return findChild<QLineEdit*>("labelEdit");
}

void CViewTree::EditLabel(QTreeWidgetItem* item) {
  if (!item) return;
  scrollToItem(item);
  editItem(item);
}

bool CViewTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Only triggers that would open an editor ask the owner; the view also
  // calls this with every click to let an open editor see it.
  const bool opens = trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers());
  if (opens && state() != QAbstractItemView::EditingState) {
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item || m_owner.OnBeginLabelEdit(item) != 0) return false;
  }
  return QTreeWidget::edit(index, trigger, event);
}

void CViewTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 && state() != QAbstractItemView::EditingState) {
    EditLabel(currentItem());
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CViewTree::contextMenuEvent(QContextMenuEvent* event) {
  m_owner.OnTreeContextMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
  event->accept();
}

}  // namespace tg::shell
