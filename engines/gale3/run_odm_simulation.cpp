// Decomposition-based simulation: Poisson year counts, then per typhoon five
// independent decorrelated variables turned back into the closest-approach
// parameters by the inverse matrix and the mean vector.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/general.h"
#include "gale3/odm_simulation.h"
#include "common/paths.h"
#include "common/random.h"
#include "gale3/simulated_years.h"
#include "common/special_functions.h"
#include "common/station_history.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {

OdmModel read_odm_model(const std::string& path) {
  LineReader lines;
  open_input(lines, path);
  console(FreeLine() << "read from file: " << path);
  FreeReader reader(lines);
  OdmModel model;
  auto check = [&](int status) {
    if (status != kReadOk) read_error_stop(lines, status);
  };
  check(reader.read(model.Oc, model.aDs, model.aDir, model.bDir));
  check_rate(model.Oc, lines);
  console(FreeLine() << model.Oc << model.aDs << model.aDir << model.bDir);
  for (auto& row : model.P) check(reader.read_array(std::span<float>(row)));
  check(reader.skip_line());  // the three constant entries
  check(reader.skip_line());  // label of the mean vector
  check(reader.read_array(std::span<float>(model.m)));
  check(reader.skip_line());  // label of the inverse matrix
  for (auto& row : model.E) check(reader.read_array(std::span<float>(row)));
  return model;
}

std::array<float, 5> gen_odm_vector(const OdmModel& model) {
  std::array<float, 5> z{};
  for (std::size_t i = 0; i < 4; ++i) {
    const float u = uniform_rand();
    z[i] = model.P[i][0] * inverse_normal(u) + model.P[i][1];
  }
  const float u = simulation_uniform();
  z[4] = model.P[4][2] * u + model.P[4][3];
  std::array<float, 5> x{};
  for (std::size_t j = 0; j < 5; ++j) {
    float s = z[0] * model.E[0][j];
    for (std::size_t i = 1; i < 5; ++i) s = s + z[i] * model.E[i][j];
    x[j] = s + model.m[j];
  }
  return x;
}

void odm_simulation(const Gale3Run& run, int32_t years, const std::string& step4_folder) {
  const std::string model_path = step4_folder + "h" + run.sid + ".txt";
  const OdmModel model = read_odm_model(model_path);

  // The station's name is shown only; an unknown station prints blanks.
  int32_t station = 0;
  parse_int32(trim(run.sid), station);
  const GeneralGroup& g = run.g;
  console(FreeLine() << goi3(g.GOI_YY, g.GOI_MM, g.GOI_DD, station).name);

  std::vector<int32_t> year_counts;
  try {
    year_counts.resize(static_cast<std::size_t>(std::max(years, 0)));
  } catch (const std::bad_alloc&) {
    error_stop(kErrorAllocation, ENOMEM);
  }
  // The counts are drawn before the rows of an earlier run are replaced.
  if (!poiss(year_counts, model.Oc)) error_stop(kErrorInternal, 0, "ERRORp1 in poiss");

  const std::string dprma_path = step_folder(run, kModifiedFolder) + "dprma" + run.sid + ".txt";
  ParameterRowFile dprma(dprma_path);
  write_typhoon_number(run, year_counts);

  for (int32_t i = 1; i <= years; ++i) {
    progress_line(i);
    for (int32_t n = year_counts[static_cast<std::size_t>(i - 1)]; n > 0; --n) {
      std::array<float, 5> x = gen_odm_vector(model);
      // The distance is held to ±500 km whatever DS_MIN is.
      const float d = 400.0f * x[4];
      if (std::fabs(d) > 500.0f) x[4] = std::copysign(500.0f, d) / 400.0f;
      apply_lower_limits(x, run.p);
      dprma.row(x);
    }
  }
  dprma.close();
}

void run_odm_simulation(const Gale3Run& run) {
  odm_simulation(run, run.p.SIMU_YEAR, run.R + kStep4Folder);
}

}  // namespace tg::gale3
