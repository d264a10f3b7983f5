/*
 * Checks that mixed_param gathers Mixed101_z1.txt to Mixed101_z5.txt into one table, Mixed101.txt,
 * with a row for each variable. write_sources lays down five good files; the error tests then
 * spoil or remove z3 and expect the run to stop with the table of an earlier run untouched. Since
 * z1 and z2 are still good there, a table opened before the later sources are read would fail
 * these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "gale3/tests/gale3_case.h"
#include "gale3/run_mixed_param.h"
#include "common/testkit/testkit.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

// A per-variable model file as the marginal step writes it.
std::string source(double k, double an, double aw, double au, double bn, double bw, double bu) {
  // Slopes come on one line and intercepts on the next, whereas the table pairs them by law: an,
  // bn, au, bu.
  return fmt::format("k={:10.4f}\n norm, wei, uni  (line_1=slope, line_2=intercept)\n{:.9E},{:.9E},{:.9E}\n"
                     "{:.9E},{:.9E},{:.9E}\n",
                     k, an, aw, au, bn, bw, bu);
}

void write_sources(const tt::TempDir& dir) {
  // Only z5 gets k = 0, and an, au and bu scale with i, so swapped files change the table.
  for (int i = 1; i <= 5; ++i) {
    // Weibull numbers (aw, bw) far from the others: they must not reach the table.
    tt::write_file(dir / fmt::format("Z-Ck/Mixed101_z{}.txt", i),
                   source(i < 5 ? 1.0 : 0.0, 1.23456789 * i, 777.0, 0.5 * i, -0.987654321, -888.0, -0.03 * i));
  }
}

std::string run_table(const tt::TempDir& dir) {
  ::testing::internal::CaptureStdout();
  mixed_param("101", dir / "Z-Ck/");
  ::testing::internal::GetCapturedStdout();
  return tt::read_file(dir / "Z-Ck/Mixed101.txt");
}

const std::string kHeader = " , an, bn, au, bu, k\n";
// Nine digits must survive: an of z1, 1.23456789, would print as 0.123456788E+01 if it passed
// through single precision. A negative mantissa drops its leading zero.
const std::string kRows[] = {
    "z1,0.123456789E+01,-.987654321E+00,0.500000000E+00,-.300000000E-01,    1.0000\n",
    "z2,0.246913578E+01,-.987654321E+00,0.100000000E+01,-.600000000E-01,    1.0000\n",
    "z3,0.370370367E+01,-.987654321E+00,0.150000000E+01,-.900000000E-01,    1.0000\n",
    "z4,0.493827156E+01,-.987654321E+00,0.200000000E+01,-.120000000E+00,    1.0000\n",
    "z5,0.617283945E+01,-.987654321E+00,0.250000000E+01,-.150000000E+00,    0.0000\n",
};

}  // namespace

TEST(MixedTable, GathersTheFiveVariables) {
  tt::TempDir dir;
  write_sources(dir);
  EXPECT_EQ(run_table(dir), kHeader + kRows[0] + kRows[1] + kRows[2] + kRows[3] + kRows[4]);
}

// A source that cannot be read stops the run with its file and line, and the
// table of an earlier run stays as it was.
TEST(MixedTable, UnreadableSourceStopsBeforeTheTableIsReplaced) {
  const std::string earlier = "table of an earlier run\n";
  struct Case {
    const char* name;
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"short row", "k=    1.0000\n label\n0.1E+01,0.2E+01\n0.3E+01,0.4E+01,0.5E+01\n", "ecode=\\(-2\\) .*z3.txt, line 3\\]"},
      {"non-numeric", "k=    1.0000\n label\n0.1E+01,x,0.2E+01\n0.3E+01,0.4E+01,0.5E+01\n", "ecode=\\(5010\\) .*z3.txt, line 3\\]"},
      {"NaN", "k=    1.0000\n label\n0.1E+01,0.2E+01,0.2E+01\nnan,0.4E+01,0.5E+01\n", "ecode=\\(5010\\) .*z3.txt, line 4\\]"},
      {"1e999", "k=    1.0000\n label\n0.1E+01,0.2E+01,0.2E+01\n1e999,0.4E+01,0.5E+01\n", "ecode=\\(5010\\) .*z3.txt, line 4\\]"},
      {"cut line", "k=    1.0000\n label\n0.1E+01,0.2E+01,0.2E+01\n0.3E+01,0.4", "ecode=\\(-2\\) .*z3.txt, line 4\\]"},
      {"cut file", "k=    1.0000\n label\n0.1E+01,0.2E+01,0.2E+01\n", "ecode=\\(-1\\) .*z3.txt, line 3\\]"},
      {"bad weight", "k=   one\n label\n0.1E+01,0.2E+01,0.2E+01\n0.3E+01,0.4E+01,0.5E+01\n", "ecode=\\(5010\\) .*z3.txt, line 1\\]"},
      {"empty", "", "ecode=\\(-1\\) .*z3.txt\\]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    write_sources(dir);
    tt::write_file(dir / "Z-Ck/Mixed101.txt", earlier);
    tt::write_file(dir / "Z-Ck/Mixed101_z3.txt", c.source);
    EXPECT_ENGINE_ERROR(mixed_param("101", dir / "Z-Ck/"), 2, c.error);
    EXPECT_EQ(tt::read_file(dir / "Z-Ck/Mixed101.txt"), earlier);
  }
}

TEST(MixedTable, MissingOrFolderSourceStopsBeforeTheTableIsReplaced) {
  for (const bool folder : {false, true}) {
    tt::TempDir dir;
    write_sources(dir);
    tt::write_file(dir / "Z-Ck/Mixed101.txt", "earlier\n");
    // The file must go first, because a folder of the same name cannot be created while it exists;
    // in the second pass, writing x below that name puts a folder in its place.
    std::remove((dir / "Z-Ck/Mixed101_z3.txt").c_str());
    if (folder) tt::write_file(dir / "Z-Ck/Mixed101_z3.txt/x", "");
    EXPECT_ENGINE_ERROR(mixed_param("101", dir / "Z-Ck/"), 1, "Cannot find file or folder!! .*\\[.*Z-Ck/Mixed101_z3.txt\\]");
    EXPECT_EQ(tt::read_file(dir / "Z-Ck/Mixed101.txt"), "earlier\n");
  }
}
