// The Qt adapters of the shared user-interface routines.
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "gui/foundation/qt/UiUtilities.h"

namespace tg::gui {
namespace {

// Writes a menu as one string: each action is its text or "-", a submenu follows in brackets by
// recursion, and a space ends every entry, including the last one inside the brackets.
QString Spell(const QMenu& menu) {
  QString s;
  for (const QAction* a : menu.actions()) {
    s += a->isSeparator() || a->text().isEmpty() ? "-" : a->text();
    if (a->menu()) s += "[" + Spell(*a->menu()) + "]";
    s += " ";
  }
  return s;
}

// The leading separator and the textless item go, the pair after "A" shrinks to one, and the
// trailing one goes. The submenu loses both of its separators, leaving "A - B[X ] ".
TEST(RemoveEmptyMenuItemsQt, SeparatorsAndTextlessItemsAreTidiedInSubMenusToo) {
  QMenu menu;
  menu.addSeparator();
  menu.addAction("");  // an item without text counts as a separator
  menu.addAction("A");
  menu.addSeparator();
  menu.addSeparator();
  QMenu* sub = menu.addMenu("B");
  sub->addSeparator();
  sub->addAction("X");
  sub->addSeparator();
  menu.addSeparator();
  RemoveEmptyMenuItems(&menu);
  EXPECT_EQ(Spell(menu), "A - B[X ] ");

  QMenu only_separators;
  only_separators.addSeparator();
  only_separators.addSeparator();
  RemoveEmptyMenuItems(&only_separators);
  EXPECT_TRUE(only_separators.actions().isEmpty());
}

TEST(GetSelectedListItems, RowsAscendingEachOnce) {
  QListWidget list;
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < 8; ++i) list.addItem(QString::number(i));
  EXPECT_TRUE(GetSelectedListItems(&list).empty());
  // Row 5 is selected before row 2, so the expected {2, 5} proves row order rather than selection
  // order.
  list.item(5)->setSelected(true);
  list.item(2)->setSelected(true);
  EXPECT_EQ(GetSelectedListItems(&list), (std::vector<int>{2, 5}));

  QTableWidget table(4, 3);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  // With MultiSelection the second selectRow adds to the first. Two rows of three columns make six
  // selected cells, yet each row may be reported only once.
  table.setSelectionMode(QAbstractItemView::MultiSelection);
  table.selectRow(3);
  table.selectRow(1);
  EXPECT_EQ(GetSelectedListItems(&table), (std::vector<int>{1, 3}));
  EXPECT_TRUE(GetSelectedListItems(nullptr).empty());
}

TEST(GetPrinterDevMode, UnknownPrinterGivesFalseAndLeavesThePrinter) {
  QPrinter printer;
  const QString before = printer.printerName();
  // A failed lookup must not switch the printer, so the name is compared with the one saved
  // beforehand.
  EXPECT_FALSE(GetPrinterDevMode("No Such Printer 4711", printer));
  EXPECT_FALSE(GetPrinterDevMode("", printer));
  EXPECT_EQ(printer.printerName(), before);
  EXPECT_EQ(GetDeviceNameFromDevNames(&printer), before);
  EXPECT_EQ(GetDeviceNameFromDevNames(nullptr), "");
}

TEST(CopyTextToClipboard, TextJoinsTheCommandsOneClipboardData) {
  EXPECT_FALSE(CopyTextToClipboard("x", nullptr));
  // Allocated without a parent because setMimeData takes ownership later; it must not be deleted
  // here after that.
  auto* data = new QMimeData;
  EXPECT_TRUE(CopyTextToClipboard("", data));
  // Even empty text must register a text format.
  EXPECT_TRUE(data->hasText());
  // A view adds its picture to the same data, then sets it once.
  EXPECT_TRUE(CopyTextToClipboard("Site\tU\nA\t42.1\n", data));
  data->setData("image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>");
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->text(), "Site\tU\nA\t42.1\n");
  EXPECT_TRUE(held->hasFormat("image/svg+xml"));
}

}  // namespace
}  // namespace tg::gui
