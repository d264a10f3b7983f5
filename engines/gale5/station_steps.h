// The steps of a run as every site takes them, computed once per run: each
// step's gradient wind at the station and its place in the maxima tables
// (station_step.h), the console progress lines, the random deviates when
// every site draws the same sequence, the roughness terms of the roughness
// values that several sites meet, and the text of the gradient and deviate
// fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gale5/site_results.h"
#include "gale5/station_step.h"
#include "gale5/surface_wind.h"
#include "gale5/time_history.h"

namespace tg::gale5 {

struct StationSteps {
  LargeVector<StationStep> steps;
  // first_slot[y]: the per-typhoon row of typhoon 1 of year y+1; the last
  // entry is the number of rows.
  std::vector<int64_t> first_slot;
  // The year progress lines that every site prints while it reads the steps.
  std::string progress;
  // True when every site draws the same deviates, which are then in
  // `deviates`, one per step.
  bool same_deviates = false;
  std::vector<float> deviates;
  // Roughness values that several sites meet, and the roughness terms of
  // every step for them: step i's terms for known_z0[j] at
  // known_terms[i * known_z0.size() + j].
  std::vector<double> known_z0;
  LargeVector<RoughnessTerms> known_terms;

  // The ug and g fields of every step's row (put_gradient_text), written
  // once for all sites, or ahead on the other threads; else empty.
  LargeVector<std::array<char, kGradientTextBytes>> gradient_text;
  // The ranN field of every step's row (put_deviate_text) when every site
  // draws the same deviates, written once for all sites; else empty.
  LargeVector<std::array<char, kDeviateTextBytes>> deviate_text;

  // The row of the per-typhoon maxima of a step: -1 beyond its year's count.
  int64_t slot(const StationStep& st) const {
    const std::size_t y = static_cast<std::size_t>(st.year - 1);
    const int64_t at = first_slot[y] + st.typhoon - 1;
    return at < first_slot[y + 1] ? at : -1;
  }

  // The known terms of step i, for site_step.
  KnownRoughnessTerms known(std::size_t i) const {
    const std::size_t n = known_z0.size();
    if (n == 0) return {};
    return {known_z0.data(), known_terms.data() + i * n, static_cast<int>(n)};
  }
};

// True when every site draws the same deviates (UNI_SEED_TYPE 0): resetting
// r276's state to 0 restarts the generator that the sites draw from.
bool sites_draw_same_deviates(int32_t uni_seed_type);

// The shared steps of the time-history file at `path` around the station,
// each computed as its record is read (load_time_history_as, on up to
// `threads` threads), and the progress lines. The failures are those of
// load_time_history; on one, `s` is left without steps.
InputFailure load_station_steps(const std::string& path, int32_t simu_year,
                                const StationPoint& station, const std::vector<int32_t>& counts,
                                int threads, StationSteps& s);

// Sets same_deviates and, when true, draws the deviates as the first site
// would draw them (UNI_SEED set to 0 first), on `threads` threads.
void add_shared_deviates(StationSteps& s, bool same_deviates, int threads);

// Computes the roughness terms of every step for the values `z0` (at most a
// few), on `threads` threads.
void add_known_roughness_terms(StationSteps& s, const std::vector<double>& z0, int threads);

// Writes the ug and g fields of every step's row into gradient_text, on
// `threads` threads.
void add_gradient_text(StationSteps& s, int threads);
// Writes the ranN field of every step's row into deviate_text when the
// sites share their deviates (else leaves it empty), on `threads` threads.
void add_deviate_text(StationSteps& s, int threads);

// The deviates of one site's run of n steps as the site draws them, one
// uniform deviate per step: from r276 restarted (state 0) when `same_deviates`
// (UNI_SEED_TYPE 0), else from the platform generator as it runs on. Draws
// from the process-wide generators: one thread.
void draw_site_uniforms(std::vector<float>& u, bool same_deviates);
// Turns uniform deviates into standard normal ones (inverse_normal), in place,
// on `threads` threads.
void normal_deviates_of(std::vector<float>& u, int threads);

}  // namespace tg::gale5
