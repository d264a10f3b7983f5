// Qt parts of the shared user-interface routines: the menu tidy on a QMenu,
// the selected rows of a view, printer set-up by name and the clipboard text
// of a copy command.
#pragma once

#include <QString>
#include <vector>

class QAbstractItemView;
class QMenu;
class QMimeData;
class QPrinter;

namespace tg::gui {

// RemoveEmptyMenuItems on a QMenu: separators (and items without text) at the
// start and end go, runs of them shrink to one; sub-menus are tidied too.
void RemoveEmptyMenuItems(QMenu* menu);

// GetSelectedListItems: the rows of `view` that hold a selection, ascending.
std::vector<int> GetSelectedListItems(const QAbstractItemView* view);

// GetPrinterDevMode: sets `printer` up for the installed printer `name`;
// false, `printer` unchanged, when no printer of that name is installed.
bool GetPrinterDevMode(const QString& name, QPrinter& printer);
// GetDeviceNameFromDevNames: the printer's name; empty for none.
QString GetDeviceNameFromDevNames(const QPrinter* printer);

// CopyTextToClipboard: puts `text` into the copy command's one clipboard
// data, to which views add their SVG and image before they set it on the
// clipboard (setting replaces the clipboard's contents). False without data.
bool CopyTextToClipboard(const QString& text, QMimeData* data);

}  // namespace tg::gui
