/*
 * Walks a table file line by line: a '#' line moves the section counter forward, and any other
 * non-blank line is split into numbers, checked against the current section and handed to the
 * caller's callback. The callback cannot stop the loop itself; it leaves a reason in a string
 * shared through DrawDataRow, which the loop tests after each call. Row counts, missing sections
 * and a cut last line are settled once a section or the file ends, after its rows have been
 * delivered.
 */
#include "gui/foundation/core/drawdata/drawdata_files.h"

#include <limits>

#include <fmt/format.h>

#include "common/free_format.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

// An index past the end of the row gives 0 with no fault, because Real supplies 0.0 there.
int32_t DrawDataRow::Int(std::size_t i) const {
  const double v = Real(i);
  // The range test comes before the cast, which would be undefined for a value outside 32 bits:
  // 2147483647 passes, 2147483648 is refused, and 2.5 already fails the trunc test.
  if (v == std::trunc(v) && v >= std::numeric_limits<int32_t>::min() &&
      v <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(v);
  if (!m_fault) m_fault = fmt::format("value {} = {} is not a whole number", i + 1, v);
  return 0;
}

namespace {

std::string Expected(const DrawDataSection& s) {
  return s.least == s.most ? fmt::format("{}", s.least) : fmt::format("{} to {}", s.least, s.most);
}

}  // namespace

bool ReadDrawDataTable(const std::string& path, std::span<const DrawDataSection> sections,
                       const std::function<void(int section, const DrawDataRow& row)>& row,
                       ErrorSlot error) {
  std::string bytes;
  if (!tg::read_file_bytes(path, bytes)) return FailOpen(error, path);
  const auto fail = [&](std::string_view why, std::size_t line) {
    return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, why),
                static_cast<int64_t>(line));
  };
  tg::LineReader reader;
  reader.set_text(tg::is_valid_utf8(bytes) ? bytes : tg::decode_text(bytes), path);
  const std::size_t lineCount = reader.lines().size();
  // At least 1, so that an error about a file without lines still names a line.
  const std::size_t last = std::max<std::size_t>(lineCount, 1);

  int section = -1;
  std::size_t headingLine = 0;
  std::size_t rowsInSection = 0;
  bool holdsSomething = false;
  // A section whose row count is fixed is checked when it ends.
  const auto endSection = [&](std::size_t line) {
    if (section < 0) return true;
    const DrawDataSection& s = sections[static_cast<std::size_t>(section)];
    if (s.rows && rowsInSection != *s.rows)
      return fail(fmt::format("the section that begins on line {} holds {} rows where it takes {}",
                              headingLine, rowsInSection, *s.rows),
                  line);
    return true;
  };

  std::string line;
  std::vector<std::string> pieces;
  std::vector<double> values;
  // Never reset: the first fault ends the read, so each row starts with it empty.
  std::optional<std::string> fault;
  std::size_t number = 0;
  while (reader.next(line)) {
    // Blank lines count too, which keeps the number equal to the line in the file.
    ++number;
    const std::string text = tg::trim(line);
    if (text.empty()) continue;
    holdsSomething = true;
    if (text[0] == '#') {
      if (!endSection(number)) return false;
      // section + 1 is the number of headings met so far: with two sections, the third heading
      // finds section = 1 and is refused, as 2 >= 2.
      if (static_cast<std::size_t>(section + 1) >= sections.size())
        return fail(fmt::format("a heading beyond the {} sections of the file", sections.size()),
                    number);
      ++section;
      headingLine = number;
      rowsInSection = 0;
      continue;
    }
    if (section < 0) return fail("a row before the first '#' heading", number);
    const DrawDataSection& s = sections[static_cast<std::size_t>(section)];
    pieces.clear();
    SplitValueList(pieces, text, ",");
    if (pieces.size() < s.least || pieces.size() > s.most)
      return fail(
          fmt::format("a row of {} values where the section takes {}", pieces.size(), Expected(s)),
          number);
    values.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      double v = 0.0;
      if (!tg::parse_double(pieces[i], v) || !std::isfinite(v))
        return fail(fmt::format("value {} = {} is not a number", i + 1, pieces[i]), number);
      values.push_back(v);
    }
    row(section, DrawDataRow(values, fault));
    if (fault) return fail(*fault, number);
    ++rowsInSection;
  }
  if (!holdsSomething) return fail("the file is empty", last);
  // Tested before the row and section counts, so a file that ends mid-line is reported as cut and
  // not as short of rows.
  if (!bytes.empty() && bytes.back() != '\n')
    return fail("the last line has no line end: the file is cut", last);
  if (!endSection(last)) return false;
  if (static_cast<std::size_t>(section + 1) < sections.size())
    return fail(fmt::format("the file ends after {} of its {} sections: it is cut", section + 1,
                            sections.size()),
                last);
  return true;
}

}  // namespace tg::gui
