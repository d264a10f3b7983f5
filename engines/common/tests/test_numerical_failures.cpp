// Fatal numerical errors and failed assertions, run in a child process: each
// writes its designed line and termination text and exits with 255.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"

namespace tt = tg::testing;

// The failures end the process that meets them, so each row needs a run of its own; in the test's
// process the first one would end the whole test program.
TEST(NumericalFailures, LinesAndExitCode) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  // The first argument picks the failure in the probe and the others are its numbers. In the
  // assertion rows a digit stands directly before the tag, without a space: 1 to 5 for assert1 to
  // assert_v, 6 to 9 for the assert_eq family. A library routine shows the tag it passed and the
  // check it went through, so gammp_s with a = 1, x = -0.5 ends in assert2 with "2gammp_s args".
  // For gser_s, x = 9999 lies just under a = 10000, where the terms of the series shrink too
  // slowly for its limit of rounds.
  const Case cases[] = {
      {{"nrerror"}, " nrerror: a message\nprogram terminated by nrerror\n"},
      {{"assert1"},
       " nrerror: an assertion failed with this tag:1tag one\nprogram terminated by assert1\n"},
      {{"assert2"},
       " nrerror: an assertion failed with this tag:2tag two\nprogram terminated by assert2\n"},
      {{"assert3"},
       " nrerror: an assertion failed with this tag:3tag three\nprogram terminated by assert3\n"},
      {{"assert4"},
       " nrerror: an assertion failed with this tag:4tag four\nprogram terminated by assert4\n"},
      {{"assert_v"},
       " nrerror: an assertion failed with this tag:5tag v\nprogram terminated by assert_v\n"},
      {{"assert_eq2"},
       " nrerror: an assert_eq failed with this tag:6tag eq2\nprogram terminated by assert_eq2\n"},
      {{"assert_eq3"},
       " nrerror: an assert_eq failed with this tag:7tag eq3\nprogram terminated by assert_eq3\n"},
      {{"assert_eq4"},
       " nrerror: an assert_eq failed with this tag:8tag eq4\nprogram terminated by assert_eq4\n"},
      {{"assert_eqn"},
       " nrerror: an assert_eq failed with this tag:9tag eqn\nprogram terminated by assert_eqn\n"},
      // An empty array has no common value to return.
      {{"assert_eqn_empty"},
       " nrerror: an assert_eq failed with this tag:9tag eqn\nprogram terminated by assert_eqn\n"},
      {{"gammp_s", "1", "-0.5"},
       " nrerror: an assertion failed with this tag:2gammp_s args\nprogram terminated by "
       "assert2\n"},
      {{"gammp_s", "0", "1"},
       " nrerror: an assertion failed with this tag:2gammp_s args\nprogram terminated by "
       "assert2\n"},
      {{"gammln_s", "0"},
       " nrerror: an assertion failed with this tag:1gammln_s arg\nprogram terminated by "
       "assert1\n"},
      {{"gser_s", "10000", "9999"},
       " nrerror: a too large, ITMAX too small in gser_s\nprogram terminated by nrerror\n"},
      {{"inverse_normal", "0"},
       " nrerror: rtbis: root must be bracketed\nprogram terminated by nrerror\n"},
      {{"inverse_normal", "1"},
       " nrerror: rtbis: root must be bracketed\nprogram terminated by nrerror\n"},
      // At k = 1 the ratio meets 2 exactly: a zero product is not a bracket.
      {{"weibull_shape_k", "2"},
       " nrerror: rtbis: root must be bracketed, error code 007\nprogram terminated by nrerror\n"},
      {{"rtbis_step"}, " nrerror: rtbis: too many bisections\nprogram terminated by nrerror\n"},
      {{"gser_v_gln"}, " nrerror: gser: Not enough space for gln\nprogram terminated by nrerror\n"},
      {{"gcf_v_gln"}, " nrerror: gcf: Not enough space for gln\nprogram terminated by nrerror\n"},
      {{"get_diag_rv"},
       " nrerror: an assert_eq failed with this tag:6get_diag_rv\nprogram terminated by "
       "assert_eq2\n"},
      {{"scatter_add_r"},
       " nrerror: an assert_eq failed with this tag:6scatter_add_r\nprogram terminated by "
       "assert_eq2\n"},
  };
  // The probe is a separate program that must be built into the test binary folder before this
  // test runs.
  const std::string probe = std::string(TALVEN_TEST_BIN_DIR) + "/common_numerics_probe";
  tt::TempDir dir;
  for (const Case& c : cases) {
    const auto r = tt::run_program(probe, c.args, dir.path());
    // These checks do not stop the loop, so one wrong row still lets the later ones run. Every row
    // has at least one argument, which makes args[0] a valid label.
    EXPECT_EQ(r.exit_code, 255) << c.args[0];
    // The whole output is compared, including the leading space and the last line feed, so a
    // single extra line from the probe fails the row.
    EXPECT_EQ(r.output, c.output) << c.args[0];
  }
}
