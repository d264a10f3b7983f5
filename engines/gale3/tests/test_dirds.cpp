// Direction and distance statistics: <sid>DirDs.txt and <sid>DirDs.csv from
// the observed sample and the occurrence rate.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gale3/tests/step_test_support.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {
namespace {

using testing::fixture;
using testing::StepTree;

constexpr const char* kHeader = " dp\trm\tcc\tdir\tdx_min\n";
constexpr const char* kOc = " Oc\n  2.0000\n";

TEST(DirDs, WritesTableAndWorksheetOfTheSample) {
  StepTree t;
  t.put("step5/correl101.txt", fixture("dirds/correl101.txt"));
  t.put("step5/Oc101.txt", fixture("dirds/Oc101.txt"));
  // Files of an earlier run are replaced, not appended to.
  const std::string earlier(5000, 'x');
  t.put("DirDs/101DirDs.txt", earlier);
  t.put("DirDs/101DirDs.csv", earlier);
  run_dirds(t.run);
  EXPECT_EQ(t.get("DirDs/101DirDs.txt"), fixture("dirds/101DirDs.txt"));
  // The labels are padded to 20 display columns: 中央値(ﾒｼﾞｱﾝ) takes 14.
  EXPECT_EQ(t.get("DirDs/101DirDs.csv"), fixture("dirds/101DirDs.csv"));
}

// Line 3 of the table for small samples whose results follow by hand.
TEST(DirDs, ResultRowOfSmallSamples) {
  struct Case {
    const char* name;
    float ds_min;
    const char* rows;
    const char* row3;
  };
  const Case cases[] = {
      // One typhoon: p = 0.5, aDs = -4·x; the direction's variance is 0.
      {"one typhoon", 500.0f, "1.5\t1.7\t1.4\t45.00\t100.00\n",
       "  101\t-.400000000E+03\t0.450000000E+02\t0.000000000E+00\t0.200000000E+01\t0.000000000E+00\t0.000000000E+00\t"
       "0.000000000E+00"},
      // Distances -D/3 and +D/3 lie on the uniform model: aDs = 0.
      {"uniform distances", 300.0f, "1\t1\t1\t20.00\t100.00\n1\t1\t1\t10.00\t-100.00\n",
       "  101\t0.000000000E+00\t0.150000000E+02\t0.500000000E+02\t0.200000000E+01\t0.000000000E+00\t0.000000000E+00\t"
       "0.000000000E+00"},
      // bDir is the variance, 100 for 10, 20, 30 degrees, not the deviation.
      {"direction variance", 500.0f, "1\t1\t1\t30.00\t0.00\n1\t1\t1\t10.00\t0.00\n1\t1\t1\t20.00\t0.00\n",
       "  101\t0.000000000E+00\t0.200000000E+02\t0.100000000E+03\t0.200000000E+01\t0.000000000E+00\t0.000000000E+00\t"
       "0.000000000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepTree t;
    t.run.p.DS_MIN = c.ds_min;
    t.put("step5/correl101.txt", std::string(kHeader) + c.rows);
    t.put("step5/Oc101.txt", kOc);
    run_dirds(t.run);
    const std::vector<std::string> lines = split_lines(t.get("DirDs/101DirDs.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.row3);
    EXPECT_TRUE(t.has("DirDs/101DirDs.csv"));
  }
}

TEST(DirDs, OneTyphoonStatistics) {
  StepTree t;
  t.put("step5/correl101.txt", std::string(kHeader) + "1.5\t1.7\t1.4\t45.00\t100.00\n");
  t.put("step5/Oc101.txt", kOc);
  run_dirds(t.run);
  const std::vector<std::string> csv = split_lines(t.get("DirDs/101DirDs.csv"));
  ASSERT_EQ(csv.size(), 18u);
  // mean, standard error, median, mode, deviation, variance, kurtosis,
  // skewness, range, minimum, maximum, sum, count
  const char* values[13] = {"0.450000000E+02", "0.000000000E+00", "0.450000000E+02", "0.450000000E+02",
                            "0.000000000E+00", "0.000000000E+00", "0.000000000E+00", "0.000000000E+00",
                            "0.000000000E+00", "0.450000000E+02", "0.450000000E+02", "0.450000000E+02",
                            "0.100000000E+01"};
  for (int k = 0; k < 13; ++k) EXPECT_EQ(csv[k + 1].substr(csv[k + 1].find(',') + 1), values[k]) << k + 1;
  const std::string row = "0.150000000E+01,0.170000000E+01,0.140000000E+01,0.450000000E+02,0.100000000E+03,    1,"
                          "0.500000000E+00,0.100000000E+03,-.400000000E+03,0.450000000E+02,0.450000000E+02,"
                          "0.000000000E+00,0.450000000E+02";
  EXPECT_EQ(csv[16], row);
  EXPECT_EQ(csv[17], ",,,,,,,,-.400000000E+03");
}

// Without a typhoon (an empty file or its header only) the statistics are
// not defined: the step stops and the files of an earlier run stay.
TEST(DirDs, SampleWithoutTyphoonStops) {
  for (const std::string correl : {std::string(), std::string(kHeader)}) {
    StepTree t;
    t.put("step5/correl101.txt", correl);
    t.put("step5/Oc101.txt", kOc);
    t.put("DirDs/101DirDs.txt", "earlier\n");
    EXPECT_ENGINE_ERROR(run_dirds(t.run), 2, "\\[.*step5/correl101.txt: no typhoon in the observed sample\\]");
    EXPECT_EQ(t.get("DirDs/101DirDs.txt"), "earlier\n");
    EXPECT_FALSE(t.has("DirDs/101DirDs.csv"));
  }
}

TEST(DirDsDeathTest, MissingInputsStopWithCode1) {
  StepTree t;
  t.put("step5/correl101.txt", fixture("dirds/correl101.txt"));
  EXPECT_ERROR_STOP(run_dirds(t.run), 1, "Cannot find file or folder!! ecode=\\(2\\) \\[.*/step5/Oc101.txt\\]");
  t.put("step5/Oc101.txt", kOc);
  ::remove(t.at("step5/correl101.txt").c_str());
  EXPECT_ERROR_STOP(run_dirds(t.run), 1, "Cannot find file or folder!!.*\\[.*/step5/correl101.txt\\]");
}

// A row that cannot be read stops the run instead of leaving rows unset.
TEST(DirDsDeathTest, UnreadableRowStopsWithCode2) {
  struct Case {
    const char* rows;
    const char* status;
  };
  const Case cases[] = {
      {"1\t1\t1\t10.00\t5.00\n1\t1\t1\tx\t5.00\n1\t1\t1\t30.00\t5.00\n", "5010"},
      {"1\t1\t1\t10.00\t5.00\n1\t1\t1\t20.00\n", "-2"},
  };
  for (const Case& c : cases) {
    StepTree t;
    t.put("step5/correl101.txt", std::string(kHeader) + c.rows);
    t.put("step5/Oc101.txt", kOc);
    EXPECT_ERROR_STOP(run_dirds(t.run), 2,
                      std::string("file read error!! ecode=\\(") + c.status + "\\) \\[.*/step5/correl101.txt, line 3\\]");
    EXPECT_FALSE(t.has("DirDs/101DirDs.txt"));
  }
  // The same for an occurrence-rate file without its value line.
  StepTree t;
  t.put("step5/correl101.txt", fixture("dirds/correl101.txt"));
  t.put("step5/Oc101.txt", " Oc\n");
  EXPECT_ERROR_STOP(run_dirds(t.run), 2, "file read error!! ecode=\\(-1\\) \\[.*/step5/Oc101.txt, line 1\\]");
  // A negative rate.
  t.put("step5/Oc101.txt", " Oc\n -2.0000\n");
  EXPECT_ERROR_STOP(run_dirds(t.run), 2, "file read error!! ecode=\\(5010\\) \\[.*/step5/Oc101.txt, line 2\\]");
}

}  // namespace
}  // namespace tg::gale3
