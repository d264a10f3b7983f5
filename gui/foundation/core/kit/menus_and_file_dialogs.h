// Small user-interface routines that every GUI program shares, in their
// toolkit-free part: tidying a menu's separators, the file dialog request
// (the Qt layer adds the QMenu adapter, list selections, printers and the
// clipboard).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

// Positions of the items that RemoveEmptyMenuItems removes from one menu
// level, in descending order. `has_text[i]` tells whether item i has text (an
// item without text counts as a separator). Leading and trailing separators
// go, and every run of separators shrinks to one; items with text stay.
std::vector<std::size_t> EmptyMenuItemsToRemove(const std::vector<bool>& has_text);

// A plain menu: an item with text may open a sub-menu; an item without text
// is a separator.
struct MenuItem {
  std::string text;
  std::vector<MenuItem> submenu;
};

// RemoveEmptyMenuItems: tidies `menu` and, recursively, every sub-menu of an
// item with text (a sub-menu left empty keeps its entry).
void RemoveEmptyMenuItems(std::vector<MenuItem>& menu);

// The filters of a file dialog from a filter text of pairs, each part ended
// by NUL and the whole by a second NUL ("Text\0*.txt;*.csv\0All\0*.*\0\0"):
// one "description (patterns)" per pair, ';' between patterns becomes a blank
// and "*.*" becomes "*" (a name without extension matches it too). A
// description that already ends with "(patterns)" stays as it is.
std::vector<std::string> ConvertFileFilter(std::string_view filter);

// The caller's request of a file dialog.
struct FileDialogSpec {
  std::string filter;          // NUL-separated pairs, see ConvertFileFilter
  std::string initial_folder;  // empty: the folder of the proposed path
  std::string title;
  std::string default_extension;  // such as ".tgdb"; may be empty
};

// ShowFileDialog: asks `ui` for a file to open (`open`) or a name to save
// under. On entry `path` proposes a file (its folder opens first when the
// spec names none); on OK it becomes the full chosen path and the result is
// true; on Cancel it stays as it was. The process's current folder is never
// changed.
bool ShowFileDialog(UiService& ui, bool open, const FileDialogSpec& spec, std::string& path);

}  // namespace tg::gui
