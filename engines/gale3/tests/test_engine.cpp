#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale3/driver.h"
#include "gale3/part3_parameters.h"
#include "gale3/tests/gale3_case.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

// Every file under `root` (relative path → bytes), folders left out.
std::map<std::string, std::string> tree_files(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), root).string()] =
          tt::read_file(entry.path().string());
    }
  }
  return files;
}

// Names of the files that differ between two trees.
std::vector<std::string> changed_files(const std::map<std::string, std::string>& a,
                                       const std::map<std::string, std::string>& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a) {
    const auto it = b.find(name);
    if (it == b.end() || it->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) names.push_back(name);
  }
  return names;
}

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
      {flags(true, true, true, true, true),
       join({{"MakefileX1X2"}, odm_chain, {"run_zfilecheck"}, odm_tail, {"run_modify"}})},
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
    gc.control(c.entry +
               "\nUse_ODM = .true.\nis_MakefileX1X2 = .true.\ndb_period_begin = "
               "1968\ndb_period_end = 1970");
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(gc.read(c.step5 + "Oc101.txt"), " Oc\n  1.3333\n") << c.entry;
    EXPECT_TRUE(gc.exists(c.xck + "101x.txt")) << c.entry;
  }
}

TEST(Gale3Engine, NoStepAskedFor) {
  Gale3Case gc;
  gc.control(
      "ResultPath = 'R\\'\nUse_ODM = .true.\ndb_period_end = 1900");  // the period is not used
  const auto r = gc.run();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(gc.exists("R"));
  EXPECT_FALSE(gc.exists("R/step5"));
}

TEST(Gale3Engine, PeriodAndYearSlotLimits) {
  // Years 00 and 99 in turn: each change moves the year slot by 99 or 1.
  std::string alternating = y2out_header();
  for (int i = 0; i < 22; ++i)
    alternating += y2out_row(i % 2 == 0 ? 0 : 99, i + 1, 40, 50, 20, 10, 100, i + 1);
  const std::string one = std::string(y2out_header()) + y2out_row(61, 1, 40, 50, 20, 10, 100, 1);
  struct Case {
    std::string period;
    std::string list;
    std::string named;
  };
  const Case cases[] = {
      {"db_period_begin = 2007\ndb_period_end = 2006", one,
       "Gale3.tvi: DB_PERIOD_BEGIN = 2007, DB_PERIOD_END = 2006: the period must span 1 to 1000 "
       "years]"},
      {"db_period_begin = 1000\ndb_period_end = 2000", one,
       "Gale3.tvi: DB_PERIOD_BEGIN = 1000, DB_PERIOD_END = 2000: the period must span 1 to 1000 "
       "years]"},
      {"db_period_begin = 1961\ndb_period_end = 2007", alternating,
       "y2out/y2out101: typhoons of more years than DB_PERIOD_BEGIN to DB_PERIOD_END (47 years), "
       "line 3]"},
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
  // The list is found in a folder named in other letter case.
  {
    Gale3Case gc;
    gc.file("y2out/y2out101", one);
    gc.control("Use_ODM = .true.\nis_MakefileX1X2 = .true.\ndb_period_begin = 1961");
    std::string tvi = gc.read("Gale3.tvi");
    tvi.replace(tvi.find(".\\y2out\\"), 8, "./Y2OUT/");
    gc.file("Gale3.tvi", tvi);
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, 0) << tvi << r.output;
  }
  // A thousand years fit.
  Gale3Case gc;
  gc.file("y2out/y2out101", one);
  gc.control(
      "Use_ODM = .true.\nis_MakefileX1X2 = .true.\ndb_period_begin = 1000\ndb_period_end = 1999");
  EXPECT_EQ(gc.run().exit_code, 0);
}

