// Independent parameter models: for dp, rm and cc a normal law of log10 of the
// value mixed with a Weibull law of the value, for dir a normal law, for ds
// the quadratic quantile model; written to <sid>nonODMpara.txt, with the
// weight search in logfile/logF.txt.
#include <cmath>
#include <string>
#include <vector>

#include "common/console.h"
#include "gale3/ds_quantile_model.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale3/mixed_model_fit.h"
#include "gale3/mixed_model_params.h"
#include "common/paths.h"
#include "gale3/sample_rows.h"
#include "common/special_functions.h"
#include "gale3/statistics.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

std::string model_row(const MixedModelParams& m) {
  std::string row;
  for (double v : {m.an, m.bn, m.aw, m.bw}) append_f(row, v, 10, 5);
  return row;
}

void nonODMparaMain(const std::string& sid, const std::string& in_folder, const std::string& out_folder,
                    const Part3Parameters& p) {
  console(FreeLine() << sid);
  const std::string path = in_folder + sid + "x.txt";
  std::vector<double> x[5];
  const std::vector<Row5> rows = read_x_sample(path, x);
  const int32_t n = static_cast<int32_t>(rows.size());

  MixedModelParams model[4];
  for (int j = 0; j < 3; ++j) {
    MixedModelParams& m = model[j];
    const std::vector<double>& xj = x[j];
    m.bn = mean_x(xj);
    m.an = sd_from_variance(mean_x2(xj) - m.bn * m.bn);

    // Weibull part by the moments of the linear values.
    std::vector<double> y(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) y[i] = std::pow(10.0, rows[i][static_cast<std::size_t>(j)]);
    const double m1 = mean_x(y);
    const double m2 = mean_x2(y);
    console(FreeLine() << "mean x2" << m2);
    console(FreeLine() << "mean x" << m1);
    const auto gamma_value = static_cast<float>(m2 / (m1 * m1));
    console(FreeLine() << "gamma_value" << gamma_value);
    m.aw = static_cast<double>(weibull_shape_k(gamma_value));
    console(FreeLine() << "weibull_k" << m.aw);
    const auto arg = static_cast<float>(1.0 + 1.0 / m.aw);
    const float gamma = std::exp(gammln_s(arg));
    m.bw = m1 / static_cast<double>(gamma);
    console(FreeLine() << "weibull_c" << m.bw);
  }

  ensure_folder(out_folder + kLogFolder);
  // A log folder spelt otherwise by an earlier run is written into as spelt.
  const std::string log_folder = find_path(out_folder + kLogFolder);
  {
    TextOut log(log_folder + "logF.txt");
    for (int j = 0; j < 3; ++j) {
      const WeightFit fit = search_normal_weight(x[j], model[j]);
      log.line(model_row(model[j]));
      log.line(FreeLine() << int32_t{j + 1} << fit.misfit << fit.weight);
      model[j].k = fit.weight;
    }
  }

  // dir: a normal law of the direction itself.
  model[3].bn = mean_x(x[3]);
  model[3].an = sd_from_variance(mean_x2(x[3]) - model[3].bn * model[3].bn);

  // ds: the mean coefficient of the quadratic quantile model.
  const float ds_min = p.DS_MIN;
  double a_sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double p = static_cast<double>(i + 1) / static_cast<double>(n + 1);
    a_sum += ds_coefficient(x[4][static_cast<std::size_t>(i)], p, ds_min);
  }
  const double aDs = a_sum / n;

  TextOut out(out_folder + sid + "nonODMpara.txt");
  if (p.OPTION_MIXED) {
    out.line("an\tbn\taw\tbw  k");
  } else {
    // Pure normal on the log10 scale (lognormal); logF.txt keeps the search.
    for (int j = 0; j < 3; ++j) model[j].k = 1.0;
    out.line("an\tbn\taw\tbw\tk");
  }
  for (const MixedModelParams& m : model) {
    std::string row = model_row(m);
    append_f(row, m.k, 10, 5);
    out.line(row);
  }
  out.line(FreeLine() << aDs);
}

}  // namespace

void nonODMpara(const Gale3Run& run) {
  const std::string in_folder = step_folder(run, kXCkFolder);
  const std::string out_folder = step_folder(run, kNonOdmFolder);
  nonODMparaMain(run.sid, in_folder, out_folder, run.p);
}

}  // namespace tg::gale3
