// Sample distribution check: <sid>zfilecheck.txt from the observed sample and
// the direction and distance statistics.
#include <sstream>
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

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(ZFileCheck, WritesTheModelRowOfTheSample) {
  // With OPTION_MIXED false every weight is written as 1; with true, the
  // searched weights of x1..x3, 1 for x4 and 0 for x5.
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed);
    StepTree t;
    t.run.p.OPTION_MIXED = mixed;
    t.put("X-Ck/101x.txt", fixture("zfilecheck/101x.txt"));
    t.put("DirDs/101DirDs.txt", fixture("zfilecheck/101DirDs.txt"));
    run_zfilecheck(t.run);
    EXPECT_EQ(t.get("Z-Ck/101zfilecheck.txt"),
              fixture(mixed ? "zfilecheck/101zfilecheck_mixed.txt" : "zfilecheck/101zfilecheck_lognormal.txt"));
  }
}

// The direction block (x4) and aDs come from line 3 of <sid>DirDs.txt.
TEST(ZFileCheck, DirectionModelFromTheDirDsFile) {
  struct Case {
    const char* name;
    const char* dirds;  // nullptr: no file
    std::vector<std::string> x4_and_ds;
  };
  const Case cases[] = {
      {"no DirDs file", nullptr,
       {"0.000000000", "0.000000000", "0.000000000", "0.000000000", "1.000000000", "0.000000000"}},
      {"full line", "h1\nh2\n  101\t0.150000000E+02\t0.900000000E+02\t0.400000000E+03\t0.2E+01\t0\t0\t0\n",
       {"20.000000000", "90.000000000", "0.000000000", "0.000000000", "1.000000000", "15.000000000"}},
      // A line cut short keeps the values read before the cut, 0 after it.
      {"short line", "h1\nh2\n  101\t0.150000000E+02\t0.900000000E+02\n",
       {"0.000000000", "90.000000000", "0.000000000", "0.000000000", "1.000000000", "15.000000000"}},
      // A variance that rounding left slightly negative gives deviation 0.
      {"negative variance", "h1\nh2\n  101\t0.0\t0.450000000E+02\t-.113686838E-12\t0.2E+01\t0\t0\t0\n",
       {"0.000000000", "45.000000000", "0.000000000", "0.000000000", "1.000000000", "0.000000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepTree t;
    t.run.p.OPTION_MIXED = true;
    t.put("X-Ck/101x.txt", fixture("zfilecheck/101x.txt"));
    if (c.dirds != nullptr) t.put("DirDs/101DirDs.txt", c.dirds);
    run_zfilecheck(t.run);
    const std::vector<std::string> lines = split_lines(t.get("Z-Ck/101zfilecheck.txt"));
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> fields = words(lines[2]);
    ASSERT_EQ(fields.size(), 27u);
    EXPECT_EQ(fields[0], "101");
    std::vector<std::string> got(fields.begin() + 16, fields.begin() + 21);  // the x4 block
    got.push_back(fields[26]);                                                 // aDs
    EXPECT_EQ(got, c.x4_and_ds);
  }
}

TEST(ZFileCheck, EmptySampleStopsAndLeavesAnEarlierFile) {
  StepTree t;
  t.put("X-Ck/101x.txt", "");
  t.put("Z-Ck/101zfilecheck.txt", "earlier run\n");
  EXPECT_ENGINE_ERROR(run_zfilecheck(t.run), 2, "\\[.*X-Ck/101x.txt: no typhoon in the observed sample\\]");
  EXPECT_EQ(t.get("Z-Ck/101zfilecheck.txt"), "earlier run\n");
}

TEST(ZFileCheckDeathTest, SampleFileErrors) {
  StepTree t;
  EXPECT_ERROR_STOP(run_zfilecheck(t.run), 1, "Cannot find file or folder!!.*\\[.*/X-Ck/101x.txt\\]");
  // A line that cannot be read stops the run instead of fitting unset rows.
  t.put("X-Ck/101x.txt", "1.3\t1.7\t1.4\t90.00\t10.00\n1.4\t1.7\t1.4\t9O.00\t10.00\n1.5\t1.8\t1.5\t90.00\t10.00\n");
  EXPECT_ERROR_STOP(run_zfilecheck(t.run), 2, "file read error!! ecode=\\(5010\\) \\[.*/X-Ck/101x.txt, line 2\\]");
  EXPECT_FALSE(t.has("Z-Ck/101zfilecheck.txt"));
}

}  // namespace
}  // namespace tg::gale3
