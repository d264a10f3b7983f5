// The proof behind inverse_normal's quick path, and its speed.
//
// 1. The largest difference between normal_cdf (single precision) and Phi in
//    double precision over every midpoint that inverse_normal's search can
//    meet below its kept tree (levels 13..26 of the bisection of [-20, 20]):
//    the quick path decides only where Phi is further than its margin from p.
// 2. With --exhaustive: inverse_normals (the side-by-side searches that
//    Gale5 runs) against the search that takes normal_cdf at every midpoint
//    (a tree of 20 kept levels and no hint, the way the deviates were formed
//    before the quick path), for every float p in [2^-32, 1) (all that the
//    generators can give) and a sample below, on --threads threads; the
//    single search inverse_normal on every 64th of them. Prints the number of
//    differences.
// 3. Deviates per second of the three, over the first million uniform
//    deviates of r276 started from state 0 (the sequence Gale5's sites draw).
//
// usage: check_normal_deviates [--speed | --exhaustive] [--threads N]
// (--speed: the figures of 3 alone)
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "common/bisection_tree.h"
#include "common/random.h"
#include "common/special_functions.h"
#include "common/tests/plain_bisection.h"

namespace {

using namespace tg;

// The search as it was: normal_cdf at every midpoint, the upper 20 levels kept.
float reference_inverse_normal(float p) {
  static const float cdf_low = normal_cdf(-20.0f);
  static MidpointTree tree(-20.0f, 20.0f, 20);
  return *tree.search(normal_cdf, cdf_low - p, 1e-6f, p, 80);
}

double phi_double(double x) { return 0.5 * std::erfc(-x * 0.70710678118654752440); }

void largest_difference() {
  // The midpoints of levels 13..26: below each level-12 node, the subtree
  // walked with the search's arithmetic.
  constexpr int kKept = 12, kLevels = 26;
  double worst = 0.0, worst_x = 0.0;
  uint64_t count = 0;
  const auto visit_deep = [&](float estimate, float dx) {
    auto walk = [&](auto& self, int level, float est, float step) -> void {
      step = step * 0.5f;
      const float xmid = est + step;
      const double d = std::fabs(static_cast<double>(normal_cdf(xmid)) - phi_double(xmid));
      ++count;
      if (d > worst) {
        worst = d;
        worst_x = xmid;
      }
      if (level == kLevels) return;
      self(self, level + 1, est, step);
      self(self, level + 1, xmid, step);
    };
    walk(walk, kKept + 1, estimate, dx);
  };
  // Every (estimate, step) pair reached after the kept levels.
  auto upper = [&](auto& self, int level, float est, float step) -> void {
    if (level == kKept) {
      visit_deep(est, step);
      return;
    }
    step = step * 0.5f;
    const float xmid = est + step;
    self(self, level + 1, est, step);
    self(self, level + 1, xmid, step);
  };
  upper(upper, 0, -20.0f, 40.0f);
  std::printf("midpoints below the kept tree: %llu, largest |normal_cdf - Phi| %.3e at x = %.7g\n",
              static_cast<unsigned long long>(count), worst, worst_x);
}

// Compares inverse_normals, and inverse_normal on every `single_every`-th
// value, with the reference for the floats with bit patterns first, first +
// stride, ... up to `last`, on `threads` threads; returns the number that
// differ.
uint64_t compare_range(uint32_t first, uint32_t last, uint32_t stride, int threads,
                       uint32_t single_every = 64) {
  std::atomic<uint64_t> differences{0};
  std::atomic<uint64_t> next{first};
  const uint64_t chunk = uint64_t{stride} << 16;
  const auto work = [&] {
    uint64_t own = 0;
    std::vector<float> p, batch;
    const auto report = [&](float q, float got, float want, const char* which) {
      if (own < 10) std::printf("differs at p = %.9g: %s %.9g, before %.9g\n", q, which, got, want);
      ++own;
    };
    for (;;) {
      const uint64_t b = next.fetch_add(chunk);
      if (b > last) break;
      const uint64_t e = std::min<uint64_t>(b + chunk - 1, last);
      p.clear();
      for (uint64_t k = b; k <= e; k += stride)
        p.push_back(std::bit_cast<float>(static_cast<uint32_t>(k)));
      batch = p;
      inverse_normals(batch);
      for (std::size_t i = 0; i < p.size(); ++i) {
        const float r = reference_inverse_normal(p[i]);
        if (std::bit_cast<uint32_t>(batch[i]) != std::bit_cast<uint32_t>(r))
          report(p[i], batch[i], r, "inverse_normals");
        if (i % single_every == 0) {
          const float a = inverse_normal(p[i]);
          if (std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(r))
            report(p[i], a, r, "inverse_normal");
        }
      }
    }
    differences += own;
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return differences.load();
}

// Every float in [2^-32, 1): the generators give no other deviate (r276's
// smallest is 2^-31, the platform generator's 2^-24). Below, every 4096th
// float as a sample.
void exhaustive(int threads) {
  const uint32_t low = std::bit_cast<uint32_t>(0x1p-32f);
  const uint32_t last = std::bit_cast<uint32_t>(std::nextafter(1.0f, 0.0f));
  const uint64_t all = compare_range(low, last, 1, threads);
  std::printf("every float p in [2^-32, 1): %u floats, %llu differences\n", last - low + 1,
              static_cast<unsigned long long>(all));
  std::fflush(stdout);
  const uint64_t tail = compare_range(1, low - 1, 4096, threads, 1);
  std::printf("every 4096th float p in (0, 2^-32): %u floats, %llu differences\n",
              (low - 2) / 4096 + 1, static_cast<unsigned long long>(tail));
}

// Deviates per second of inverse_normals over u, in place on a copy.
double batch_per_second(const std::vector<float>& u) {
  std::vector<float> v = u;
  const auto t0 = std::chrono::steady_clock::now();
  inverse_normals(v);
  const auto t1 = std::chrono::steady_clock::now();
  if (v[0] == 12345.0f) std::printf(" ");
  return static_cast<double>(u.size()) / std::chrono::duration<double>(t1 - t0).count();
}

template <class F>
double per_second(const std::vector<float>& u, F f) {
  float sink = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const float p : u) sink += f(p);
  const auto t1 = std::chrono::steady_clock::now();
  if (sink == 12345.0f) std::printf(" ");
  return static_cast<double>(u.size()) / std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  bool full = false;
  bool speed_only = false;
  int threads = 4;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exhaustive") == 0) {
      full = true;
    } else if (std::strcmp(argv[i], "--speed") == 0) {
      speed_only = true;
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--speed | --exhaustive] [--threads N]\n", argv[0]);
      return 2;
    }
  }
  std::vector<float> u(1000000);
  r276_seed() = 0;
  for (float& x : u) x = uniform_r276();
  // Both searches once over the sequence first, so that their trees are formed.
  std::printf("deviates per second: reference %.0f, ", per_second(u, reference_inverse_normal));
  std::printf("inverse_normal %.0f (first pass)\n", per_second(u, inverse_normal));
  std::printf("deviates per second: reference %.0f, ", per_second(u, reference_inverse_normal));
  std::printf("inverse_normal %.0f, ", per_second(u, inverse_normal));
  std::printf("inverse_normals %.0f\n", batch_per_second(u));
  if (speed_only) return 0;
  largest_difference();
  std::fflush(stdout);
  if (full) exhaustive(threads);
  return 0;
}
