// Site model file: h<sid>.txt gathered from <sid>DirDs.txt, Mixed<sid>.txt
// and matrix<sid>.txt.
#include <algorithm>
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

// The three inputs as the earlier steps write them; the margins file is
// spelt Mixed<sid>.txt and found as mixed<sid>.txt.
void put_inputs(const StepTree& t) {
  // Call this before changing an input: the tests overwrite or remove single files afterwards, and
  // a later call would restore them.
  t.put("DirDs/101DirDs.txt", fixture("makehfile/101DirDs.txt"));
  t.put("Z-Ck/Mixed101.txt", fixture("makehfile/Mixed101.txt"));
  t.put("step4/matrix101.txt", fixture("makehfile/matrix101.txt"));
}

TEST(MakeHFile, GathersTheSiteModel) {
  StepTree t;
  put_inputs(t);
  run_makehfile(t.run);
  EXPECT_EQ(t.get("step4/h101.txt"), fixture("makehfile/h101.txt"));
  // The trace lists the output path first, then each input in reading order, with the station line
  // directly after the DirDs path. The size is asserted before indexing.
  const std::vector<std::string> trace = split_lines(tg::testing::read_file(t.run.work_folder + "trace_MakeHFile.txt"));
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[0], t.at("step4/h101.txt"));
  EXPECT_EQ(trace[1], t.at("DirDs/101DirDs.txt"));
  EXPECT_EQ(trace[2], "         101 2.0");
  // The trace shows the lower-case spelling although the file on disk is Mixed101.txt.
  EXPECT_EQ(trace[3], t.at("Z-Ck/mixed101.txt"));
  EXPECT_EQ(trace[4], t.at("step4/matrix101.txt"));
}

TEST(MakeHFile, TakesTheFirstDataLineWhateverItsStation) {
  StepTree t;
  put_inputs(t);
  std::string dirds = fixture("makehfile/101DirDs.txt");
  // The replacement has the same six characters, so the columns do not shift. The expected model
  // file is unchanged, which shows that the station number of the data line does not reach it. If
  // the text were not found, replace would throw instead of leaving the test without effect.
  dirds.replace(dirds.find("  101\t"), 6, "  555\t");
  t.put("DirDs/101DirDs.txt", dirds);
  run_makehfile(t.run);
  EXPECT_EQ(t.get("step4/h101.txt"), fixture("makehfile/h101.txt"));
}

// Each failure names its file; the model file keeps the lines written before.
TEST(MakeHFileDeathTest, InputFailures) {
  // A null contents removes the input, while an empty string is still written as a file.
  struct Case {
    const char* name;
    const char* file;      // the input replaced
    const char* contents;  // nullptr: removed
    int exit_code;
    std::string pattern;
  };
  const Case cases[] = {
      {"DirDs missing", "DirDs/101DirDs.txt", nullptr, 1, "Cannot find file or folder!!.*\\[.*/DirDs/101DirDs.txt\\]"},
      {"no data line", "DirDs/101DirDs.txt", "\tDs\tDir\tDir\t発生頻度\t\t\t\n\ta\ta\tb\tOc\t\t\t\n", 255,
       "error!! ecode=\\(-1\\) \\[Specified ID is not found\\. \\[.*/DirDs/101DirDs.txt\\]\\]"},
      {"margins missing", "Z-Ck/Mixed101.txt", nullptr, 1, "Cannot find file or folder!!.*\\[.*/Z-Ck/mixed101.txt\\]"},
      {"margin row short", "Z-Ck/Mixed101.txt", " , an, bn, au, bu, k\nz1,1,2,3,4,5\nz2,1,2\n", 2,
       "file read error!! ecode=\\(-2\\) \\[.*/Z-Ck/[Mm]ixed101.txt, line 3\\]"},
      {"margins cut", "Z-Ck/Mixed101.txt", " , an, bn, au, bu, k\nz1,1,2,3,4,5\n", 2,
       "file read error!! ecode=\\(-1\\) \\[.*/Z-Ck/[Mm]ixed101.txt, line 2\\]"},
      {"matrix missing", "step4/matrix101.txt", nullptr, 1,
       "Cannot find file or folder!!.*\\[.*/step4/matrix101.txt\\]"},
      {"matrix row bad", "step4/matrix101.txt", " Averagevalue\n1 2 3 4 5\n Inverse Matrix\n1 0 0 0 0\n0 1 x 0 0\n", 2,
       "file read error!! ecode=\\(5010\\) \\[.*/step4/matrix101.txt, line 5\\]"},
      {"matrix row short", "step4/matrix101.txt", " Averagevalue\n1 2 3 4\n5\n Inverse Matrix\n1 0 0 0 0\n", 2,
       "file read error!! ecode=\\(-2\\) \\[.*/step4/matrix101.txt, line 2\\]"},
      {"matrix is a folder", "step4/matrix101.txt/x", "", 1,
       "Cannot find file or folder!!.*\\[.*/step4/matrix101.txt\\]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepTree t;
    put_inputs(t);
    // A path cannot be both a file and a folder, so the matrix file has to go before an entry is
    // put beneath its name.
    if (std::string(c.file).ends_with("/x")) ::remove(t.at("step4/matrix101.txt").c_str());
    if (c.contents == nullptr) {
      ::remove(t.at(c.file).c_str());
    } else {
      t.put(c.file, c.contents);
    }
    // Planted before the run so that any early truncation of the output would show, even when the
    // failure comes from the matrix, the last input read.
    t.put("step4/h101.txt", "earlier\n");
    EXPECT_ERROR_STOP(run_makehfile(t.run), c.exit_code, c.pattern);
    // The model file of an earlier run stays.
    EXPECT_EQ(t.get("step4/h101.txt"), "earlier\n");
  }
}

}  // namespace
}  // namespace tg::gale3
