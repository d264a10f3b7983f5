/*
 * Tidies separators in menu trees and prepares requests for the file dialog.
 * EmptyMenuItemsToRemove works on flags alone and returns positions, which RemoveEmptyMenuItems
 * erases level by level. ShowFileDialog turns a NUL-separated filter into display strings with
 * ConvertFileFilter, fills the request from the spec and the caller's path, and writes the path
 * back only after a choice.
 */
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"

#include <algorithm>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

// Returns positions from high to low. Of several separators in a row the last stays: for empty,
// empty, A, empty, empty, B, empty the walk removes 6, 3 and 0, the step after it adds 1, and A,
// separator, B remain.
std::vector<std::size_t> EmptyMenuItemsToRemove(const std::vector<bool>& has_text) {
  std::vector<std::size_t> removed;
  bool trailing = true;         // no item with text seen yet, walking from the end
  bool separator_seen = false;  // the next item that stays is a separator
  for (std::size_t i = has_text.size(); i-- > 0;) {
    if (has_text[i]) {
      trailing = false;
      separator_seen = false;
    } else if (i == 0 || trailing || separator_seen) {
      removed.push_back(i);
    } else {
      separator_seen = true;
    }
  }
  // After the walk, a separator left first (position 0 is never kept as one,
  // but a separator after removed leading ones is) goes too.
  std::vector<bool> gone(has_text.size(), false);
  for (std::size_t i : removed) gone[i] = true;
  std::size_t first = 0;
  while (first < has_text.size() && gone[first]) ++first;
  // One check is enough, since the walk never leaves two separators in a row. When all items are
  // empty, first equals the size and nothing is added.
  if (first < has_text.size() && !has_text[first]) {
    removed.push_back(first);
    std::sort(removed.rbegin(), removed.rend());
  }
  return removed;
}

void RemoveEmptyMenuItems(std::vector<MenuItem>& menu) {
  std::vector<bool> has_text;
  for (const auto& item : menu) has_text.push_back(!item.text.empty());
  // Erasing from the highest position down keeps the remaining positions valid.
  for (std::size_t i : EmptyMenuItemsToRemove(has_text))
    menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(i));
  for (auto& item : menu) {
    if (!item.text.empty()) RemoveEmptyMenuItems(item.submenu);
  }
}

// Expects description and patterns in turn, each ended by NUL: "Data", "*.dat;*.txt" becomes "Data
// (*.dat *.txt)". The view must span the embedded NULs; an empty part ends the list.
std::vector<std::string> ConvertFileFilter(std::string_view filter) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos < filter.size() && filter[pos] != '\0') {
    const std::size_t end = filter.find('\0', pos);
    const std::size_t stop = end == std::string_view::npos ? filter.size() : end;
    parts.emplace_back(filter.substr(pos, stop - pos));
    pos = stop + 1;
  }
  std::vector<std::string> filters;
  // A last description without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    std::size_t p = 0;
    const std::string& list = parts[i + 1];
    while (p <= list.size()) {
      const std::size_t semi = std::min(list.find(';', p), list.size());
      const std::string one = trim(std::string_view(list).substr(p, semi - p));
      if (!one.empty()) {
        if (!patterns.empty()) patterns += ' ';
        patterns += one == "*.*" ? "*" : one;
      }
      p = semi + 1;
    }
    // A description that already ends with exactly these patterns is not
    // given them twice ("Data (*.dat)").
    const std::string tail = "(" + patterns + ")";
    const std::string desc = trim_right(parts[i]);
    // The size test comes first because the unsigned subtraction would wrap for a short
    // description.
    const bool has_tail = desc.size() >= tail.size() &&
                          desc.compare(desc.size() - tail.size(), tail.size(), tail) == 0;
    filters.push_back(has_tail ? desc : parts[i] + " " + tail);
  }
  return filters;
}

// `path` goes in as the proposal and comes out as the choice; on cancel it stays unchanged.
bool ShowFileDialog(UiService& ui, bool open, const FileDialogSpec& spec, std::string& path) {
  FileDialogRequest request;
  request.open = open;
  request.title = spec.title;
  request.filters = ConvertFileFilter(spec.filter);
  const FolderAndFileName proposed = SplitFolderAndFileName(trim(path));
  const std::string initial = trim(spec.initial_folder);
  // A given initial folder outranks the folder in `path`, but the file name is still taken from
  // `path`.
  request.folder = initial.empty() ? proposed.folder : to_slash(initial);
  request.file_name = proposed.fileName;
  std::string suffix = trim(spec.default_extension);
  while (!suffix.empty() && suffix.front() == '.') suffix.erase(suffix.begin());
  request.default_suffix = suffix;

  const auto chosen = ui.ShowFileDialog(request);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

}  // namespace tg::gui
