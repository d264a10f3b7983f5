// Cost of the surface wind model's step: the part shared by all sites (once
// per time step), the part of one site, its step row, and the normal
// quantile of the random variation.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/general.h"
#include "common/random.h"
#include "common/special_functions.h"
#include "gale5/site_results.h"
#include "gale5/surface_wind.h"

namespace tg::gale5 {
namespace {

const StationPoint kStation = station_point(34.0, 135.5);

// A straight track past the station in ten-minute steps, 500 km each side.
std::vector<TyphoonAt> track() {
  std::vector<TyphoonAt> steps;
  for (int i = 0; i < 600; ++i) {
    const double t = (i - 300) / 6.0;  // h
    const double lat = 33.2 + t * 0.06;
    const double lon = 135.1 + t * 0.05;
    steps.push_back(
        typhoon_from_record(lat, lon, 30.0 + 0.05 * (i % 200), 40.0 + 0.1 * (i % 100), 30.0, 55.0));
  }
  return steps;
}

RoughnessTable roughness() {
  RoughnessTable t;
  for (int i = 0; i < 36; ++i) t[i] = 0.05 + 0.4 * (0.5 + 0.5 * std::sin(i * 0.7));
  return t;
}

DirectionTable directions() {
  DirectionTable t;
  for (int i = 0; i < 16; ++i) {
    t.direction[i] = 22.5f * static_cast<float>(i);
    t.ratio[i] = 1.0f + 0.02f * static_cast<float>(i);
    t.deflection[i] = -4.0f + 0.5f * static_cast<float>(i);
    t.turbulence[i] = 0.15f;
    t.gust[i] = 1.9f + 0.01f * static_cast<float>(i);
  }
  close_direction_table(t);
  return t;
}

SiteModel site_model(int flag_hi) {
  SITE s;
  s.HEIGHT = 30.0;
  s.FLAG_HI = flag_hi;
  return prepare_site(s, roughness(), directions(), "/dev/null", "bench");
}

void BM_GradientStep(benchmark::State& state) {
  const std::vector<TyphoonAt> steps = track();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gradient_step(kStation, steps[i]));
    if (++i == steps.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientStep);

// Per site-step, with the deviate given (as when one is shared by all sites).
void BM_SiteStep(benchmark::State& state) {
  const std::vector<TyphoonAt> steps = track();
  std::vector<GradientStep> shared;
  for (const auto& t : steps) shared.push_back(gradient_step(kStation, t));
  SiteModel site = site_model(static_cast<int>(state.range(0)));
  SiteStep out;
  std::size_t i = 0;
  long passes = 0;
  for (auto _ : state) {
    site_step(shared[i], site, 0.3f, out);
    benchmark::DoNotOptimize(out);
    passes += out.passes;
    if (++i == shared.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SiteStep)->ArgName("FLAG_HI")->Arg(0)->Arg(1);

// Per site-step with its own draw of the engine's generator and quantile.
void BM_SiteStepWithDraw(benchmark::State& state) {
  const std::vector<TyphoonAt> steps = track();
  std::vector<GradientStep> shared;
  for (const auto& t : steps) shared.push_back(gradient_step(kStation, t));
  r276_seed() = 0;
  SiteModel site = site_model(1);
  SiteStep out;
  std::size_t i = 0;
  for (auto _ : state) {
    site_step(shared[i], site, step_normal_deviate(0), out);
    benchmark::DoNotOptimize(out);
    if (++i == shared.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SiteStepWithDraw);

// One step row of a site, from the steps of the track.
void BM_StepRow(benchmark::State& state) {
  const std::vector<TyphoonAt> steps = track();
  SiteModel site = site_model(1);
  r276_seed() = 0;
  std::vector<SiteStep> rows(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i)
    site_step(gradient_step(kStation, steps[i]), site, step_normal_deviate(0), rows[i]);
  StepRowWriter writer;
  char line[kStepRowBytes];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(writer.put(line, 1234, 5, rows[i]));
    benchmark::ClobberMemory();
    if (++i == rows.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepRow);

void BM_InverseNormal(benchmark::State& state) {
  std::vector<float> p;
  for (int k = 1; k < 1000; ++k) p.push_back(static_cast<float>(k) / 1000.0f);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(inverse_normal(p[i]));
    if (++i == p.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InverseNormal);

}  // namespace
}  // namespace tg::gale5

BENCHMARK_MAIN();
