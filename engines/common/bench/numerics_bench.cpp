// Time per call of the random generator and the special functions that the
// simulating engines call once per draw (Google Benchmark reports ns per
// iteration, one call per iteration).
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "common/random.h"
#include "common/special_functions.h"

namespace {

// 1024 inputs spread over a range, so that every branch and iteration count
// of the routine is met in proportion.
template <class F>
std::array<float, 1024> spread(F value) {
  std::array<float, 1024> v;
  for (size_t i = 0; i < v.size(); ++i) v[i] = value((static_cast<float>(i) + 0.5f) / 1024.0f);
  return v;
}

void BM_r276(benchmark::State& state) {
  tg::reset_r276();
  int32_t seed = -12345;
  for (auto _ : state) benchmark::DoNotOptimize(tg::r276(seed));
}
BENCHMARK(BM_r276);

void BM_inverse_normal(benchmark::State& state) {
  const auto p = spread([](float u) { return u; });
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tg::inverse_normal(p[i++ & 1023]));
}
BENCHMARK(BM_inverse_normal);

void BM_normal_cdf(benchmark::State& state) {
  const auto x = spread([](float u) { return -6.0f + 12.0f * u; });
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tg::normal_cdf(x[i++ & 1023]));
}
BENCHMARK(BM_normal_cdf);

void BM_gammp_s(benchmark::State& state) {
  const auto x = spread([](float u) { return 20.0f * u; });
  const auto a = spread([](float u) { return 0.5f + 9.5f * u * u; });
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tg::gammp_s(a[(i * 7) & 1023], x[i & 1023]));
    ++i;
  }
}
BENCHMARK(BM_gammp_s);

}  // namespace

BENCHMARK_MAIN();
