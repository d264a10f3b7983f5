// Decorrelation of the five closest-approach parameters through the
// eigenvectors of their covariance.
#include "gale3/run_eigenv.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale3/jacobi_eigen.h"
#include "gale3/statistics.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

// Five values as "%10.4f" joined by `separator`.
std::string row_text(const std::array<double, kVars>& v, char separator) {
  std::string line;
  for (int32_t k = 0; k < kVars; ++k) {
    if (k > 0) line += separator;
    append_f(line, v[std::size_t(k)], 10, 4);
  }
  return line;
}

FreeLine free_row(const std::array<double, kVars>& v) {
  FreeLine line;
  for (double x : v) line << x;
  return line;
}

// Row r of a column-major matrix with `rows` rows and five columns.
std::array<double, kVars> matrix_row(std::span<const double> m, std::size_t rows, std::size_t r) {
  std::array<double, kVars> row{};
  for (std::size_t k = 0; k < kVars; ++k) row[k] = m[k * rows + r];
  return row;
}

}  // namespace

void eigenv(const std::string& sid, const std::string& step5_folder, const std::string& zck_folder,
            const std::string& work_folder) {
  const std::string input_path = step5_folder + "correl" + sid + ".txt";
  console(FreeLine() << "path=" << input_path);

  LineReader input;
  open_input(input, input_path);
  const auto n = static_cast<int32_t>(input.lines().size()) - 1;  // less the header line
  console(FreeLine() << "行数　" << n);
  // Without a typhoon there is nothing to decompose; stopping here keeps the
  // next steps from reading the results of an earlier run.
  if (n < 1) error_stop(kErrorRead, kReadEnd, input_path + ": no typhoon row after the header");

  const std::size_t rows = std::size_t(n);
  std::vector<double> x(rows * kVars, 0.0);  // column-major n×5
  std::vector<double> z(rows * kVars, 0.0);
  std::array<double, kVars> mean{}, sum{};

  // The whole sample is read before the trace and the results of an earlier
  // run are replaced; a row that cannot be read stops the run.
  FreeReader reader(input);
  std::string word;
  const bool has_header = reader.read(word) == kReadOk;
  if (has_header) {
    for (std::size_t i = 0; i < rows; ++i) {
      std::array<double, kVars> row{};
      const int status = reader.read_row(row[0], row[1], row[2], row[3], row[4]);
      if (status != kReadOk) read_error_stop(input, status);
      row[3] /= 100.0;
      row[4] /= 400.0;
      for (std::size_t k = 0; k < kVars; ++k) {
        x[k * rows + i] = row[k];
        sum[k] += row[k];
      }
    }
  }
  for (std::size_t k = 0; k < kVars; ++k) mean[k] = sum[k] / n;

  TextOut trace(work_folder + "trace_eigenv.txt");
  trace.line(FreeLine() << input_path);
  if (has_header) trace.line(FreeLine() << trim_right(word));

  trace.line(FreeLine() << "--- 平均値 --------------------");
  trace.line(FreeLine() << "dp, rm, cc, dir, dx_min");
  trace.line(free_row(mean));

  for (std::size_t k = 0; k < kVars; ++k) {
    for (std::size_t i = 0; i < rows; ++i) x[k * rows + i] -= mean[k];
  }

  std::array<double, kVars * kVars> cov{};
  for (std::size_t r = 0; r < kVars; ++r) {
    for (std::size_t c = 0; c < kVars; ++c) {
      cov[c * kVars + r] = covariance_xy(std::span<const double>(x).subspan(r * rows, rows),
                                         std::span<const double>(x).subspan(c * rows, rows));
    }
  }
  trace.line(FreeLine() << "--- 共分散 --------------------");
  for (std::size_t r = 0; r < kVars; ++r) trace.line(free_row(matrix_row(cov, kVars, r)));

  std::array<double, kVars*kVars> work = cov, vec{};
  std::array<double, kVars> lambda{};
  if (jacobi_eigen(kVars, work, lambda, vec) < 0) {
    // Only a covariance that is not a number gets here (values in the input
    // that overflow or are not numbers).
    error_stop(kErrorInternal, 0, input_path);
  }
  trace.line(FreeLine() << "--- 固有値 --------------------");
  trace.line(free_row(lambda));
  trace.line(FreeLine() << "--- 固有ベクトル --------------");
  for (std::size_t r = 0; r < kVars; ++r) {
    const std::array<double, kVars> vr = matrix_row(vec, kVars, r);
    trace.line(free_row(vr));
    std::string line;
    for (double v : vr) append_f(line, v, 10, 3);
    console_line(line);
  }

  if (mat_mul(x, n, kVars, vec, kVars, kVars, z) < 0) error_stop(kErrorInternal, 0, input_path);
  trace.line(FreeLine() << "--- 結果 -----------------------");
  for (std::size_t i = 0; i < rows; ++i) trace.line(free_row(matrix_row(z, rows, i)));

  {
    TextOut out(zck_folder + sid + "z.txt");
    for (std::size_t i = 0; i < rows; ++i) out.line(row_text(matrix_row(z, rows, i), '\t'));
  }
  {
    TextOut out(zck_folder + keep_file_name(sid));
    out.line(fmt_i(n, 5));
    out.line(FreeLine() << "z1 z2 z3 z4 z5");
    if (n >= 2) {
      for (std::size_t i = 0; i < rows; ++i) out.line(row_text(matrix_row(z, rows, i), ' '));
    }
  }
  {
    TextOut out(zck_folder + sid + "e.txt");
    out.line(fmt_i(1, 5));
    out.line(FreeLine() << "平均値");
    out.line(row_text(mean, ' '));
    out.line(fmt_i(5, 5));
    out.line(FreeLine() << "共分散");
    for (std::size_t r = 0; r < kVars; ++r) out.line(row_text(matrix_row(cov, kVars, r), ' '));
    out.line(fmt_i(1, 5));
    out.line(FreeLine() << "固有値");
    out.line(row_text(lambda, ' '));
    out.line(fmt_i(5, 5));
    out.line(FreeLine() << "固有ベクトル");
    for (std::size_t r = 0; r < kVars; ++r) out.line(row_text(matrix_row(vec, kVars, r), ' '));
  }
}

void run_eigenv(const Gale3Run& run) {
  const std::string step5 = step_folder(run, kStep5Folder);
  const std::string zck = step_folder(run, kZCkFolder);
  eigenv(run.sid, step5, zck, run.work_folder);
}

}  // namespace tg::gale3
