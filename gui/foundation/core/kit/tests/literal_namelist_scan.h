// The value lookup exactly as the file format describes it: every call reads
// the file from its first line. The reference that the indexed lookup of
// ReadNamelistValue is checked against, and the baseline of its benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tg::gui::testing {

struct LiteralLookup {
  std::string value;
  std::size_t position = 0;  // the line after the matched entry, or where the search stopped
  bool touched = true;       // false when the key was empty and the file was left alone
};

LiteralLookup LiteralNamelistScan(const std::vector<std::string>& lines, std::string_view group,
                                  std::string_view key);

}  // namespace tg::gui::testing
