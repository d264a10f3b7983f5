#include "gui/foundation/core/drawdata/drawdata_files.h"

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

double DrawDataRow::Real(std::size_t i, double missing) const {
  if (i >= m_pieces.size()) return missing;
  return ParseLeadingReal(m_pieces[i]).value_or(0.0);
}

int32_t DrawDataRow::Int(std::size_t i, int32_t missing) const {
  if (i >= m_pieces.size()) return missing;
  return ParseLeadingInt(m_pieces[i]).value_or(0);
}

bool ReadDrawDataTable(const std::string& path,
                       const std::function<void(int section, const DrawDataRow& row)>& row) {
  tg::LineReader reader;
  if (!reader.open(path)) return false;
  int section = -1;
  std::string line;
  std::vector<std::string> pieces;
  while (reader.next(line)) {
    const std::string text = tg::trim(line);
    if (text.empty()) continue;
    if (text[0] == '#') {
      ++section;
      continue;
    }
    pieces.clear();
    SplitValueList(pieces, text, " ");
    row(section, DrawDataRow(std::move(pieces)));
  }
  return true;
}

}  // namespace tg::gui
