// Independent parameter models: <sid>nonODMpara.txt and logF.txt from the
// observed sample, and the fitting routines behind them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gale3/mixed_model_fit.h"
#include "gale3/tests/step_test_support.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {
namespace {

using testing::fixture;
using testing::StepTree;

TEST(NonOdmPara, WritesModelsAndSearchLog) {
  // OPTION_MIXED true keeps the searched weights (header with two blanks
  // before k); false writes k = 1 (header with a tab). logF.txt always shows
  // the search. The second run finds its folders under the other spellings.
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed);
    StepTree t;
    t.run.p.OPTION_MIXED = mixed;
    t.put("X-Ck/101x.txt", fixture("nonodmpara/101x.txt"));
    const std::string out = mixed ? "NonODMonly/" : "nonODMonly/";
    const std::string log = out + (mixed ? "LogFile/" : "logfile/");
    if (mixed) t.put(log + ".keep", "");
    nonODMpara(t.run);
    EXPECT_EQ(t.get(out + "101nonODMpara.txt"),
              fixture(mixed ? "nonodmpara/101nonODMpara_mixed.txt" : "nonodmpara/101nonODMpara_lognormal.txt"));
    EXPECT_EQ(t.get(log + "logF.txt"), fixture("nonodmpara/logF.txt"));
  }
}

// Directions that are all equal: rounding leaves mean(x²) − mean(x)² slightly
// below 0, and the deviation is written as 0 rather than not-a-number.
TEST(NonOdmPara, EqualDirectionsGiveDeviationZero) {
  StepTree t;
  std::string sample;
  for (const std::string& line : split_lines(fixture("nonodmpara/101x.txt"))) {
    sample += line.substr(0, 36) + "  33.30" + line.substr(43) + "\n";
  }
  t.put("X-Ck/101x.txt", sample);
  nonODMpara(t.run);
  const std::vector<std::string> lines = split_lines(t.get("nonODMonly/101nonODMpara.txt"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "   0.00000  33.30000   0.00000   0.00000   0.00000");
}

// An empty sample would leave the simulation the models of an earlier run.
TEST(NonOdmPara, EmptySampleStopsAndWritesNothing) {
  StepTree t;
  t.put("X-Ck/101x.txt", "");
  t.put("nonODMonly/101nonODMpara.txt", "earlier\n");
  EXPECT_ENGINE_ERROR(nonODMpara(t.run), 2, "file read error!! \\[.*X-Ck/101x.txt: no typhoon in the observed sample\\]");
  EXPECT_EQ(t.get("nonODMonly/101nonODMpara.txt"), "earlier\n");
  EXPECT_FALSE(t.has("nonODMonly/logfile/logF.txt"));
}

TEST(NonOdmParaDeathTest, SampleFileErrors) {
  StepTree t;
  EXPECT_ERROR_STOP(nonODMpara(t.run), 1, "Cannot find file or folder!!.*\\[.*/X-Ck/101x.txt\\]");
  // A line that cannot be read stops the run instead of fitting unset rows.
  std::string sample = fixture("nonodmpara/101x.txt");
  sample.replace(sample.find("95.00"), 5, "9x.00");
  t.put("X-Ck/101x.txt", sample);
  EXPECT_ERROR_STOP(nonODMpara(t.run), 2, "file read error!! ecode=\\(5010\\) \\[.*/X-Ck/101x.txt, line 2\\]");
  EXPECT_FALSE(t.has("nonODMonly/101nonODMpara.txt"));
}

// The observed-sample reader of the fitting steps: every fault stops the run
// with the file and the line, and the parameter file of an earlier run stays.
TEST(NonOdmParaDeathTest, SampleFileFaultTable) {
  const std::string good = fixture("nonodmpara/101x.txt");
  const std::size_t line2 = good.find('\n') + 1;
  struct Case {
    const char* name;
    std::string sample;  // empty with `folder`
    int exit_code;
    std::string pattern;
    bool folder = false;
  };
  const Case cases[] = {
      {"non-numeric", std::string(good).replace(line2, 11, "x"), 2, "ecode=\\(5010\\) \\[.*X-Ck/101x.txt, line 2\\]"},
      {"NaN", std::string(good).replace(line2, 11, "NaN"), 2, "ecode=\\(5010\\) \\[.*X-Ck/101x.txt, line 2\\]"},
      {"1e300", std::string(good).replace(line2, 11, "1e300"), 2, "ecode=\\(5010\\) \\[.*X-Ck/101x.txt, line 2\\]"},
      {"short row", std::string(good).replace(good.find('\t', line2), good.find('\n', line2) - good.find('\t', line2), ""), 2,
       "ecode=\\(-2\\) \\[.*X-Ck/101x.txt, line 2\\]"},
      {"cut line", good.substr(0, good.size() - 8), 2, "ecode=\\(-2\\) \\[.*X-Ck/101x.txt, line [0-9]+\\]"},
      {"empty", "", 2, "\\[.*X-Ck/101x.txt: no typhoon in the observed sample\\]"},
      {"folder", "", 1, "Cannot find file or folder!!.*\\[.*X-Ck/101x.txt\\]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepTree t;
    if (c.folder) {
      t.put("X-Ck/101x.txt/x", "");
    } else {
      t.put("X-Ck/101x.txt", c.sample);
    }
    t.put("nonODMonly/101nonODMpara.txt", "earlier\n");
    EXPECT_ENGINE_ERROR(nonODMpara(t.run), c.exit_code, c.pattern);
    EXPECT_EQ(t.get("nonODMonly/101nonODMpara.txt"), "earlier\n");
  }
}

TEST(MixedModelFit, ErfR8FollowsTheErrorFunction) {
  for (const double x : {-3.0, -1.2, -0.3, 0.0, 0.5, 1.0, 2.5}) {
    EXPECT_NEAR(erf_r8(x), std::erf(x), 1.3e-7) << x;
  }
}

TEST(MixedModelFit, EqualMisfitsGiveTheSmallestWeight) {
  // Far above both parts, both distribution functions are 1: every weight
  // gives the same misfit, so the search keeps weight 0.
  MixedModelParams m;
  m.an = 0.1;
  m.bn = 0.0;
  m.aw = 2.0;
  m.bw = 1.0;
  const std::vector<double> x = {3.0, 3.1, 3.2};
  EXPECT_EQ(search_normal_weight(x, m).weight, 0.0);
  // A sample that follows the normal part exactly prefers weight 1.
  m.an = 0.1;
  m.bn = 1.5;
  m.aw = 1.0;
  m.bw = 1.0e6;
  const std::vector<double> normal = {1.5 - 0.1 * 0.6744897501960817, 1.5, 1.5 + 0.1 * 0.6744897501960817};
  EXPECT_EQ(search_normal_weight(normal, m).weight, 1.0);
}

TEST(MixedModelFit, DeviationFromVariance) {
  EXPECT_EQ(sd_from_variance(4.0), 2.0);
  EXPECT_EQ(sd_from_variance(0.0), 0.0);
  EXPECT_EQ(sd_from_variance(-1.0e-13), 0.0);
}

}  // namespace
}  // namespace tg::gale3
