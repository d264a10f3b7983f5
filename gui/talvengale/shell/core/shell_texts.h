// The shell's texts and the small rules that start-up, the About box and the
// output pane follow, kept free of the toolkit so that they can be tested
// alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg::shell {

// The view title of a ViewKind (0-15); empty for kind 0 and for a kind out of
// range.
std::string_view ViewTitle(int kind);

// True for the kinds whose document title carries the case name in brackets
// (maps, parameter graphs, predicted wind speed, frequency, list).
bool TitleCarriesCase(int kind);

// The title of a case's document: `name` when `suffix` (trimmed) is empty,
// else name + " - [" + trimmed suffix + "]".
std::string CaseDocumentTitle(std::string_view name, std::string_view suffix);

// The case part of a document title: what follows the first '[' (the whole
// title without one), cut before the last ']' (when there is one).
std::string CasePartOfTitle(std::string_view title);

// Case names compared without regard to ASCII letter case.
bool SameCaseName(std::string_view a, std::string_view b);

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
