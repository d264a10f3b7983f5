#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/special_functions.h"
#include "gui/foundation/core/kit/statistics.h"

namespace tg::gui {
namespace {

TEST(LogGamma, AgreesWithTheLibraryAndWithTheEngines) {
  for (const double x : {0.5, 1.0, 1.5, 3.25, 10.0, 100.0}) {
    // Reference: std::lgamma; the six-term approximation is good to 2e-10.
    EXPECT_NEAR(LogGamma(x), std::lgamma(x), 1e-9 * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
    // One body with the engines' single-precision routine.
    const float xf = static_cast<float>(x);
    EXPECT_EQ(static_cast<float>(LogGamma(xf)), tg::gammln_s(xf)) << x;
  }
}

TEST(LogGamma, TheSeriesWithItsPublishedConstants) {
  // The approximation written out from its constants, apart from the library.
  const double c[6] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                       -1.231739572450155, 0.001208650973866179, -5.395239384953e-06};
  for (const double x : {0.25, 0.5, 2.0, 7.5, 42.0}) {
    const double tmp = (x + 5.5) - (x + 0.5) * std::log(x + 5.5);
    double ser = 1.000000000190015;
    for (int j = 0; j < 6; ++j) ser += c[j] / (x + j + 1);
    const double expected = -tmp + std::log(2.5066282746310007 * ser / x);
    EXPECT_NEAR(LogGamma(x), expected, 1e-14 * std::max(1.0, std::fabs(expected))) << x;
  }
}

TEST(IncompleteGamma, ClosedFormsOfAEqualsOne) {
  // P(1, x) = 1 - exp(-x), Q(1, x) = exp(-x).
  const IncompleteGamma p = GammaSeries(1.0, 0.5);
  ASSERT_TRUE(p.value);
  EXPECT_NEAR(*p.value, 0.3934693402873666, 1e-6 * 0.39);
  EXPECT_NEAR(p.lnGamma, 0.0, 1e-9);
  const IncompleteGamma q = GammaContinuedFraction(1.0, 3.0);
  ASSERT_TRUE(q.value);
  EXPECT_NEAR(*q.value, 0.049787068367863944, 1e-6 * 0.05);
  EXPECT_EQ(GammaSeries(2.0, -1.0).value, 0.0);  // x <= 0: P = 0
  EXPECT_FALSE(GammaSeries(1.0, 1000.0).value);  // 100 terms are not enough
}

TEST(ErrorFunction, ValuesOnBothSidesOfTheSwitch) {
  EXPECT_EQ(ErrorFunction(0.0), 0.0);
  // References: std::erf. 1 uses the series, 2 (x^2 >= 1.5) the continued fraction.
  for (const double x : {0.3, 1.0, 1.2, 1.3, 2.0, 3.5}) {
    EXPECT_NEAR(ErrorFunction(x), std::erf(x), 1e-6) << x;
    EXPECT_EQ(ErrorFunction(-x), -ErrorFunction(x)) << x;
  }
  EXPECT_NEAR(ErrorFunction(1.0), 0.8427007929497149, 1e-6);
  EXPECT_NEAR(ErrorFunction(2.0), 0.9953222650189527, 1e-6);
  EXPECT_EQ(ErrorFunction(INFINITY), 1.0);
  EXPECT_EQ(ErrorFunction(-INFINITY), -1.0);
}

TEST(NormalQuantile, FoundInsideTheIntervalOnly) {
  const auto median = NormalQuantile(0.5, -0.05, 0.05);
  ASSERT_TRUE(median);
  EXPECT_NEAR(*median, 0.0, 1e-6);
  // Reference 1.959963984540054 (Python statistics.NormalDist); the error
  // function's 3e-7 tolerance limits the quantile to about 1e-5.
  const auto upper = NormalQuantile(0.975, 1.3, 1.4);
  ASSERT_TRUE(upper);
  EXPECT_NEAR(*upper, 1.959963984540054, 1e-5);
  EXPECT_FALSE(NormalQuantile(0.975, 0.0, 0.1));
  EXPECT_FALSE(NormalQuantile(0.5, 1.0, 1.0));
  EXPECT_FALSE(NormalQuantile(0.5, 1.0, -1.0));
}

TEST(MixedDistributionOrdinate, MixtureOfTheTwoOrdinates) {
  // Weight 1: the normal part alone, whatever the Weibull part (as long as
  // its ordinate is finite). Reference ln(-ln(1 - Phi(0.5))) from Python.
  const double normalOnly = MixedDistributionOrdinate(0.5, {0.0, 1.0, 1.0, 1.0, 1.0});
  EXPECT_NEAR(normalOnly, 0.162043814002857, 1e-6);
  EXPECT_EQ(MixedDistributionOrdinate(0.5, {0.0, 1.0, 7.0, 3.0, 1.0}), normalOnly);
  // 0.3 ln(-ln(1 - F1)) + 0.7 ln(-ln(1 - F2)), F1 = N(1.2, 0.3) at 0.9,
  // F2 = Weibull(5, 2) at 10^0.9 (Python).
  EXPECT_NEAR(MixedDistributionOrdinate(0.9, {1.2, 0.3, 5.0, 2.0, 0.3}), 0.12127775749620029, 1e-6);
  // sd 0 gives F1 = 0 and an infinite ordinate: no data.
  EXPECT_EQ(MixedDistributionOrdinate(0.5, {0.0, 0.0, 1.0, 1.0, 1.0}), kNoDataValue);
  EXPECT_EQ(MixedDistributionOrdinate(0.5, {0.0, 1.0, 0.0, 1.0, 0.5}), kNoDataValue);
  EXPECT_EQ(MixedDistributionOrdinate(NAN, {0.0, 1.0, 1.0, 1.0, 0.5}), kNoDataValue);
}

TEST(VectorStatistics, SumsMeansAndCorrelation) {
  EXPECT_EQ(VectorSum({1.0, 2.0, 3.5}), 6.5);
  EXPECT_EQ(VectorMean({}), 0.0);
  EXPECT_EQ(VectorMean({1.0, 2.0, 4.5}), 2.5);
  EXPECT_NEAR(CorrelationCoefficient({1, 2, 3}, {2, 4, 6}), 1.0, 1e-15);
  EXPECT_NEAR(CorrelationCoefficient({1, 2, 3}, {3, 2, 1}), -1.0, 1e-15);
  EXPECT_EQ(CorrelationCoefficient({1, 2, 3}, {1, 2, 3, 4}), 0.0);
  EXPECT_EQ(CorrelationCoefficient({}, {}), 0.0);
}

TEST(VectorStatistics, ConstantVectorGivesNoDataNotADivisionByZero) {
  EXPECT_EQ(CorrelationCoefficient({2, 2, 2}, {1, 2, 3}), kNoDataValue);
  EXPECT_EQ(CorrelationCoefficient({1, 2, 3}, {5, 5, 5}), kNoDataValue);
}

TEST(SortPredicates, ByFirstOrSecondField) {
  struct Pair {
    double first, second;
  };
  std::vector<Pair> v = {{3, 1}, {1, 3}, {2, 2}};
  std::sort(v.begin(), v.end(), LessByFirst<Pair>);
  EXPECT_EQ(v.front().first, 1.0);
  std::sort(v.begin(), v.end(), LessBySecond<Pair>);
  EXPECT_EQ(v.front().second, 1.0);
  EXPECT_FALSE(LessByFirst(Pair{1, 0}, Pair{1, 5}));
}

}  // namespace
}  // namespace tg::gui
