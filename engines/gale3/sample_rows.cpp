#include "gale3/sample_rows.h"

#include <algorithm>
#include <span>

#include "common/console.h"
#include "common/error_stop.h"
#include "gale3/step_files.h"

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

std::vector<Row5> read_x_sample(const std::string& path, std::vector<double> (&sorted)[5]) {
  console(FreeLine() << "path=" << path);
  LineReader file;
  open_input(file, path);
  const int32_t n = line_count(file);
  console(FreeLine() << "行数＝" << n);
  if (n == 0) return {};
  FreeReader reader(file);
  std::vector<Row5> rows = read_rows5(reader, n, path);
  for (int c = 0; c < 5; ++c) sorted[c] = sorted_column(rows, c);
  return rows;
}

}  // namespace tg::gale3
