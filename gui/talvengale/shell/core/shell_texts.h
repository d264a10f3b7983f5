// The shell's texts and the small rules that start-up, the About box and the
// output pane follow, kept free of the toolkit so that they can be tested
// alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/talvengale/docview/core/view_titles.h"

namespace tg::shell {

// The menu text of an application look id (one of kLookIds in
// docview/core/command_ids.h); "" for an id that names no look.
const char* LookMenuText(int id);

// The project file named on the command line: of the arguments after the
// program name, the last one that is one character long or does not begin
// with '-'. A leading '/' starts an absolute path, not a switch. Nothing when
// there are no arguments or only switches.
std::optional<std::string> FindProjectArgument(const std::vector<std::string>& arguments);

// `path` without its trailing separators ('/' or '\'); a path made of
// separators only keeps one "/". Used to make the last project folder the
// current folder.
std::string WithoutTrailingSeparators(std::string_view path);

// The About box's version line: `text` ("TALVEN Gale, Version 1.0") loses its
// last three characters and gets "<major>.<minor>" and, when `third` is 1 to
// 31, the letter 'a' - 1 + third (1.1.14 gives "1.1n").
std::string AboutVersionText(std::string_view text, int major, int minor, int third);

// The lines that one output-pane text adds: "\r\n" read as "\n", each line
// trimmed, empty lines dropped; a text without any gives one empty line.
std::vector<std::string> OutputLines(std::string_view text);

// The top index of a list box after one line was appended, when the list
// holds `count` lines, showed `topIndex` first before and has room for
// `visibleLines`: one line further once the lines from the top outnumber the
// room, else unchanged.
int TopIndexAfterAppend(int topIndex, int count, int visibleLines);

}  // namespace tg::shell
