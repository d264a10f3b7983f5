/*
 * Converts text between control files and the tools. Quoted prepares a value for writing; both
 * ReadText forms fetch one and pass it through StripStoredText. The number helpers turn unreadable
 * text into 0, so callers cannot tell it from a real 0.
 */
#include "tools/blenddesk/core/control_text.h"

#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::blenddesk {

std::string Quoted(std::string_view value) {
  std::string out = "'";
  // Doubling keeps an inner quote from ending the value: it's becomes 'it''s'.
  for (const char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

namespace {

// The lookup keeps the quotes of a value that holds a comma (as double
// quotes); a stored text never begins or ends with a quote of its own.
std::string StripStoredText(const std::string& value) {
  const auto isTrimmed = [](char c) {
    return c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '\r' || c == '\n';
  };
  // Both ends move inward past any mix of blanks and quotes and stop when they meet, so a value of
  // quotes alone becomes empty.
  std::size_t b = 0;
  std::size_t e = value.size();
  while (b < e && isTrimmed(value[b])) ++b;
  while (e > b && isTrimmed(value[e - 1])) --e;
  return value.substr(b, e - b);
}

}  // namespace

std::string ReadText(tg::gui::NamelistFile& file, std::string_view group, std::string_view key) {
  return StripStoredText(tg::gui::ReadNamelistValue(file, group, key));
}

std::string ReadText(tg::gui::CheckedNamelist& file, std::string_view group, std::string_view key) {
  return StripStoredText(file.Value(group, key, tg::gui::Need::Optional).value_or(""));
}

int LeadingInt(std::string_view text) { return tg::gui::ParseLeadingInt(text).value_or(0); }

double LeadingReal(std::string_view text) { return tg::gui::ParseLeadingReal(text).value_or(0.0); }

std::string FolderOf(std::string_view filePath) {
  return tg::gui::SplitFolderAndFileName(filePath).folder;
}

std::string AbsoluteOrEmpty(std::string_view stored, std::string_view base) {
  const std::string trimmed = tg::trim(stored);
  // Tested after trimming, so a path of blanks alone also stays empty.
  if (trimmed.empty()) return trimmed;
  return tg::gui::MakeAbsolutePath(trimmed, base);
}

}  // namespace tg::blenddesk
