#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/bisection_tree.h"
#include "common/special_functions.h"
#include "common/tests/plain_bisection.h"

namespace tg {
namespace {

using reference::bits;
using reference::plain_bisection;
using reference::visit_midpoints;

struct Case {
  const char* name;
  RealFunction f;
  float x1, x2, xacc;
  int levels, max_halvings;
};

// Targets across the range of f and beyond it, and f at every kept node with
// its neighbouring floats, where the search stops on an exact hit or turns.
std::vector<float> targets_for(const Case& c) {
  std::vector<float> t;
  for (int i = -50; i <= 450; ++i) {
    const float x = c.x1 + (c.x2 - c.x1) * static_cast<float>(i) / 400.0f;
    t.push_back(c.f(x));
  }
  visit_midpoints(c.x1, c.x2, c.levels, [&](uint64_t, float x) {
    const float v = c.f(x);
    t.insert(t.end(), {v, std::nextafter(v, -INFINITY), std::nextafter(v, INFINITY)});
  });
  t.push_back(std::numeric_limits<float>::quiet_NaN());
  return t;
}

// One tree serves every target of a function, filling as it goes, and each
// search gives what the plain loop gives: increasing, stepped (exact hits at
// the nodes), non-monotone and decreasing functions, targets outside the
// range (searches from x2), and a function with no numbers inside the bracket
// that runs out of halvings.
TEST(MidpointTree, SearchesEqualThePlainBisection) {
  const Case cases[] = {
      {"cubic", [](float x) { return x * x * x; }, -2.0f, 3.0f, 1e-6f, 8, 80},
      {"steps", [](float x) { return std::floor(x * 8.0f) / 8.0f; }, 0.0f, 1.0f, 1e-6f, 6, 80},
      {"wave", [](float x) { return std::sin(7.0f * x); }, 0.0f, 2.0f, 1e-6f, 10, 80},
      {"falling", [](float x) { return -x; }, 0.0f, 4.0f, 1e-6f, 5, 80},
      {"no numbers inside",
       [](float x) { return x <= 0.0f   ? -1.0f
                            : x >= 1.0f ? 1.0f
                                        : std::nanf(""); }, 0.0f, 1.0f,
       0.0f, 7, 40},
  };
  for (const Case& c : cases) {
    MidpointTree tree(c.x1, c.x2, c.levels);
    for (const float t : targets_for(c)) {
      const std::optional<float> want = plain_bisection(c.f, c.x1, c.x2, c.xacc, t, c.max_halvings);
      const std::optional<float> got = tree.search(c.f, c.f(c.x1) - t, c.xacc, t, c.max_halvings);
      ASSERT_EQ(got.has_value(), want.has_value()) << c.name << " target " << t;
      if (want) ASSERT_EQ(bits(*got), bits(*want)) << c.name << " target " << t;
    }
  }
}

int g_calls = 0;
float counted_square(float x) {
  ++g_calls;
  return x * x;
}

// A repeated search from x1 takes the kept levels from the tree; one from x2
// does not use it.
TEST(MidpointTree, KeptLevelsAreNotEvaluatedAgain) {
  MidpointTree tree(0.0f, 2.0f, 6);
  auto calls = [&](float target) {
    const std::optional<float> want =
        plain_bisection(counted_square, 0.0f, 2.0f, 1e-6f, target, 80);
    g_calls = 0;
    EXPECT_EQ(tree.search(counted_square, 0.0f - target, 1e-6f, target, 80), want);
    return g_calls;
  };
  // 21 halvings take the step of 2 below 1e-6.
  EXPECT_EQ(calls(2.0f), 21);
  EXPECT_EQ(calls(2.0f), 21 - 6);
  EXPECT_EQ(calls(-1.0f), 21);
  EXPECT_EQ(calls(-1.0f), 21);
}

// A hint that answers (with the sign only) where the sign is plain, and
// leaves the midpoints near the target to f: the search ends where the plain
// loop ends, and f is called only at the midpoints left to it.
TEST(MidpointTree, HintedMidpointsTakeTheSignWithoutF) {
  MidpointTree tree(0.0f, 2.0f, 6);
  for (const float target : {0.5f, 1.0f, 2.0f, 3.999f, 1e-4f}) {
    int left = 0;
    const auto hint = [&](int, float x) {
      const float d = x * x - target;
      if (std::fabs(d) > 0.01f) return d > 0.0f ? 1.0f : -1.0f;
      ++left;
      return std::numeric_limits<float>::quiet_NaN();
    };
    const std::optional<float> want =
        plain_bisection(counted_square, 0.0f, 2.0f, 1e-6f, target, 80);
    g_calls = 0;
    const std::optional<float> got = tree.search(counted_square, -target, 1e-6f, target, 80, hint);
    ASSERT_TRUE(got.has_value()) << target;
    EXPECT_EQ(bits(*got), bits(*want)) << target;
    EXPECT_LE(g_calls, left) << target;
    EXPECT_GT(left, 0) << target;
  }
}

}  // namespace
}  // namespace tg