// Values the run cannot use stop it before anything is written, naming the
// key; the bounds themselves and values of steps that do not run are taken.
TEST(Gale3Engine, ControlValuesOutOfRange) {
  struct Case {
    const char* entries;
    int exit_code;
    const char* text;
  };
  const Case cases[] = {
      {"Simu_year = 0", 2, "Gale3.tvi: SIMU_YEAR = 0: must be 1 to 99999]"},
      {"Simu_year = -5", 2, "Gale3.tvi: SIMU_YEAR = -5: must be 1 to 99999]"},
      {"Simu_year = 2147483647", 2, "Gale3.tvi: SIMU_YEAR = 2147483647: must be 1 to 99999]"},
      {"Simu_year = 100000", 2, "Gale3.tvi: SIMU_YEAR = 100000: must be 1 to 99999]"},
      {"Simu_year = 10\nds_min = 0", 2,
       "Gale3.tvi: DS_MIN = 0: must be above 0 and at most 20000 km]"},
      {"Simu_year = 10\nds_min = -500", 2,
       "Gale3.tvi: DS_MIN = -500: must be above 0 and at most 20000 km]"},
      {"Simu_year = 10\nds_min = 1e30", 2,
       "Gale3.tvi: DS_MIN = 1e+30: must be above 0 and at most 20000 km]"},
      {"Simu_year = 10\ndp_min = -1e30", 2,
       "Gale3.tvi: DP_MIN = -1e+30: must be 0 (no limit) or above, below 100000]"},
      {"Simu_year = 10\nrm_min = -0.5", 2,
       "Gale3.tvi: RM_MIN = -0.5: must be 0 (no limit) or above, below 100000]"},
      {"Simu_year = 10\ncc_min = 1e30", 2,
       "Gale3.tvi: CC_MIN = 1e+30: must be 0 (no limit) or above, below 100000]"},
      // A malformed value names the line and the key.
      {"Simu_year = 10\ndp_min = 28.0x", 2,
       "Gale3.tvi, line 9, key DP_MIN: '28.0x' is not a number]"},
      // The decomposition path without its simulation takes any year count.
      {"Use_ODM = .true.\nSimu_year = 0", 0, ""},
      {"Use_ODM = .true.\nSimu_year = 0\nds_min = -1", 0, ""},
  };
  for (const Case& c : cases) {
    Gale3Case gc;
    gc.control(std::string("ResultPath = 'R\\'\n") + c.entries);
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, c.exit_code) << c.entries << "\n" << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
    if (c.exit_code != 0) EXPECT_FALSE(gc.exists("R")) << c.entries;
  }
}

