// The empirical table lookup and the spline routine of the samplers.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/general.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/testkit/testkit.h"
#include "gale5/samplers.h"

namespace tg::gale5 {
namespace {

// Runs the body with the folder current, then returns to where it was.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(current_folder()) {
    change_folder(folder);
  }
  ~InFolder() { change_folder(previous_); }

 private:
  std::string previous_;
};

// Rows x = k/1000, y = a curved function of k, third column arbitrary.
std::string spline_table(int rows) {
  std::string text;
  for (int k = 1; k <= rows; ++k) {
    text += fmt::format("{:.3f} {:.6f} 9.0\n", k / 1000.0, 1.0 + 0.002 * k + 1e-6 * k * k);
  }
  return text;
}

float row_y(int k) { return static_cast<float>(1.0 + 0.002 * k + 1e-6 * k * k); }

TEST(ReadSplineTxt, InterpolatesBetweenThousandthRows) {
  testing::TempDir dir;
  testing::write_file(dir / "spline.txt", spline_table(1000));
  InFolder in(dir.path());
  EXPECT_EQ(read_spline_txt(0.5f), row_y(500));  // lands on a row exactly
  EXPECT_NEAR(read_spline_txt(0.2505f), 0.5f * (row_y(250) + row_y(251)), 2e-6f);
  EXPECT_NEAR(read_spline_txt(0.9995f), 0.5f * (row_y(999) + row_y(1000)), 2e-6f);
}

TEST(ReadSplineTxt, StaysWithinTheTable) {
  testing::TempDir dir;
  testing::write_file(dir / "spline.txt", spline_table(500));
  InFolder in(dir.path());
  // Below row 1 and beyond row 500: extrapolated from the end pairs.
  const float slope_lo = (row_y(2) - row_y(1)) / 0.001f;
  EXPECT_NEAR(read_spline_txt(0.0004f), row_y(1) + (0.0004f - 0.001f) * slope_lo, 1e-5f);
  const float slope_hi = (row_y(500) - row_y(499)) / 0.001f;
  EXPECT_NEAR(read_spline_txt(0.9f), row_y(500) + (0.9f - 0.5f) * slope_hi, 1e-3f);
}

TEST(ReadSplineTxt, MissingFileOrBadRowStops) {
  testing::TempDir dir;
  InFolder in(dir.path());
  EXPECT_ENGINE_ERROR(read_spline_txt(0.5f), 1, "");
  testing::write_file(dir / "spline.txt", "0.001 1.0 0\n0.002 x 0\n");
  EXPECT_ENGINE_ERROR(read_spline_txt(0.5f), 2, "");
  testing::write_file(dir / "spline.txt", "0.001 1.0 0\n");
  EXPECT_ENGINE_ERROR(read_spline_txt(0.5f), 2, "");
}

TEST(SplineDeriv2, ReproducesCubicWithClampedEnds) {
  // A clamped cubic spline through a cubic is the cubic: y'' = 6x.
  const std::vector<float> x = {0.0f, 0.5f, 1.25f, 2.0f, 3.0f, 3.5f};
  std::vector<float> y;
  for (float v : x) y.push_back(v * v * v);
  const std::vector<float> y2 = spline_deriv2(x, y, 0.0f, 3.0f * 3.5f * 3.5f);
  ASSERT_EQ(y2.size(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y2[i], 6.0f * x[i], 2e-4f) << i;
}

TEST(SplineDeriv2, NaturalEndsAboveThreshold) {
  // Three points 0, 1, 0 at unit spacing: y2 = 0, -3, 0.
  const std::vector<float> y2 = spline_deriv2({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 1e30f, 1e30f);
  EXPECT_FLOAT_EQ(y2[0], 0.0f);
  EXPECT_FLOAT_EQ(y2[1], -3.0f);
  EXPECT_FLOAT_EQ(y2[2], 0.0f);
  // A slope just below the threshold clamps the end instead.
  const std::vector<float> c = spline_deriv2({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, 1e30f);
  EXPECT_NE(c[0], 0.0f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
}

// Draws restart from the generator's fixed start.
void restart_r276() { r276_seed() = 0; }

TEST(Samplers, UniformInInterval) {
  restart_r276();
  EXPECT_FLOAT_EQ(uniform_ab(10.0f, 20.0f), 10.0f + 10.0f * 0.28538093f);
}

TEST(Samplers, DeterministicModelsWithoutSpread) {
  // With no spread (s = 0) each model gives 10^(a*x + b) at the first draw.
  restart_r276();
  EXPECT_NEAR(sample_pc_lognormal(1.0f, 1.5f, 0.5f, 0.0f), 913.0f, 1e-3f);
  EXPECT_NEAR(sample_pc_extreme(2.0f, 1.0f, 0.0f, 0.0f), 913.0f, 1e-3f);
  EXPECT_NEAR(sample_lognormal_floor(1.0f, 0.5f, 0.5f, 0.0f), 10.0f, 1e-4f);
}

TEST(Samplers, DrawsStayWithinBounds) {
  restart_r276();
  for (int i = 0; i < 2000; ++i) {
    const float pc = sample_pc_extreme(1.0f, 1.0f, 0.8f, 0.4f);
    ASSERT_GE(pc, 1013.0f - 143.0f);
    ASSERT_LE(pc, 1013.0f - 28.0f);
    ASSERT_GE(sample_lognormal_floor(0.0f, 0.0f, 0.6f, 0.2f), 3.6f);
  }
}

TEST(Samplers, SplineParameterBlendsLineAndTable) {
  testing::TempDir dir;
  testing::write_file(dir / "spline.txt", spline_table(1000));
  InFolder in(dir.path());
  restart_r276();
  // All weight on the table with t = 0: 10^r; all on the line with p = 0: 10^q.
  EXPECT_NEAR(sample_spline_param(0.3f, 9.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f), 10.0f, 1e-4f);
  EXPECT_NEAR(sample_spline_param(0.0f, 2.0f, 0.0f, 0.0f, 9.0f, 0.0f, 5.0f), 100.0f, 1e-3f);
  // A blend of both parts, redrawn until 3.6 <= value <= 274.51.
  for (int i = 0; i < 200; ++i) {
    const float v = sample_spline_param(0.4f, 1.2f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f);
    ASSERT_GE(v, 3.6f);
    ASSERT_LE(v, 274.51f);
  }
}

TEST(Samplers, UnreachableBoundsStop) {
  restart_r276();
  // dp = 10^2.5 lies above 143 hPa whatever the draw.
  EXPECT_ENGINE_ERROR(sample_pc_extreme(1.0f, 2.0f, 0.5f, 0.0f), 255, "");
}

}  // namespace
}  // namespace tg::gale5
