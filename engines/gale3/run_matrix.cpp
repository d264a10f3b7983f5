// The eigenvector matrix is orthonormal, so its inverse is its transpose.
#include "gale3/run_matrix.h"

#include <array>
#include <cstddef>
#include <string>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

using Row = std::array<double, 5>;

std::string f10_tab_row(const Row& values) {
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) line += '\t';
    append_f(line, values[k], 10, 4);
  }
  return line;
}

}  // namespace

void make_matrix(const std::string& sid, const std::string& zck_folder,
                 const std::string& step4_folder) {
  const std::string input_path = zck_folder + sid + "e.txt";
  console(FreeLine() << "path=" << input_path);
  LineReader input;
  open_input(input, input_path);
  FreeReader reader(input);

  // Blocks of <sid>e.txt: mean (1 line), covariance (5), eigenvalues (1),
  // eigenvectors (5); each a count line, a label line and its rows. Every
  // value is needed, so a file that ends early or holds something else is a
  // read error rather than a matrix of zeros.
  Row mean{};
  std::array<Row, 5> skipped{}, e{};
  Row eigenvalues{};
  const auto read_block = [&](int32_t expected, Row* rows) {
    int32_t count = 0;
    int status = reader.read(count);
    if (status == kReadOk && count != expected) read_error_stop(input, 0);
    if (status == kReadOk) status = reader.skip_line();
    for (int32_t r = 0; status == kReadOk && r < expected; ++r) status = reader.read_array(rows[r]);
    if (status != kReadOk) read_error_stop(input, status);
  };
  read_block(1, &mean);
  read_block(5, skipped.data());
  read_block(1, &eigenvalues);
  read_block(5, e.data());

  std::array<Row, 5> m{};
  for (std::size_t r = 0; r < 5; ++r) {
    for (std::size_t c = 0; c < 5; ++c) m[r][c] = e[c][r];
  }

  TextOut out(step4_folder + "matrix" + sid + ".txt");
  out.line(FreeLine() << "Averagevalue");
  out.line(f10_tab_row(mean));
  out.line(FreeLine() << "Inverse Matrix");
  for (const Row& row : m) out.line(f10_tab_row(row));
}

void run_matrix(const Gale3Run& run) {
  const std::string zck = step_folder(run, kZCkFolder);
  const std::string step4 = step_folder(run, kStep4Folder);
  make_matrix(run.sid, zck, step4);
}

}  // namespace tg::gale3
