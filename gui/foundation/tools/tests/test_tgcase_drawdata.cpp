// tgcase drawdata on the sample case's engine output: each kind writes what
// the library's reader and writer give, and failures exit 1 with the coded
// error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/results/tc_result_readers.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Ends in a slash because the paths below are made by appending relative names straight to it.
const std::string kCase = std::string(CASE_CHAIN_DIR) + "/project/Project/EtV/Sample/";

// `args` is taken by value, so putting the subcommand in front leaves the caller's row unchanged:
// {"odm", "a"} runs as `tgcase drawdata odm a`, and `args[0]` in the failure messages is still the
// kind.
tt::RunResult Drawdata(std::vector<std::string> args, const std::string& cwd) {
  args.insert(args.begin(), "drawdata");
  return tt::run_program(TGCASE_PATH, args, cwd);
}

TEST(TgcaseDrawdata, EachKindOnTheSampleOutput) {
  tt::TempDir dir;
  // Spelled as the reader's table names them; tgcase finds the engine's
  // own spelling (nonODMonly, step5/correl101.txt).
  const std::string part3 = kCase + "Result_Part3/";
  const std::string nonOdm = part3 + "NonODMonly/101nonODMpara.txt";
  const std::string correl = part3 + "step5/Correl101.txt";
  const std::string drcaf = part3 + "modified/drc-af101.txt";
  const std::string oc = part3 + "step5/Oc101.txt";
  const std::string y2out = kCase + "y2out/y2out101";
  const std::string anmax = part3 + "anmaxV/101/anmax_101.txt";

  struct Run {
    std::vector<std::string> args;
    std::string out;
  };
  // The last argument of each row is the output path. Its stem (obs, mod, inc, odm, anmax) pairs
  // it with a .ref file below, so a new row also needs its .ref and an entry in the comparison
  // list.
  const Run runs[] = {
      {{"samples-obs", correl, dir / "obs.dat"}, dir / "obs.dat"},
      {{"samples-sim", drcaf, dir / "mod.dat"}, dir / "mod.dat"},
      {{"incidence", y2out, "1961", "2007", dir / "inc.dat"}, dir / "inc.dat"},
      {{"odm", nonOdm, oc, dir / "odm.dat"}, dir / "odm.dat"},
      {{"anmax", anmax, dir / "anmax.dat"}, dir / "anmax.dat"},
  };
  for (const Run& r : runs) {
    const tt::RunResult result = Drawdata(r.args, dir.path());
    EXPECT_EQ(result.exit_code, 0) << r.args[0] << "\n" << result.output;
  }

  // The same through the library.
  CorrelationSamples s;
  // The flag goes with the kind: true for the samples-obs input, false for samples-sim. `s` is
  // reused for both reads, so samples left from the first would reach mod.ref and make it differ
  // from mod.dat, which a separate process wrote.
  ASSERT_TRUE(ReadCorrelationSamples(tg::find_path(correl), s, true));
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "obs.ref", s));
  ASSERT_TRUE(ReadCorrelationSamples(tg::find_path(drcaf), s, false));
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "mod.ref", s));
  IncidenceData d;
  // The years must match those in the incidence row above, or the two files would cover different
  // spans.
  ASSERT_TRUE(ReadYearTyphoonIds(tg::find_path(y2out), 1961, 2007, d));
  ASSERT_TRUE(WriteIncidenceDrawData(dir / "inc.ref", d));
  OdmParameters p;
  ASSERT_TRUE(ReadNonOdmParameters(tg::find_path(nonOdm), p));
  // `p` is filled from two files, so the rate has to be in place before the write.
  ASSERT_TRUE(ReadOccurrenceRate(tg::find_path(oc), p.Rambda_m));
  ASSERT_TRUE(WriteOdmDrawData(dir / "odm.ref", p));
  std::vector<AnnualMaxPoint> points;
  ASSERT_TRUE(ReadAnnualMaxima(tg::find_path(anmax), points));
  ASSERT_TRUE(WriteAnnualMaxDrawData(dir / "anmax.ref", points));
  for (const char* name : {"obs", "mod", "inc", "odm", "anmax"}) {
    const std::string out = tt::read_file(dir / (std::string(name) + ".dat"));
    // Two empty texts would compare equal, so emptiness is checked separately.
    EXPECT_FALSE(out.empty()) << name;
    EXPECT_EQ(out, tt::read_file(dir / (std::string(name) + ".ref"))) << name;
  }
}

TEST(TgcaseDrawdata, FailuresExitOneWithTheCodedError) {
  tt::TempDir dir;
  // Five column names but only three values, so the row ends early.
  tt::write_file(dir / "short.txt", "dp rm cc dir dmin\n1 2 3\n");
  // Column names with no row of values. In the odm case the second input is missing too, yet the
  // read error is expected: the first input's failure is the one reported.
  tt::write_file(dir / "header.txt", "An bn aw bw k\n");
  struct Case {
    std::vector<std::string> args;
    const char* text;
  };
  const std::string y2out = kCase + "y2out/y2out101";
  // Reversed years (2007 to 1961) are numbers and give the read error, while "x" is not a number
  // and gives the usage text.
  const Case cases[] = {
      {{"samples-obs", dir / "missing.txt", dir / "o.dat"}, "Cannot find file or folder!!"},
      {{"samples-obs", dir / "short.txt", dir / "o.dat"}, "file read error!!"},
      {{"incidence", y2out, "2007", "1961", dir / "o.dat"}, "file read error!!"},
      {{"odm", dir / "header.txt", dir / "missing.txt", dir / "o.dat"}, "file read error!!"},
      {{"anmax", dir / "missing.txt", dir / "o.dat"}, "Cannot find file or folder!!"},
      {{"incidence", y2out, "1961", "x", dir / "o.dat"}, "usage:"},
      {{"odm", dir / "header.txt"}, "usage:"},
      {{"unknown", "a", "b"}, "usage:"},
  };
  for (const Case& c : cases) {
    const tt::RunResult r = Drawdata(c.args, dir.path());
    EXPECT_EQ(r.exit_code, 1) << c.args[0];
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.args[0] << "\n" << r.output;
  }
  // Every row with an output path shares o.dat, so one check after the loop covers them all.
  EXPECT_FALSE(tt::exists(dir / "o.dat"));
}

}  // namespace
}  // namespace tg::gui
