// Following a text file that another process is still writing, such as an
// engine's log: the complete lines from a given line on.
#pragma once

#include <string>
#include <vector>

namespace tg::gui {

// ReadLinesFrom: appends to `lines` every complete line (one that ends with
// "\n"; text after the last "\n" is still being written and waits for the
// next call) whose 0-based index is at least firstLine, trimmed of blanks
// (a CR line end goes too). Returns firstLine plus the number of lines
// appended: the firstLine of the next poll. 0 when the file cannot be opened.
// The file is read without locking it, so its writer goes on undisturbed.
int ReadLinesFrom(const std::string& path, int firstLine, std::vector<std::string>& lines);

}  // namespace tg::gui
