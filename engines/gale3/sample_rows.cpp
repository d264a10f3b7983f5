#include "sample_rows.h"

#include <algorithm>
#include <span>

#include "error_stop.h"

namespace tg::gale3 {

std::vector<Row5> read_rows5(FreeReader& reader, int32_t n, const std::string& path) {
  std::vector<Row5> rows(static_cast<std::size_t>(std::max<int32_t>(n, 0)));
  for (Row5& row : rows) {
    const int status = reader.read_array(std::span<double>(row));
    if (status != kReadOk) error_stop(kErrorRead, status, path);
  }
  return rows;
}

std::vector<double> sorted_column(const std::vector<Row5>& rows, int column) {
  std::vector<double> values;
  values.reserve(rows.size());
  for (const Row5& row : rows) values.push_back(row[static_cast<std::size_t>(column)]);
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace tg::gale3
