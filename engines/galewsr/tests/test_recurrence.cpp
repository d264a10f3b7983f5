// The uncertainty of the recurrence wind speed and the rows of its result.
#include <gtest/gtest.h>

#include "common/extreme_value.h"
#include "galewsr/recurrence_uncertainty.h"

namespace tg::galewsr {
namespace {

// At 21 years the exponent is 0, which leaves 0.031 + 0.004 = 0.035. Below that the term grows: 11
// years give 0.004 e^2 = 0.0296. At 47 years a factor of 0.0004 would differ by about 2e-5, far
// outside the tolerance of 1e-7.
TEST(SigmaNPeriod, ThisEnginesFactor) {
  EXPECT_FLOAT_EQ(sigma_n_period_wsr(21), 0.035f);
  EXPECT_NEAR(sigma_n_period_wsr(47), 0.0310221f, 1e-7);
  EXPECT_NEAR(sigma_n_period_wsr(11), 0.0605562f, 1e-7);
}

// Component 2 keeps its defaults, so its N = 0 makes compute_site pass over it.
TuSite site_47_5_40() {
  TuSite s;
  s.COMPONENT[0].N = 47;
  s.COMPONENT[0].SIGMA_N = 5.0f;
  s.COMPONENT[0].U = 40.0f;
  s.COMPONENT[0].THETA_D = 135.0f;
  return s;
}

TEST(ComputeSite, WorkedExample) {
  CalucwsrParameters p;
  p.IS_CONSIDER_SIGMAP = true;
  float f = 0, y = 0;
  gumbel_variate_rp(50, f, y);
  EXPECT_FLOAT_EQ(f, 0.98f);
  EXPECT_FLOAT_EQ(y, 3.9019396f);
  TuSite s = site_47_5_40();
  compute_site(s, y, p);
  const TuComponent& c = s.COMPONENT[0];
  EXPECT_FLOAT_EQ(c.SIGMA_U_P2, 6.0287495f);
  // 25 / 47 x 11.334 = 6.0287. The next fields follow from it: its root, 40 x GAMMA_P, the sum of
  // these two, and that sum added to U.
  EXPECT_FLOAT_EQ(c.SIGMA_U, 2.4553511f);
  EXPECT_FLOAT_EQ(c.SIGMA_P, 1.2408826f);
  EXPECT_FLOAT_EQ(c.SIGMA_T, 3.6962337f);
  EXPECT_FLOAT_EQ(c.U_RESULT, 43.6962357f);
  EXPECT_NEAR(s.GAMMA_P, 0.0310221f, 5e-8);
  EXPECT_EQ(s.THETA_D, 135.0f);
}

TEST(ComputeSite, WithoutDatabaseErrorAndWithAnEmptyComponent) {
  CalucwsrParameters p;  // IS_CONSIDER_SIGMAP false
  TuSite s = site_47_5_40();
  s.COMPONENT[1].U = 30.0f;
  s.COMPONENT[1].SIGMA_T = 7.0f;  // N = 0: kept as read
  compute_site(s, 3.9019396f, p);
  EXPECT_EQ(s.COMPONENT[0].SIGMA_P, 0.0f);
  // With a database error of 0 the total is exactly SIGMA_U, so equality is tested without a
  // tolerance.
  EXPECT_EQ(s.COMPONENT[0].SIGMA_T, s.COMPONENT[0].SIGMA_U);
  EXPECT_EQ(s.COMPONENT[1].SIGMA_U, 0.0f);
  EXPECT_EQ(s.COMPONENT[1].SIGMA_T, 7.0f);
  // U = 30 is not carried over to the result of a component without a sample.
  EXPECT_EQ(s.COMPONENT[1].U_RESULT, 0.0f);
}

TEST(ResultLines, Layout) {
  // The periods 47 and 50 in the header are the defaults of this struct.
  CalucwsrParameters p;
  p.TU_SITE_NUM = 1;
  const auto header = result_header(p, 0.98f, 3.9019396f);
  ASSERT_EQ(header.size(), 7u);
  EXPECT_EQ(header[1], "! TDB_Period =           47");
  EXPECT_EQ(header[2], "! Recurrence_period =           50");
  EXPECT_EQ(header[3], "! F =       0.9800000");
  EXPECT_EQ(header[4], "! Y =       3.9019396");
  EXPECT_EQ(header[5], "! site_num =     1");
  EXPECT_EQ(header[6].size(), 301u);

  p.IS_CONSIDER_SIGMAP = true;
  TuSite s = site_47_5_40();
  compute_site(s, 3.9019396f, p);
  const std::string row = result_row(1, s, 50, 3.9019396f);
  EXPECT_EQ(row,
            "         1,         50,       3.9019396,     135.0000000,       0.0310221,"
            "      43.6962357,      40.0000000,         47,       5.0000000,       2.4553511,"
            "       1.2408826,       3.6962337,"
            "       0.0000000,       0.0000000,          0,       0.0000000,       0.0000000,"
            "       0.0000000,       0.0000000");
  // Equal widths keep the column titles above their values; a changed field width has to be
  // changed in both.
  EXPECT_EQ(row.size(), header[6].size());
}

}  // namespace
}  // namespace tg::galewsr
