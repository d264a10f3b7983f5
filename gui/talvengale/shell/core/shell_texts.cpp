/*
 * Stateless helpers that work out texts, paths and list positions from their arguments alone, so
 * they can be called in any order.
 */
#include "gui/talvengale/shell/core/shell_texts.h"

#include <array>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

const char* LookMenuText(int id) {
  // The texts in the order of kLookIds.
  static constexpr const char* kTexts[] = {
      "Windows &2000",       "Office &XP",          "&Windows XP", "Office 200&3",
      "Visual Studio 200&5", "Visual Studio 200&8", "&Blue Style", "B&lack Style",
      "&Silver Style",       "&Aqua Style",         "Win&dows 7",
  };
  // Catches a differing number of texts and ids when compiling; a swapped order still compiles and
  // would label the wrong look.
  static_assert(std::size(kTexts) == std::size(kLookIds));
  for (std::size_t i = 0; i < std::size(kLookIds); ++i)
    if (kLookIds[i] == id) return kTexts[i];
  return "";
}

std::optional<std::string> FindProjectArgument(const std::vector<std::string>& arguments) {
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
    // A lone "-" passes by its length; the empty check must come before front(), which is
    // undefined on an empty string.
    if (it->size() == 1 || (!it->empty() && it->front() != '-')) return *it;
  }
  return std::nullopt;
}

std::string WithoutTrailingSeparators(std::string_view path) {
  const auto last = path.find_last_not_of("/\\");
  if (last == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
  return std::string(path.substr(0, last + 1));
}

std::string AboutVersionText(std::string_view text, int major, int minor, int third) {
  // The size check keeps the unsigned subtraction from wrapping round, so a text under three
  // characters leaves an empty prefix.
  std::string out(text.substr(0, text.size() >= 3 ? text.size() - 3 : 0));
  out += fmt::format("{}.{}", major, minor);
  if (third >= 1 && third <= 31) out += static_cast<char>(96 + third);
  return out;
}

std::vector<std::string> OutputLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Ends because the last piece sets end to the size and start one beyond it. For "a\n" the final
  // pass has start 2, equal to the size, and yields an empty piece that is dropped.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = tg::trim(text.substr(start, end - start));  // also drops a CR
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

int TopIndexAfterAppend(int topIndex, int count, int visibleLines) {
  // With room for 10 lines and top index 0, the 10th line changes nothing and the 11th gives 1.
  if (count > 0 && count - topIndex > visibleLines) return topIndex + 1;
  return topIndex;
}

}  // namespace tg::shell
