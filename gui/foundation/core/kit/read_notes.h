// Notes a lenient reader leaves for the output pane: where it cut a count
// that the file could not fill, one text each, "<path>, line <n>: ..." (or
// "byte <n>" in a binary file).
#pragma once

#include <string>
#include <vector>

namespace tg::gui {

using ReadNotes = std::vector<std::string>;

}  // namespace tg::gui
