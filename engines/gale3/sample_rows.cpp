#include "gale3/sample_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "common/console.h"
#include "common/error_stop.h"
#include "gale3/step_files.h"

namespace tg::gale3 {

std::vector<Row5> read_rows5(FreeReader& reader, int32_t n) {
  std::vector<Row5> rows(static_cast<std::size_t>(std::max<int32_t>(n, 0)));
  for (Row5& row : rows) {
    const int status = reader.read_row(row[0], row[1], row[2], row[3], row[4]);
    if (status != kReadOk) read_error_stop(reader.lines(), status);
    // The samples are single-precision values: anything beyond that range
    // is damage, and its powers of ten would not be finite.
    for (const double v : row) {
      if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) read_error_stop(reader.lines(), kReadBadValue);
    }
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
  // An earlier step refuses a list without typhoons; an empty sample here
  // is damage, and fitting nothing would leave the next steps the models of
  // an earlier run.
  if (n == 0) error_stop(kErrorRead, 0, path + ": no typhoon in the observed sample");
  FreeReader reader(file);
  std::vector<Row5> rows = read_rows5(reader, n);
  for (int c = 0; c < 5; ++c) sorted[c] = sorted_column(rows, c);
  return rows;
}

}  // namespace tg::gale3
