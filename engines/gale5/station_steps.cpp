/*
 * Builds the per-run tables that the sites share. Loading comes first: it resets the whole
 * structure, fills the steps and lays out the typhoon rows, and the later calls size their arrays
 * from those steps. Deviate text also needs the deviates to have been added before it. The
 * parallel passes split the index range into blocks, and each index writes only its own entries,
 * so they take no lock.
 */
#include "gale5/station_steps.h"

#include "common/free_format.h"
#include "common/random.h"
#include "common/special_functions.h"
#include "gale5/parallel.h"
#include "gale5/site_results.h"

namespace tg::gale5 {

// uniform_r276 draws on r276's state, which is set to 0 before every site:
// r276 then starts afresh. The platform generator runs on.
bool sites_draw_same_deviates(int32_t uni_seed_type) { return uni_seed_type == 0; }

InputFailure load_station_steps(const std::string& path, int32_t simu_year,
                                const StationPoint& station, const std::vector<int32_t>& counts,
                                int threads, StationSteps& s) {
  s = StationSteps{};
  s.first_slot.assign(counts.size() + 1, 0);
  // Running sum of the counts, a negative one taken as 0: counts 2, 0, 3 give 0, 2, 2, 5, so
  // typhoon 1 of year 3 has row 2 and year 2 has no rows.
  for (std::size_t y = 0; y < counts.size(); ++y)
    s.first_slot[y + 1] = s.first_slot[y] + std::max(counts[y], 0);

  // The loader takes only records with a pressure depth of 0 or more, for
  // which the gradient wind always has a value: no step can fail here.
  const RecordConverter<StationStep> steps_of = [&](std::span<const TrackRecord> records,
                                                    StationStep* out) {
    for (const TrackRecord& r : records) {
      StationStep& st = *out++;
      st.grad =
          gradient_step(station, typhoon_from_record(r.lat, r.lon, r.dp, r.rm, r.c, r.heading));
      st.gdir = gradient_compass(st.grad.g);
      st.year = r.year;
      st.number = r.number;
      st.typhoon = r.typhoon;
    }
  };
  if (InputFailure f = load_time_history_as(path, simu_year, s.steps, threads, steps_of)) {
    s.steps = {};
    return f;
  }

  int32_t previous = 0;
  for (const StationStep& st : s.steps) {
    // Only the first step of a run of equal years can add a line: years 999, 1000, 1000, 1001 give
    // one, for 1000. A thousandth year without steps gives none.
    if (st.year != previous && st.year % 1000 == 0)
      s.progress += (FreeLine() << st.year << "finished").str() + "\n";
    previous = st.year;
  }
  return {};
}

void add_shared_deviates(StationSteps& s, bool same_deviates, int threads) {
  s.same_deviates = same_deviates;
  s.deviates.clear();
  if (same_deviates) {
    s.deviates.resize(s.steps.size());
    // Drawn in step order before the threads start, so the thread count cannot change which step
    // gets which draw.
    draw_site_uniforms(s.deviates, true);
    normal_deviates_of(s.deviates, threads);
  }
}

void add_known_roughness_terms(StationSteps& s, const std::vector<double>& z0, int threads) {
  s.known_z0 = z0;
  const std::size_t n = z0.size();
  // Cleared before the early return, so terms of earlier values never outlast their list.
  s.known_terms.clear();
  if (n == 0) return;
  s.known_terms.resize(s.steps.size() * n);
  parallel_blocks(s.steps.size(), threads, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      for (std::size_t j = 0; j < n; ++j)
        s.known_terms[i * n + j] = roughness_terms(s.steps[i].grad, z0[j]);
  });
}

void add_gradient_text(StationSteps& s, int threads) {
  s.gradient_text.resize(s.steps.size());
  parallel_blocks(s.steps.size(), threads, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      put_gradient_text(s.gradient_text[i].data(), s.steps[i].grad.ug, s.steps[i].grad.g);
  });
}

void add_deviate_text(StationSteps& s, int threads) {
  // Emptied first, so text from shared deviates does not remain once the sites draw their own.
  s.deviate_text.clear();
  if (!s.same_deviates) return;
  s.deviate_text.resize(s.deviates.size());
  parallel_blocks(s.deviates.size(), threads, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) put_deviate_text(s.deviate_text[i].data(), s.deviates[i]);
  });
}

void draw_site_uniforms(std::vector<float>& u, bool same_deviates) {
  if (same_deviates) {
    r276_seed() = 0;
    for (float& x : u) x = uniform_r276();
  } else {
    for (float& x : u) x = uniform_rand();
  }
}

void normal_deviates_of(std::vector<float>& u, int threads) {
  parallel_blocks(u.size(), threads, [&u](std::size_t b, std::size_t e) {
    // Overwrites the uniforms, so a second call on the same vector would convert values that are
    // already normal.
    inverse_normals(std::span<float>(u.data() + b, e - b));
  });
}

}  // namespace tg::gale5
