/*
 * Filters what reaches a line edit, by two different rules. Typed and input-method characters are
 * judged one at a time by AcceptsTyped, whereas pasted or dropped text is judged as a whole by
 * IsPastable. Each event handler applies its check first and calls the QLineEdit handler only for
 * what passes, so the base class still does the editing. Text set by program through setText does
 * not pass through these checks.
 */
#include "gui/foundation/qt/CEditPath.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <string_view>

#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

namespace {

bool IsPastable(const QString& text) { return IsValidPathText(text.toStdString()); }

}  // namespace

// Callers let control characters through themselves and ask only about 0x20 and above. The
// separators are refused only under m_bNameOnly, so "C:\a" can be typed in full otherwise.
bool CEditPath::AcceptsTyped(QChar ch) const {
  static constexpr std::u16string_view kInvalid = u"\"<>|\x7F";  // invalid in a long name
  static constexpr std::u16string_view kWildcards = u"*?";
  static constexpr std::u16string_view kSeparators = u"\\/:";
  const char16_t c = ch.unicode();
  if (kInvalid.find(c) != kInvalid.npos || kWildcards.find(c) != kWildcards.npos) return false;
  return !(m_bNameOnly && kSeparators.find(c) != kSeparators.npos);
}

void CEditPath::keyPressEvent(QKeyEvent* event) {
  // Has to come before the loop below, which sees only the key's own text and not the clipboard's.
  if (event->matches(QKeySequence::Paste)) {
    if (!IsPastable(QGuiApplication::clipboard()->text())) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Control keys (backspace, return, tab ...) go to the line edit as usual.
  const QString text = event->text();
  for (const QChar ch : text) {
    if (ch.unicode() >= 0x20 && !AcceptsTyped(ch)) {
      // Accepting a refused key swallows it; left unaccepted, it would travel on to the parent
      // widget.
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void CEditPath::inputMethodEvent(QInputMethodEvent* event) {
  // An input method commits text as typed characters: the refused ones drop out.
  QString commit;
  for (const QChar ch : event->commitString()) {
    if (ch.unicode() < 0x20 || AcceptsTyped(ch)) commit += ch;
  }
  if (commit == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // The copy keeps the preedit text, attributes and replacement range, so the composition goes on
  // as usual. Committing "a*b" inserts "ab".
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  // The base class handled only the copy, so the original event is accepted here.
  event->accept();
}

// The caller owns the returned menu. The clipboard is looked at once, when the menu is built.
QMenu* CEditPath::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  if (!IsPastable(QGuiApplication::clipboard()->text())) {
    // The standard entry is known by its text (before the shortcut after the tab).
    for (QAction* action : menu->actions()) {
      // "&Paste", tab, "Ctrl+V" is cut to "&Paste". Comparing with QLineEdit's own translation
      // keeps the match working in other languages.
      if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
        action->setEnabled(false);
    }
  }
  return menu;
}

void CEditPath::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(CreateContextMenu());
  menu->exec(event->globalPos());
}

void CEditPath::mousePressEvent(QMouseEvent* event) {
  // The middle button pastes the mouse selection, which is separate from the clipboard, so that is
  // the text checked.
  if (event->button() == Qt::MiddleButton &&
      !IsPastable(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void CEditPath::mouseReleaseEvent(QMouseEvent* event) {
  // The line edit pastes the selection on the middle button's release.
  if (event->button() == Qt::MiddleButton &&
      !IsPastable(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void CEditPath::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() && !IsPastable(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dragEnterEvent(event);
}

void CEditPath::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData() && !IsPastable(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dragMoveEvent(event);
}

// Checks once more at the drop itself, where the text would actually be inserted.
void CEditPath::dropEvent(QDropEvent* event) {
  if (event->mimeData() && !IsPastable(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

}  // namespace tg::gui
