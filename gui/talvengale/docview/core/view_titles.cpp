/*
 * Builds and takes apart the titles by which a case's result windows are found again.
 * CaseDocumentTitle puts the case name in brackets behind the view title, and CasePartOfTitle gets
 * it back for SameCaseName to compare, so the two must keep to the same bracket format.
 */
#include "gui/talvengale/docview/core/view_titles.h"

#include <array>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::docview {

namespace {

// View titles by ViewKind.
constexpr std::array<std::string_view, kViewKindCount> kViewTitles = {
    "",
    "JMA Best track data",
    "Prediction Sites",
    "Estimated probability distribution of tropical cyclone parameters",
    "Probability distribution of generated tropical cyclones",
    "Estimated probability distribution of tropical cyclone parameters",
    "Estimated topographic multiplier",
    "Composition of the tropical wind and the seasonal wind",
    "Estimated probability distribution of the annual maximam wind speed of tropical cyclone",
    "Estimated probability distribution of the annual maximam wind speed of tropical cyclone",
    "Prediction sites",
    "Estimated probability distribution of tropical cyclone parameters",
    "Probability distribution of generated tropical cyclones",
    "Estimated probability distribution of tropical cyclone parameters",
    "List",
    "Design Site & Speed up ratio",
};

}  // namespace

std::string_view ViewTitle(int kind) {
  if (kind < 0 || kind >= kViewKindCount) return {};
  return kViewTitles[static_cast<std::size_t>(kind)];
}

bool TitleCarriesCase(int kind) {
  // Kind 7 (composition) and 15 (design site) keep a title of their own.
  return kind >= 1 && kind <= 14 && kind != 7;
}

std::string CaseDocumentTitle(std::string_view name, std::string_view suffix) {
  // A suffix of blanks counts as none, so no empty brackets appear; "List" with " Case1 " gives
  // "List - [Case1]".
  const std::string trimmed = tg::trim(suffix);
  if (trimmed.empty()) return std::string(name);
  return fmt::format("{} - [{}]", name, trimmed);
}

// Taking the first '[' and the last ']' keeps brackets inside a case name: "List - [A[1]]" gives
// "A[1]". This relies on the view title before it having no '[' of its own.
std::string CasePartOfTitle(std::string_view title) {
  if (const auto open = title.find('['); open != std::string_view::npos)
    title.remove_prefix(open + 1);
  if (const auto close = title.rfind(']'); close != std::string_view::npos)
    title = title.substr(0, close);
  return std::string(title);
}

bool SameCaseName(std::string_view a, std::string_view b) { return tg::iequals(a, b); }

}  // namespace tg::docview
