#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gale3/driver.h"
#include "gale3/tests/gale3_case.h"
#include "gale3/part3_parameters.h"
#include "common/testkit/testkit.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

std::vector<std::string> plan_names(const Part3Parameters& p) {
  std::vector<std::string> names;
  for (const PlannedStep& s : step_plan(p)) names.push_back(s.name);
  return names;
}

Part3Parameters flags(bool make, bool odm, bool eigenv, bool zcheck, bool modify) {
  Part3Parameters p;
  p.IS_MAKEFILEX1X2 = make;
  p.USE_ODM = odm;
  p.IS_EIGENV = eigenv;
  p.IS_ZFILECHECK = zcheck;
  p.IS_MODIFY = modify;
  return p;
}

}  // namespace

TEST(Gale3Engine, StepOrderFollowsTheFlags) {
  using N = std::vector<std::string>;
  const N odm_chain{"run_eigenv", "run_mpdf_z", "run_matrix", "run_mixed_param", "run_dirds"};
  const N odm_tail{"nonODMpara", "run_makehfile", "run_odm_simulation"};
  auto join = [](std::initializer_list<N> parts) {
    N all;
    for (const N& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    Part3Parameters p;
    N steps;
  };
  const Case cases[] = {
      // An empty group: independent path without the observed samples.
      {Part3Parameters{}, {"nonODMpara", "nonODMran"}},
      // On the independent path the decomposition flags do nothing.
      {flags(true, false, true, true, true), {"MakefileX1X2", "nonODMpara", "nonODMran"}},
      {flags(false, true, false, false, false), {}},
      {flags(false, true, false, false, true), {"run_modify"}},
      {flags(true, true, true, false, false), join({{"MakefileX1X2"}, odm_chain, odm_tail})},
      {flags(true, true, true, true, true), join({{"MakefileX1X2"}, odm_chain, {"run_zfilecheck"}, odm_tail, {"run_modify"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_names(c.p), c.steps);
  // The two steps of the independent path each write their closing line.
  const auto plan = step_plan(Part3Parameters{});
  EXPECT_EQ(plan[0].finish_line, "Finish nonODMpara");
  EXPECT_EQ(plan[1].finish_line, "Finish nonODMran");
  EXPECT_EQ(step_plan(flags(false, true, true, false, false))[0].finish_line, "");
}

TEST(Gale3Engine, StepFolderKeepsAnExistingSpelling) {
  tt::TempDir dir;
  tt::write_file(dir / "R/NonODMonly/x", "");
  Gale3Run run{dir.path(), dir / "R/", "101"};
  EXPECT_EQ(step_folder(run, kNonOdmFolder), dir / "R/NonODMonly/");
  EXPECT_EQ(step_folder(run, kStep5Folder), dir / "R/step5/");
  EXPECT_TRUE(tt::exists(dir / "R/step5"));
}

TEST(Gale3Engine, ResultFolder) {
  struct Case {
    std::string entry;
    std::string step5, xck;
  };
  const Case cases[] = {
      {"ResultPath = '.\\Result_Part3\\'", "Result_Part3/step5/", "Result_Part3/X-Ck/"},
      {"ResultPath = '   '", "Output_Part3/step5/", "Output_Part3/X-Ck/"},
      // Not normalised: the folder names are appended to it directly.
      {"ResultPath = 'Res'", "Resstep5/", "ResX-Ck/"},
  };
  for (const Case& c : cases) {
    Gale3Case gc;
    gc.file("y2out/y2out101", fixture("observed/y2out101"));
    gc.control(c.entry + "\nUse_ODM = .true.\nis_MakefileX1X2 = .true.\ndb_period_begin = 1968\ndb_period_end = 1970");
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(gc.read(c.step5 + "Oc101.txt"), " Oc\n  1.3333\n") << c.entry;
    EXPECT_TRUE(gc.exists(c.xck + "101x.txt")) << c.entry;
  }
}

TEST(Gale3Engine, NoStepAskedFor) {
  Gale3Case gc;
  gc.control("ResultPath = 'R\\'\nUse_ODM = .true.\ndb_period_end = 1900");  // the period is not used
  const auto r = gc.run();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(gc.exists("R"));
  EXPECT_FALSE(gc.exists("R/step5"));
}

TEST(Gale3Engine, PeriodAndYearSlotLimits) {
  // Years 00 and 99 in turn: each change moves the year slot by 99 or 1.
  std::string alternating = y2out_header();
  for (int i = 0; i < 22; ++i) alternating += y2out_row(i % 2 == 0 ? 0 : 99, i + 1, 40, 50, 20, 10, 100, i + 1);
  struct Case {
    std::string period;
    std::string list;
    std::string named;
  };
  const Case cases[] = {
      {"db_period_begin = 2007\ndb_period_end = 2006", y2out_header(), "Gale3.tvi]"},
      {"db_period_begin = 1000\ndb_period_end = 2000", y2out_header(), "Gale3.tvi]"},
      {"db_period_begin = 1961\ndb_period_end = 2007", alternating, "y2out/y2out101]"},
  };
  for (const Case& c : cases) {
    Gale3Case gc;
    gc.file("y2out/y2out101", c.list);
    gc.control("Use_ODM = .true.\nis_MakefileX1X2 = .true.\n" + c.period);
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find(" file read error!! ["), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.named + "\n"), std::string::npos) << r.output;
  }
  // A thousand years fit.
  Gale3Case gc;
  gc.file("y2out/y2out101", y2out_header());
  gc.control("Use_ODM = .true.\nis_MakefileX1X2 = .true.\ndb_period_begin = 1000\ndb_period_end = 1999");
  EXPECT_EQ(gc.run().exit_code, 0);
}

TEST(Gale3Engine, MissingListStopsWithCode1) {
  Gale3Case gc;
  gc.control("Use_ODM = .true.\nis_MakefileX1X2 = .true.");
  const auto r = gc.run();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find(" Cannot find file or folder!! ecode=(2) [./y2out/y2out101]"), std::string::npos) << r.output;
}
// Fourteen typhoons through the samples, the decomposition and the matrix
// file; the expected files were recomputed independently from the rules.
TEST(Gale3Engine, DecompositionChainFiles) {
  Gale3Case gc;
  gc.file("y2out/y2out101", fixture("odm/y2out101"));
  gc.control("ResultPath = '.\\Result_Part3\\'\nUse_ODM = .true.\nis_MakefileX1X2 = .true.\nis_Eigenv = .true.");
  const auto r = gc.run();  // the steps after the mixed-model table are not checked here
  for (const char* file : {"step5/correl101.txt", "step5/Oc101.txt", "Z-Ck/101z.txt", "Z-Ck/101-keep.txt",
                           "Z-Ck/101e.txt", "Z-Ck/Mixed101_z1.txt", "Z-Ck/Mixed101_z2.txt", "Z-Ck/Mixed101_z3.txt",
                           "Z-Ck/Mixed101_z4.txt", "Z-Ck/Mixed101_z5.txt", "step4/matrix101.txt", "Z-Ck/Mixed101.txt"}) {
    EXPECT_EQ(gc.read(std::string("Result_Part3/") + file), fixture(std::string("odm/expected/") + file))
        << file << "\n"
        << r.output;
  }
}
