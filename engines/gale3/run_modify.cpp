// Parameter modification: every simulated column is corrected by rank to the
// quantiles of its independent model at the plotting positions i/(n+1), so
// each column follows its model while keeping the rank order of the rows.
#include <cerrno>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale3/indexx.h"
#include "gale3/mixed_distribution.h"
#include "gale3/parameter_modification.h"
#include "common/paths.h"
#include "gale3/simulated_years.h"
#include "common/special_functions.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {

namespace {

ModifyModel read_modify_model(const std::string& path) {
  LineReader lines;
  open_input(lines, path);
  console(FreeLine() << "file opened");
  FreeReader reader(lines);
  ModifyModel model;
  // Without its header line the file is not a parameter file at all.
  if (reader.skip_line() != kReadOk) error_stop(kErrorNotFound, kReadEnd, path);
  for (auto& row : model.row) {
    const int status = reader.read_array(std::span<double>(row));
    if (status != kReadOk) read_error_stop(lines, status);
  }
  const int status = reader.read(model.aDs);
  if (status != kReadOk) read_error_stop(lines, status);
  return model;
}

// The simulated rows: five %15.9f fields a line; a blank field, or the
// blanks that pad a short line, read as 0. The file is only numbers, so its
// bytes are split and parsed where they lie: a long simulation is read
// without a copy of every line.
struct SimulatedRows {
  std::array<std::vector<double>, 5> column;
  std::size_t n = 0;
};

SimulatedRows read_simulated_rows(const std::string& path) {
  constexpr std::size_t kField = 15;
  std::string bytes;
  errno = 0;
  if (!read_file_bytes(find_path(path), bytes)) error_stop(kErrorNotFound, errno != 0 ? errno : ENOENT, path);
  std::vector<std::string_view> lines;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  SimulatedRows rows;
  rows.n = lines.size();
  for (auto& c : rows.column) c.resize(rows.n);
  for (std::size_t row = 0; row < rows.n; ++row) {
    const std::string_view line = lines[row];
    for (std::size_t k = 0; k < 5; ++k) {
      std::string_view field = k * kField < line.size() ? line.substr(k * kField, kField) : std::string_view();
      while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
      while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
      double value = 0;
      if (!field.empty() && !parse_double(field, value)) {
        error_stop(kErrorRead, kReadBadValue, path + " line " + std::to_string(row + 1));
      }
      rows.column[k][row] = value;
    }
  }
  return rows;
}

void print_model_row(const char* title, const std::array<double, 5>& row) {
  console(FreeLine() << title);
  console(FreeLine() << "sorting xi");
  console(FreeLine() << "calculating model");
  console(FreeLine() << "an  bn  aw  bw  k");
  std::string line;
  for (const double v : row) append_f(line, v, 15, 9);
  console_line(line);
}

}  // namespace

void modify_params(const Gale3Run& run) {
  const Part3Parameters& p3 = run.p;
  const std::string para_path = run.R + kNonOdmFolder + run.sid + "nonODMpara.txt";
  console(FreeLine() << "opening file nonODMonly\\***nonODMpara.txt");
  console(FreeLine() << run.R);
  console(FreeLine() << run.work_folder);
  console(FreeLine() << para_path);
  const ModifyModel model = read_modify_model(para_path);

  console(FreeLine() << "opening file modified\\dprma***.txt");
  // The simulated rows must be there: a missing file is reported, never
  // created, so that no empty result stands for a failed simulation.
  const std::string dprma_path = run.R + kModifiedFolder + "dprma" + run.sid + ".txt";
  const SimulatedRows rows = read_simulated_rows(dprma_path);
  const std::array<std::vector<double>, 5>& column = rows.column;
  console(FreeLine() << "file " << dprma_path << " opened");
  const int32_t n = static_cast<int32_t>(rows.n);
  console(FreeLine() << "line number =" << n);

  // Plotting positions i/(n+1) in single precision and their normal scores.
  std::vector<float> p(static_cast<std::size_t>(n));
  std::vector<double> z(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    p[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) / static_cast<float>(n + 1);
    z[static_cast<std::size_t>(i - 1)] = inverse_normal(p[static_cast<std::size_t>(i - 1)]);
  }
  std::array<std::vector<double>, 5> corrected;
  for (auto& c : corrected) c.assign(static_cast<std::size_t>(n), 0.0);
  std::vector<int32_t> index(static_cast<std::size_t>(n));

  static constexpr const char* kTitles[3] = {"modifying dp....", "modifying rm....", "modifying cc...."};
  const float lower[3] = {std::log10(p3.DP_MIN), std::log10(p3.RM_MIN), std::log10(p3.CC_MIN)};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto& m = model.row[c];
    print_model_row(kTitles[c], m);
    indexx(column[c], index);
    MixedQuantile quantile(static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]),
                           static_cast<float>(m[3]), static_cast<float>(m[4]));
    for (std::size_t i = 0; i < index.size(); ++i) {
      double& x = corrected[c][static_cast<std::size_t>(index[i])];
      x = quantile(p[i]);
      if (x < static_cast<double>(lower[c])) x = static_cast<double>(lower[c]);
    }
  }

  // dir: normal model, mean bn and standard deviation an in degrees.
  print_model_row("modifying dir....", model.row[3]);
  indexx(column[3], index);
  for (std::size_t i = 0; i < index.size(); ++i) {
    corrected[3][static_cast<std::size_t>(index[i])] = (model.row[3][0] * z[i] + model.row[3][1]) / 100.0;
  }

  // ds: quadratic quantile between -DS_MIN and +DS_MIN.
  console(FreeLine() << "modifying ds....");
  console(FreeLine() << "sorting xi");
  indexx(column[4], index);
  console(FreeLine() << "calculating model");
  console(FreeLine() << "coefficient for quadratic function" << model.aDs);
  const float d = p3.DS_MIN;
  const float two_d = d + d;
  for (std::size_t i = 0; i < index.size(); ++i) {
    const double pi = p[i];
    double q = model.aDs * (pi * pi - pi) + static_cast<double>(two_d) * pi - static_cast<double>(d);
    if (std::fabs(q) >= static_cast<double>(d)) q = std::copysign(static_cast<double>(d), q);
    corrected[4][static_cast<std::size_t>(index[i])] = q / 400.0;
  }

  const std::string result_path = step_folder(run, kModifiedFolder) + "drc-af" + run.sid + ".txt";
  ParameterRowFile result(result_path);
  console(FreeLine() << "file " << result_path << " opened");
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    result.row(std::array<double, 5>{corrected[0][i], corrected[1][i], corrected[2][i], corrected[3][i],
                                     corrected[4][i]});
  }
  result.close();
}

void run_modify(const Gale3Run& run) { modify_params(run); }

}  // namespace tg::gale3
