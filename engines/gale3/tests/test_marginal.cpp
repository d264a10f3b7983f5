/*
 * Checks the step that fits normal, Weibull and uniform lines to each of the five columns of a
 * keep file. The tests write Z-Ck/101-keep.txt into a temporary folder, run MPDF_z there and
 * compare the texts of Mixed101_z1.txt to Mixed101_z5.txt, or the error that stops the step. The
 * expected texts are exact, so a change in rounding or number layout fails them as surely as a
 * wrong fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "gale3/tests/gale3_case.h"
#include "gale3/run_mpdf_z.h"
#include "common/testkit/testkit.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

std::string run_marginal(const tt::TempDir& dir, const std::string& keep) {
  // A second call with the same dir replaces the keep file and expects the margins to be replaced
  // too; appended output would fail the comparison.
  tt::write_file(dir / "Z-Ck/101-keep.txt", keep);
  ::testing::internal::CaptureStdout();
  MPDF_z("101", dir / "Z-Ck/", dir.path());
  ::testing::internal::GetCapturedStdout();
  std::string all;
  for (int i = 1; i <= 5; ++i) all += tt::read_file(dir / ("Z-Ck/Mixed101_z" + std::to_string(i) + ".txt"));
  return all;
}

const std::string kLabel = " norm, wei, uni  (line_1=slope, line_2=intercept)\n";
const std::string kZeros = "0.000000000E+00,0.000000000E+00,0.000000000E+00\n";

}  // namespace

// Three typhoons: plotting positions 0.25, 0.5, 0.75, and tw(2) = ln(ln 2).
// z5 is all negative and is fitted as it stands. Expected lines recomputed
// independently; the uniform lines of z1 (2.5, -0.8333) and z5 (4, -4.1667)
// also by hand.
TEST(Marginal, ThreeTyphoonsOnThreePapers) {
  const std::string rows[] = {"    0.5000    -1.2500     2.0000     0.0100    -3.0000\n",
                              "   -0.2500     0.7500    -1.0000     0.0300    -1.0000\n",
                              "    1.0000     0.2500     0.5000    -0.0200    -2.5000\n"};
  // Each group of four lines is one file: k, label, slopes, intercepts. For z1 the sorted values
  // are -0.25, 0.5, 1 and the normal quantiles -0.6745, 0, 0.6745, so the normal slope is 1.25 /
  // 1.349 = 0.9266 and the intercept is the mean, 0.4167. The 0.100000001 in z4 is 0.1 in single
  // precision.
  const std::string expected =
      "k=    1.0000\n" + kLabel +
      "0.926626325E+00,0.797443271E+00,0.250000000E+01\n0.416666657E+00,0.758444965E+00,-.833333313E+00\n"
      "k=    1.0000\n" + kLabel +
      "0.148260224E+01,0.129090178E+01,0.400000000E+01\n-.833333284E-01,0.469937682E+00,-.208333325E+01\n"
      "k=    1.0000\n" + kLabel +
      "0.222390342E+01,0.189887118E+01,0.600000000E+01\n0.500000000E+00,0.131384230E+01,-.250000000E+01\n"
      "k=    1.0000\n" + kLabel +
      "0.370650552E-01,0.318977311E-01,0.100000001E+00\n0.666666636E-02,0.203377996E-01,-.433333367E-01\n"
      "k=    0.0000\n" + kLabel +
      "0.148260224E+01,0.124092662E+01,0.400000000E+01\n-.216666675E+01,-.163481474E+01,-.416666651E+01\n";
  const std::string head = "    3\n z1 z2 z3 z4 z5\n";
  tt::TempDir dir;
  EXPECT_EQ(run_marginal(dir, head + rows[0] + rows[1] + rows[2]), expected);
  // Columns are sorted one by one, so the order of the rows does not matter.
  EXPECT_EQ(run_marginal(dir, head + rows[2] + rows[0] + rows[1]), expected);
}

TEST(Marginal, OneTyphoonGivesZeroLines) {
  std::string zeros;
  for (int i = 1; i <= 5; ++i) zeros += std::string(i < 5 ? "k=    1.0000\n" : "k=    0.0000\n") + kLabel + kZeros + kZeros;
  // The decomposition writes one typhoon as its count and label only.
  tt::TempDir dir;
  // A count of 1 without rows must pass here, while a count of 3 with two rows stops with ecode -1
  // in the test below.
  EXPECT_EQ(run_marginal(dir, "    1\n z1 z2 z3 z4 z5\n"), zeros);
}

// A keep file that cannot be read stops the step with its line, and the
// margins of an earlier run stay.
TEST(Marginal, UnreadableKeepFileStops) {
  struct Case {
    std::string keep;
    std::string pattern;
  };
  const Case cases[] = {
      {"    0\n z1 z2 z3 z4 z5\n", "ecode=\\(5010\\) \\[.*Z-Ck/101-keep.txt, line 1\\]"},
      {"   two\n z1 z2 z3 z4 z5\n", "ecode=\\(5010\\) \\[.*101-keep.txt, line 1\\]"},
      {"", "ecode=\\(-1\\) \\[.*101-keep.txt\\]"},
      {"    2\n z1 z2 z3 z4 z5\n    0.1 0.2 0.3 0.4 0.5\n    0.1 0.2\n", "ecode=\\(-2\\) \\[.*101-keep.txt, line 4\\]"},
      {"    2\n z1 z2 z3 z4 z5\n    0.1 0.2 0.3 0.4 0.5\n    0.1 0.2 1e999 0.4 0.5\n", "ecode=\\(5010\\) \\[.*101-keep.txt, line 4\\]"},
      {"    3\n z1 z2 z3 z4 z5\n    0.1 0.2 0.3 0.4 0.5\n    0.1 0.2 0.3 0.4 0.5\n", "ecode=\\(-1\\) \\[.*101-keep.txt, line 4\\]"},
  };
  for (const Case& c : cases) {
    tt::TempDir dir;
    tt::write_file(dir / "Z-Ck/101-keep.txt", c.keep);
    tt::write_file(dir / "Z-Ck/Mixed101_z1.txt", "earlier\n");
    ::testing::internal::CaptureStdout();
    const tt::CaughtError caught = tt::catch_error([&] { MPDF_z("101", dir / "Z-Ck/", dir.path()); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(caught.exit_code, 2) << c.keep;
    EXPECT_THAT(caught.text, ::testing::ContainsRegex(c.pattern)) << c.keep;
    EXPECT_EQ(tt::read_file(dir / "Z-Ck/Mixed101_z1.txt"), "earlier\n");
    EXPECT_FALSE(tt::exists(dir / "trace_MPDF_z.txt"));
  }
}

TEST(Marginal, MissingKeepFile) {
  tt::TempDir dir;
  // The placeholder makes the folder exist, so exit code 1 is for the file alone.
  tt::write_file(dir / "Z-Ck/.keep", "");
  EXPECT_ENGINE_ERROR(MPDF_z("101", dir / "Z-Ck/", dir.path()), 1, "Cannot find file or folder!! ecode=\\(2\\) \\[.*Z-Ck/101-keep.txt\\]");
}
