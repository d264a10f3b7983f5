// The titles of result windows: the view title of each kind and the case
// name a document's title carries, kept free of the toolkit so that they can
// be tested alone.
#pragma once

#include <string>
#include <string_view>

namespace tg::docview {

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

}  // namespace tg::docview
