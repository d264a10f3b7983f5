// Child program of the numerical routines' tests. argv[1] names a case; the
// failure cases end through nrerror or an assertion, whose error this main
// reports as an engine's main does; the others print values (one per line,
// "%.9g") and return 0.
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "common/array_arith.h"
#include "common/array_utils.h"
#include "common/error.h"
#include "common/random.h"
#include "common/special_functions.h"

using namespace tg;

namespace {

float arg(char** argv, int i) { return std::strtof(argv[i], nullptr); }

// A step function: no point meets the target, so bisection never stops early.
float step(float x) { return x < 0.3f ? -1.0f : 1.0f; }

void print_draws() {
  for (int i = 0; i < 3; ++i) fmt::print("r276 {:.9g}\n", uniform_r276());
  for (int i = 0; i < 3; ++i) fmt::print("platform {:.9g}\n", uniform_rand());
}

void run_case(int argc, char** argv) {
  const std::string what = argv[1];
  if (what == "nrerror") nrerror("a message");
  if (what == "assert1") assert1(false, "tag one");
  if (what == "assert2") assert2(true, false, "tag two");
  if (what == "assert3") assert3(true, true, false, "tag three");
  if (what == "assert4") assert4(true, true, true, false, "tag four");
  if (what == "assert_v") assert_v({true, false, true}, "tag v");
  if (what == "assert_eq2") assert_eq2(5, 6, "tag eq2");
  if (what == "assert_eq3") assert_eq3(5, 5, 6, "tag eq3");
  if (what == "assert_eq4") assert_eq4(5, 5, 5, 6, "tag eq4");
  if (what == "assert_eqn") assert_eqn(std::vector<int32_t>{4, 4, 3}, "tag eqn");
  if (what == "assert_eqn_empty") assert_eqn({}, "tag eqn");
  if (what == "gammp_s") fmt::print("{:.9g}\n", gammp_s(arg(argv, 2), arg(argv, 3)));
  if (what == "gser_s") fmt::print("{:.9g}\n", gser_s(arg(argv, 2), arg(argv, 3)));
  if (what == "gammln_s") fmt::print("{:.9g}\n", gammln_s(arg(argv, 2)));
  if (what == "inverse_normal") fmt::print("{:.9g}\n", inverse_normal(arg(argv, 2)));
  if (what == "weibull_shape_k") fmt::print("{:.9g}\n", weibull_shape_k(arg(argv, 2)));
  if (what == "rtbis_step") fmt::print("{:.9g}\n", rtbis(step, 0.0f, 1.0f, 0.0f, 0.0f));
  if (what == "gser_v_gln") {
    const std::vector<float> a = {1.0f, 2.0f};
    std::vector<float> gln(1);
    gser_v(a, a, gln);
  }
  if (what == "gcf_v_gln") {
    const std::vector<float> a = {1.0f, 2.0f};
    std::vector<float> gln(1);
    gcf_v(a, a, gln);
  }
  if (what == "get_diag_rv") get_diag_rv(ColumnMatrix<float>(2, 3));
  if (what == "scatter_add_r") {
    std::vector<float> dest(3);
    scatter_add_r(dest, std::vector<float>{1.0f, 2.0f}, std::vector<int32_t>{1});
  }
  if (what == "random") {
    // random <IS_UNI_SEED_RANDOM 0|1> <UNI_SEED>
    int32_t seed = static_cast<int32_t>(std::atol(argv[3]));
    init_random(std::atoi(argv[2]) != 0, seed);
    print_draws();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  try {
    run_case(argc, argv);
  } catch (const Error& e) {
    return report_error(e);
  }
  return 0;
}