// A case folder holds the results of a complete run; a second run whose input
// is broken where it is read late stops with a non-zero code and leaves every
// result of the first run byte for byte.
TEST(Gale3Engine, ResultsSurviveAFailedRun) {
  const std::string all_steps =
      "ResultPath = '.\\Result_Part3\\'\nUse_ODM = .true.\nis_MakefileX1X2 = .true.\nis_Eigenv = "
      ".true.\n"
      "is_Modify = .true.\nSimu_year = 20\n";
  const std::string list = fixture("odm/y2out101");
  std::string cut_list = list;
  cut_list.resize(cut_list.size() - 30);  // the last row ends in the middle
  // The header and the first typhoon; the list with every row twice; every
  // typhoon with the first one's dp.
  const std::string one_row = list.substr(0, list.find('\n', list.find('\n') + 1) + 1);
  std::string twice = one_row.substr(0, one_row.find('\n') + 1);
  std::string same_dp = twice;
  for (std::size_t at = twice.size(); at < list.size();) {
    const std::size_t end = list.find('\n', at) + 1;
    const std::string row = list.substr(at, end - at);
    twice += row + row;
    // dp is the eighth field: the text between the seventh and eighth comma.
    std::size_t from = 0;
    for (int k = 0; k < 7; ++k) from = row.find(',', from) + 1;
    same_dp += row.substr(0, from) + "  57.55" + row.substr(row.find(',', from));
    at = end;
  }
  std::string nan_list = list;
  nan_list.replace(nan_list.rfind("  65.39,"), 7, "    NaN");  // dp of the last typhoon
  struct Case {
    const char* name;
    std::string entries;
    std::function<void(const Gale3Case&)> damage;
    int exit_code;
  };
  const Case cases[] = {
      {"last row cut", all_steps, [&](const Gale3Case& gc) { gc.file("y2out/y2out101", cut_list); },
       2},
      {"NaN in the last row", all_steps,
       [&](const Gale3Case& gc) { gc.file("y2out/y2out101", nan_list); }, 2},
      {"one typhoon", all_steps, [&](const Gale3Case& gc) { gc.file("y2out/y2out101", one_row); },
       2},
      {"every row twice", all_steps, [&](const Gale3Case& gc) { gc.file("y2out/y2out101", twice); },
       2},
      {"one dp for every typhoon", all_steps,
       [&](const Gale3Case& gc) { gc.file("y2out/y2out101", same_dp); }, 2},
      {"no typhoon selected", all_steps,
       [](const Gale3Case& gc) { gc.file("y2out/y2out101", y2out_header()); }, 2},
      {"list is a folder", all_steps,
       [](const Gale3Case& gc) {
         std::remove((gc / "y2out/y2out101").c_str());
         gc.file("y2out/y2out101/x", "");
       },
       1},
      {"list missing", all_steps,
       [](const Gale3Case& gc) { std::remove((gc / "y2out/y2out101").c_str()); }, 1},
      {"no simulated year", all_steps + "Simu_year = 0\n", nullptr, 2},
      {"reversed period", all_steps + "db_period_begin = 2008\n", nullptr, 2},
      // Without the sample step the rate is read from the earlier run's file.
      {"negative rate", "ResultPath = '.\\Result_Part3\\'\nSimu_year = 20\n",
       [](const Gale3Case& gc) { gc.file("Result_Part3/step5/Oc101.txt", " Oc\n -0.2979\n"); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gale3Case gc;
    gc.file("y2out/y2out101", list);
    gc.control(all_steps);
    const auto first = gc.run();
    ASSERT_EQ(first.exit_code, 0) << first.output;
    // The independent path's rows too, so that both simulations have results.
    gc.control("ResultPath = '.\\Result_Part3\\'\nSimu_year = 20\n");
    ASSERT_EQ(gc.run().exit_code, 0);
    if (c.damage) c.damage(gc);
    gc.control(c.entries);
    const std::map<std::string, std::string> before = tree_files(gc / "");
    const auto r = gc.run();
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_EQ(changed_files(before, tree_files(gc / "")), std::vector<std::string>{}) << r.output;
  }
}

TEST(Gale3Engine, MissingListStopsWithCode1) {
  Gale3Case gc;
  gc.control("Use_ODM = .true.\nis_MakefileX1X2 = .true.");
  const auto r = gc.run();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find(" Cannot find file or folder!! ecode=(2) [./y2out/y2out101]"),
            std::string::npos)
      << r.output;
}
// Fourteen typhoons through the samples, the decomposition and the matrix
// file; the expected files were recomputed independently from the rules.
TEST(Gale3Engine, DecompositionChainFiles) {
  Gale3Case gc;
  gc.file("y2out/y2out101", fixture("odm/y2out101"));
  gc.control(
      "ResultPath = '.\\Result_Part3\\'\nUse_ODM = .true.\nis_MakefileX1X2 = .true.\nis_Eigenv = "
      ".true.\nSimu_year = 10");
  const auto r = gc.run();  // the steps after the mixed-model table are not checked here
  for (const char* file : {"step5/correl101.txt", "step5/Oc101.txt", "Z-Ck/101z.txt",
                           "Z-Ck/101-keep.txt", "Z-Ck/101e.txt", "Z-Ck/Mixed101_z1.txt",
                           "Z-Ck/Mixed101_z2.txt", "Z-Ck/Mixed101_z3.txt", "Z-Ck/Mixed101_z4.txt",
                           "Z-Ck/Mixed101_z5.txt", "step4/matrix101.txt", "Z-Ck/Mixed101.txt"}) {
    EXPECT_EQ(gc.read(std::string("Result_Part3/") + file),
              fixture(std::string("odm/expected/") + file))
        << file << "\n"
        << r.output;
  }
}
