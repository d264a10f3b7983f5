#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/testkit/testkit.h"

namespace tt = tg::testing;

namespace {

std::vector<float> draw_r276(int32_t seed, int n) {
  tg::reset_r276();
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(tg::r276(seed));
  return out;
}

std::string probe() { return std::string(TALVEN_TEST_BIN_DIR) + "/common_numerics_probe"; }

}  // namespace

TEST(R276, FirstDeviatesOfKnownSeeds) {
  // Checked with an independent implementation of the generator.
  struct Case {
    int32_t seed;
    std::vector<float> first;
  };
  const Case cases[] = {
      {0, {0.28538093f, 0.253358215f, 0.093468532f}},
      {-7, {0.452060401f, 0.888513029f, 0.317874074f}},     // starts as from 7
      {12345, {0.655416369f, 0.200995207f, 0.893622458f}},  // positive: no initialisation
      // -2147483648 negates to itself in two's complement, so it starts from 1 like 0.
      {std::numeric_limits<int32_t>::min(), {0.28538093f, 0.253358215f, 0.093468532f}},
  };
  for (const Case& c : cases) EXPECT_EQ(draw_r276(c.seed, 3), c.first) << c.seed;
}

TEST(R276, UniformR276RunsOnTheSeedStateAndStoresIt) {
  tg::reset_r276();
  int32_t seed = 0;
  tg::init_random(false, seed);
  std::vector<float> run;
  for (int i = 0; i < 3; ++i) run.push_back(tg::uniform_r276());
  EXPECT_EQ(run, draw_r276(0, 3));
  int32_t state = 0;
  tg::reset_r276();
  for (int i = 0; i < 3; ++i) tg::r276(state);
  EXPECT_EQ(tg::r276_seed(), state);
  // The same start repeats the same sequence.
  tg::reset_r276();
  tg::r276_seed() = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tg::uniform_r276(), run[static_cast<size_t>(i)]);
  tg::r276_seed() = 0;
}

TEST(R276, PositiveSeedsShareTheFirstEightDeviates) {
  // A positive state draws on the start-of-run table, which it does not set.
  const std::vector<float> a = draw_r276(1, 9);
  const std::vector<float> b = draw_r276(12345, 9);
  const std::vector<float> c = draw_r276(std::numeric_limits<int32_t>::max(), 9);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(a[i], c[i]) << i;
  }
  EXPECT_NE(a[8], b[8]);
}

TEST(R276, DeviatesStayStrictlyInsideZeroAndOne) {
  // Seed found by search: its first draw would round to exactly 1 and is capped.
  EXPECT_EQ(draw_r276(-6295565, 1)[0], 0.99999988079071044921875f);
  for (float u : draw_r276(-12345, 200000)) {
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

TEST(PlatformRandom, ExtremeEngineOutputsStayInsideZeroAndOne) {
  // The engine's outputs run from 1 to 2^31 - 2.
  EXPECT_EQ(tg::detail::platform_deviate(1), 0x1p-24f);
  EXPECT_EQ(tg::detail::platform_deviate(2147483646u), 1.0f - 0x1p-24f);
}

TEST(PlatformRandom, SameSeedSameSequence) {
  auto draws = [](int32_t seed) {
    tg::init_random(false, seed);
    std::vector<float> out;
    for (int i = 0; i < 1000; ++i) out.push_back(tg::uniform_rand());
    return out;
  };
  const std::vector<float> a = draws(0);
  EXPECT_EQ(draws(0), a);
  EXPECT_NE(draws(1), a);
  for (float u : a) {
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

// IS_UNI_SEED_RANDOM: each run takes a clock seed and prints it; giving that
// seed back with the flag false repeats both generators' draws.
TEST(PlatformRandom, ClockSeedDiffersPerRunAndIsPrintedForRepeating) {
  tt::TempDir dir;
  const auto first = tt::run_program(probe(), {"random", "1", "0"}, dir.path());
  const auto second = tt::run_program(probe(), {"random", "1", "0"}, dir.path());
  ASSERT_EQ(first.exit_code, 0);
  ASSERT_EQ(second.exit_code, 0);
  const std::regex seed_line(R"(^ IS_UNI_SEED_RANDOM: UNI_SEED = *(-?\d+)\n)");
  std::smatch m1, m2;
  ASSERT_TRUE(std::regex_search(first.output, m1, seed_line)) << first.output;
  ASSERT_TRUE(std::regex_search(second.output, m2, seed_line)) << second.output;
  EXPECT_NE(m1[1].str(), m2[1].str());
  const std::string draws1 = first.output.substr(static_cast<size_t>(m1.length(0)));
  const std::string draws2 = second.output.substr(static_cast<size_t>(m2.length(0)));
  EXPECT_NE(draws1, draws2);

  const auto repeat = tt::run_program(probe(), {"random", "0", m1[1].str()}, dir.path());
  EXPECT_EQ(repeat.exit_code, 0);
  EXPECT_EQ(repeat.output, draws1);
}
