// Independent random generation: Poisson year counts as on the
// decomposition path, each parameter drawn from its own model.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <vector>

#include "common/random.h"
#include "common/console.h"
#include "common/error_stop.h"
#include "gale3/mixed_distribution.h"
#include "gale3/independent_simulation.h"
#include "common/paths.h"
#include "gale3/simulated_years.h"
#include "common/special_functions.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {

// Reads in the order nonODMparaMain writes: a heading, four rows of an, bn, aw, bw and k, then aDs
// on its own line. The first failed read stops the run at the line reached.
NonOdmModel read_nonodm_model(const std::string& path) {
  LineReader lines;
  open_input(lines, path);
  FreeReader reader(lines);
  auto check = [&](int status) {
    if (status != kReadOk) read_error_stop(lines, status);
  };
  NonOdmModel model;
  check(reader.skip_line());
  for (auto& row : model.row) {
    check(reader.read_array(std::span<float>(row)));
    console(FreeLine() << row[0] << row[1] << row[2] << row[3] << row[4]);
  }
  check(reader.read(model.aDs));
  return model;
}

std::array<MixedQuantile, 3> mixed_quantiles(const NonOdmModel& model) {
  auto make = [&](std::size_t r) {
    const auto& p = model.row[r];
    return MixedQuantile(p[0], p[1], p[2], p[3], p[4]);
  };
  return {make(0), make(1), make(2)};
}

// Uses one uniform number per parameter, in the order of the row; changing that order changes the
// result for a given seed.
std::array<float, 5> gen_nonodm_vector(const NonOdmModel& model, std::array<MixedQuantile, 3>& quantile,
                                       const Part3Parameters& p) {
  std::array<float, 5> x{};
  for (std::size_t r = 0; r < 3; ++r) x[r] = quantile[r](simulation_uniform());
  // Column 0 is the standard deviation and column 1 the mean; the direction is stored divided by
  // 100.
  x[3] = (model.row[3][0] * inverse_normal(simulation_uniform()) + model.row[3][1]) / 100.0f;
  const float u = simulation_uniform();
  const float ds_min = p.DS_MIN;
  // The quantile model of ds_quantile multiplied out in single precision. With ds_min = 100, aDs =
  // 40 and u = 0.5 it gives -10, stored as -0.025.
  float d = model.aDs * (u * u - u) + (ds_min + ds_min) * u - ds_min;
  x[4] = d / 400.0f;
  // Multiplied back so that the limit is tested on the distance the stored value stands for. A
  // large aDs can carry the curve past the limit: with ds_min = 100, aDs = 400 and u = 0.25, d is
  // -125 and is cut to -100.
  d = 400.0f * x[4];
  if (std::fabs(d) > ds_min) x[4] = std::copysign(ds_min, d) / 400.0f;
  apply_lower_limits(x, p);
  return x;
}

void nonODMranMain(const Gale3Run& run, int32_t years, const std::string& step5_folder,
                   const std::string& nonodm_folder) {
  std::vector<int32_t> year_counts;
  try {
    // A negative number of years becomes 0, since the cast would otherwise turn it into a huge
    // size.
    year_counts.resize(static_cast<std::size_t>(std::max(years, 0)));
  } catch (const std::bad_alloc&) {
    error_stop(kErrorAllocation, ENOMEM);
  }

  const std::string rate_path = step5_folder + "Oc" + run.sid + ".txt";
  LineReader rate_lines;
  open_input(rate_lines, rate_path);
  FreeReader rate_reader(rate_lines);
  float lambda = 0;
  int status = rate_reader.skip_line();
  if (status == kReadOk) status = rate_reader.read(lambda);
  if (status != kReadOk) read_error_stop(rate_lines, status);
  check_rate(lambda, rate_lines);

  const NonOdmModel model = read_nonodm_model(nonodm_folder + run.sid + "nonODMpara.txt");

  // The counts are drawn before the rows of an earlier run are replaced.
  if (!poiss(year_counts, lambda)) error_stop(kErrorInternal, 0, "ERRORp1 in poiss");
  ParameterRowFile dprma(nonodm_folder + "dprma" + run.sid + ".txt");
  write_typhoon_number(run, year_counts);

  // Built once and reused for every row, as the model does not change during the run.
  std::array<MixedQuantile, 3> quantile = mixed_quantiles(model);
  for (int32_t i = 1; i <= years; ++i) {
    progress_line(i);
    // Rows follow year by year but are passed on without a year: counts of 2, 0 and 1 give three
    // rows, the last belonging to year 3.
    for (int32_t n = year_counts[static_cast<std::size_t>(i - 1)]; n > 0; --n) {
      dprma.row(gen_nonodm_vector(model, quantile, run.p));
    }
  }
  dprma.close();
}

void nonODMran(const Gale3Run& run) {
  const std::string step5 = step_folder(run, kStep5Folder);
  const std::string nonodm = step_folder(run, kNonOdmFolder);
  // check_part3_values has already held SIMU_YEAR to 1 to kMaxSimulatedYears whenever this step is
  // planned.
  nonODMranMain(run, run.p.SIMU_YEAR, step5, nonodm);
}

}  // namespace tg::gale3
