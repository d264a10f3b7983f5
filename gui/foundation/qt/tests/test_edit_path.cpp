// The path edit box: typed characters that may not stand in a name do
// nothing, and every paste route refuses an invalid text whole.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>

#include <gtest/gtest.h>

#include "gui/foundation/qt/CEditPath.h"

namespace tg::gui {
namespace {

// Sends made-up events straight to the edit box, so typing, input methods, shortcuts, drops and
// the middle button run through its own handlers. Two rules come out. Typed text is filtered one
// character at a time, and m_bNameOnly decides whether separators pass. Pasted or dropped text is
// taken whole or refused whole, and separators make it invalid even with m_bNameOnly off. The
// clipboard is shared by the whole application, so each paste is preceded by setting its text.
void Type(QWidget& w, const QString& text) {
  for (const QChar ch : text) {
    // The key code is 0 and only the event's text carries the character, so the box has to judge
    // by the text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&w, &press);
  }
}

void Key(QWidget& w, int key, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(&w, &press);
}

TEST(CEditPath, TypingFollowsThePathCharacterClasses) {
  struct Case {
    bool name_only;
    QString typed;
    QString expected;
  } cases[] = {
      {true, "a\\b/c:d", "abcd"},
      {false, "a\\b/c:d", "a\\b/c:d"},
      {false, "x*y?z\"<>|", "xyz"},
      {true, "x*y?z\"<>|", "xyz"},
      {true, "台風 data-1.tvi", "台風 data-1.tvi"},
  };
  for (const auto& c : cases) {
    CEditPath edit;
    edit.m_bNameOnly = c.name_only;
    Type(edit, c.typed);
    EXPECT_EQ(edit.text(), c.expected) << c.typed.toStdString();
  }
  // An input method's committed text follows the same rule, character by character.
  CEditPath ime;
  ime.m_bNameOnly = true;
  QInputMethodEvent commit;
  // The slash is refused because of m_bNameOnly and the star in either mode. The four characters
  // around them stay, so a commit is not refused as a whole.
  commit.setCommitString("台風/*資料");
  QApplication::sendEvent(&ime, &commit);
  EXPECT_EQ(ime.text(), "台風資料");

  // Control keys still edit.
  CEditPath edit;
  Type(edit, "abc");
  // This event carries no text, so the character filter must let it through to the normal editing.
  Key(edit, Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(edit.text(), "ab");
}

TEST(CEditPath, KeyboardPasteIsRefusedWholeForAnInvalidText) {
  for (const auto& keys :
       {std::pair{int(Qt::Key_V), Qt::KeyboardModifiers(Qt::ControlModifier)},
        std::pair{int(Qt::Key_Insert), Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    CEditPath edit;  // not name-only: the paste test refuses separators all the same
    QGuiApplication::clipboard()->setText("dir\\name");
    Key(edit, keys.first, keys.second);
    EXPECT_EQ(edit.text(), "");
    QGuiApplication::clipboard()->setText("a*b");
    Key(edit, keys.first, keys.second);
    EXPECT_EQ(edit.text(), "");
    // A valid text shows that the shortcut does paste. Without it, the two empty results above
    // could come from a key that does nothing.
    QGuiApplication::clipboard()->setText("plain");
    Key(edit, keys.first, keys.second);
    EXPECT_EQ(edit.text(), "plain");
  }
}

TEST(CEditPath, ContextMenuPasteIsDisabledForAnInvalidText) {
  CEditPath edit;
  const auto paste_enabled = [&] {
    // A new menu for each call, so the paste entry reflects the clipboard of that moment. The
    // caller owns the menu, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
    for (QAction* a : menu->actions()) {
      // Only the start is compared, since Qt may append the shortcut to the entry's text. Going
      // through tr() keeps the match working in a translated program.
      if (a->text().startsWith(QLineEdit::tr("&Paste"))) return a->isEnabled();
    }
    ADD_FAILURE() << "no paste entry";
    return false;
  };
  QGuiApplication::clipboard()->setText("C:\\data");
  EXPECT_FALSE(paste_enabled());
  QGuiApplication::clipboard()->setText("data");
  EXPECT_TRUE(paste_enabled());
}

TEST(CEditPath, DropOfAnInvalidTextIsRefused) {
  CEditPath edit;
  edit.resize(200, 24);
  QMimeData bad;
  bad.setText("a/b");
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &bad, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(edit.text(), "");

  // The drag is turned away as it enters the box, not only when it is dropped.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &bad, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST(CEditPath, MiddleButtonPasteOfAnInvalidSelectionIsRefused) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The selection clipboard belongs to systems such as X11; elsewhere there is nothing to paste
  // with the middle button.
  if (!clipboard->supportsSelection()) GTEST_SKIP() << "no selection clipboard on this platform";
  CEditPath edit;
  edit.resize(200, 24);
  clipboard->setText("a:b", QClipboard::Selection);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                    Qt::MiddleButton, Qt::NoModifier);
  // QLineEdit pastes the selection when the middle button is released, so a press alone would
  // prove nothing.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &press);
  QApplication::sendEvent(&edit, &release);
  EXPECT_EQ(edit.text(), "");
}

}  // namespace
}  // namespace tg::gui
