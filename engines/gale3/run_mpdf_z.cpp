// Each column of the decorrelated sample, sorted by itself, against the
// plotting positions m/(n+1) on normal, Weibull and uniform paper.
#include "gale3/run_mpdf_z.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/special_functions.h"
#include "common/text.h"
#include "gale3/run_eigenv.h"
#include "gale3/statistics.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

struct MarginalLines {
  double slope_norm = 0, intercept_norm = 0;
  double slope_wei = 0, intercept_wei = 0;
  double slope_uni = 0, intercept_uni = 0;
};

// Fixed weight of the normal part: 1 for z1..z4, 0 for z5.
double mixing_weight(int32_t i) { return i < kVars ? 1.0 : 0.0; }

// Reads the columns of the keep file into `z` and its label. False when it
// holds a single typhoon, which the decomposition writes without its row:
// then nothing is fitted. A count, label or row that cannot be read is error
// stop 2 with the file and the line.
bool read_keep(LineReader& input, int32_t& n, std::string& label, std::vector<double>& z) {
  FreeReader reader(input);
  int status = reader.read(n);
  if (status == kReadOk && n < 1) status = kReadBadValue;
  if (status != kReadOk) read_error_stop(input, status);
  console(FreeLine() << "行数　" << n);
  status = reader.read(label);
  if (status != kReadOk) read_error_stop(input, status);
  if (n == 1 && input.at_end()) return false;
  const std::size_t rows = std::size_t(n);
  z.assign(rows * kVars, 0.0);
  for (std::size_t r = 0; r < rows; ++r) {
    std::array<double, kVars> row{};
    status = reader.read_row(row[0], row[1], row[2], row[3], row[4]);
    if (status != kReadOk) read_error_stop(input, status);
    for (std::size_t k = 0; k < kVars; ++k) z[k * rows + r] = row[k];
  }
  return true;
}

std::string e_line(double a, double b, double c) {
  std::string line;
  append_e(line, a, 15, 9);
  line += ',';
  append_e(line, b, 15, 9);
  line += ',';
  append_e(line, c, 15, 9);
  return line;
}

}  // namespace

void MPDF_z(const std::string& sid, const std::string& zck_folder, const std::string& work_folder) {
  const std::string input_path = zck_folder + keep_file_name(sid);
  console(FreeLine() << "path=" << input_path);
  LineReader input;
  open_input(input, input_path);

  std::array<MarginalLines, kVars> lines{};
  int32_t n = 0;
  std::string label;
  std::vector<double> z;
  const bool fitted = read_keep(input, n, label, z);
  TextOut trace(work_folder + "trace_MPDF_z.txt");
  trace.line(FreeLine() << input_path);
  trace.line(FreeLine() << pad_columns(label, 200));
  if (fitted) {
    const std::size_t rows = std::size_t(n);
    for (int32_t i = 1; i <= kVars; ++i) {
      const auto col = z.begin() + std::ptrdiff_t((i - 1) * n);
      std::sort(col, col + n);
      console(FreeLine() << "j,COLNUM-->" << i << kVars);
      console(FreeLine() << "zz(" << i << ")");
    }
    std::vector<double> f(rows), tn(rows), tw(rows);
    for (std::size_t m = 0; m < rows; ++m) {
      f[m] = double(m + 1) / double(n + 1);
      tn[m] = static_cast<double>(inverse_normal(static_cast<float>(f[m])));
      tw[m] = std::log(-std::log(1 - f[m]));
    }
    for (std::size_t i = 0; i < kVars; ++i) {
      const std::span<const double> zi(z.data() + i * rows, rows);
      MarginalLines& l = lines[i];
      l.slope_norm = ls_slope(zi, tn);
      l.slope_wei = ls_slope(zi, tw);
      l.slope_uni = ls_slope(zi, f);
      l.intercept_norm = ls_intercept(zi, tn);
      l.intercept_wei = ls_intercept(zi, tw);
      l.intercept_uni = ls_intercept(zi, f);
      console(FreeLine() << "slope" << l.slope_norm << l.slope_wei << l.slope_uni);
      console(FreeLine() << "intercept" << l.intercept_norm << l.intercept_wei << l.intercept_uni);
    }
  }

  for (int32_t i = 1; i <= kVars; ++i) {
    const MarginalLines& l = lines[std::size_t(i - 1)];
    TextOut out(zck_folder + "Mixed" + sid + "_z" + std::to_string(i) + ".txt");
    out.line("k=" + fmt_f(mixing_weight(i), 10, 4));
    out.line(FreeLine() << "norm, wei, uni  (line_1=slope, line_2=intercept)");
    out.line(e_line(l.slope_norm, l.slope_wei, l.slope_uni));
    out.line(e_line(l.intercept_norm, l.intercept_wei, l.intercept_uni));
  }
}

void run_mpdf_z(const Gale3Run& run) {
  MPDF_z(run.sid, step_folder(run, kZCkFolder), run.work_folder);
}

}  // namespace tg::gale3
