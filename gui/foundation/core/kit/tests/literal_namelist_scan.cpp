/*
 * Looks up one value by reading the given lines from the first one on each call, with no index or
 * other state kept between calls. StripNamelistLine prepares each line, SplitValueList cuts it at
 * '=', and the pieces are compared with the wanted group and key. After a match, the lines that
 * follow are joined to the value until another entry or group begins. Doubled quotes travel as
 * kMark until the value is complete.
 */
#include "gui/foundation/core/kit/tests/literal_namelist_scan.h"

#include <algorithm>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui::testing {

namespace {

// Written apart from the library on purpose: a doubled single quote inside a
// single-quoted stretch is held as U+FFFF while the value is taken apart.
const std::string kMark = "\xEF\xBF\xBF";

// Only a doubled quote inside single quotes is marked: 'it''s' gets one mark, while '' alone is an
// opening and a closing quote and stays.
std::string MarkDoubled(const std::string& s) {
  std::string out;
  char open = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (open == 0 && (c == '\'' || c == '"')) {
      open = c;
    } else if (open != 0 && c == open) {
      if (c == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
        out += kMark;
        ++i;
        continue;
      }
      open = 0;
    }
    out += c;
  }
  return out;
}

std::string Replaced(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::string LeftTrimmed(const std::string& s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  return s.substr(b);
}

void StripEnds(std::string& s, char c) {
  while (!s.empty() && s.front() == c) s.erase(0, 1);
  while (!s.empty() && s.back() == c) s.pop_back();
}

}  // namespace

LiteralLookup LiteralNamelistScan(const std::vector<std::string>& lines, std::string_view group,
                                  std::string_view keyText) {
  LiteralLookup out;
  // 1. The key: trimmed, blanks removed, '%' read as '.'.
  std::string key = WithoutBlanks(tg::trim(keyText));
  if (key.empty()) {
    out.touched = false;
    return out;
  }
  key = Replaced(key, '%', '.');
  // 2.-4. From the first line: the group line, then its entries.
  bool inGroup = false;
  std::size_t pos = 0;
  while (pos < lines.size()) {
    std::string line = lines[pos++];
    if (!StripNamelistLine(line)) continue;
    if (line[0] == '&') {
      if (inGroup) break;
      if (line.size() > 1 && tg::iequals(LeftTrimmed(line.substr(1)), group)) inGroup = true;
      continue;
    }
    if (!inGroup) continue;
    std::vector<std::string> pieces;
    if (SplitValueList(pieces, Replaced(MarkDoubled(line), '\'', '"'), "=") < 2) continue;
    if (!tg::iequals(Replaced(WithoutBlanks(pieces[0]), '%', '.'), key)) continue;
    // 5. The value, and the continuation lines after it.
    std::string value = pieces[1];
    // Kept before the continuation lines move pos on: the reported position is the line after the
    // entry itself.
    const std::size_t matched = pos;
    while (pos < lines.size()) {
      std::string next = lines[pos++];
      if (!StripNamelistLine(next)) continue;
      if (next[0] == '&') break;
      std::vector<std::string> more;
      if (SplitValueList(more, MarkDoubled(next), "=") >= 2) break;
      if (more.empty()) continue;
      while (!value.empty() && value.back() == ',') value.pop_back();
      if (!value.empty()) value += ", ";
      value += more[0];
    }
    // 6.-7.
    if (value.find(',') == std::string::npos) {
      // A list keeps its quotes, since stripping 'a', 'b' would take only the outer two.
      StripEnds(value, '\'');
      StripEnds(value, '"');
    }
    value = Replaced(value, '\'', '"');
    // Must follow the quote replacement above, or the restored single quotes would turn into
    // double ones.
    for (std::size_t at = value.find(kMark); at != std::string::npos; at = value.find(kMark, at))
      value.replace(at, kMark.size(), "'");
    out.value = value;
    out.position = matched;
    return out;
  }
  out.position = pos;
  return out;
}

}  // namespace tg::gui::testing
