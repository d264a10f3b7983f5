// Loading a case's tropical-cyclone graph data back from its DrawData files,
// by page mode, with the first design site's annual maxima.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/tc_graph_data.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// A case folder "Tc" under the temporary root with every file a run leaves.
struct TcCaseFolder {
  tt::TempDir root;
  CaseData c;
  // Ends in a slash, so the file names are joined to it by plain concatenation.
  std::string folder;

  // Gives the files of one kind different sizes, so a test can tell which file filled which field:
  // one observed against two simulated correlation rows, and two, one and three samples in the
  // three sample files.
  TcCaseFolder() {
    c.CaseName = "Tc";
    c.L = 3;
    c.Recurrence_period = 2;
    folder = root.path() + "Tc/";
    std::filesystem::create_directories(folder);
    OdmParameters odm;
    odm.Dp.Mu = 1.5;
    odm.Rambda_m = 2.25;
    WriteOdmDrawData(folder + kDrawDataOdm, odm);
    IncidenceData inc;
    // Differs from 1961, the value the field holds when the incidence file is not read.
    inc.YearBegin = 1980;
    inc.Frequencies = {{0, 3, 1, 0.3, 0.1}, {1, 7, 1, 0.7, 0.3}};
    WriteIncidenceDrawData(folder + kDrawDataIncidence, inc);
    WriteCorrelDrawData(folder + kDrawDataCorrelObs, {{1, 0, 0, 0, 0}});
    WriteCorrelDrawData(folder + kDrawDataCorrelMod, {{1, 0, 0, 0, 0}, {0.5, 1, 0, 0, 0}});
    CorrelationSamples s;
    s.dp = {1.0, 2.0};
    // Each list is as long as dp, because the writer takes its row count from dp and fills a
    // shorter list with the missing marker.
    s.dp_x = s.rm = s.rm_x = s.cc = s.cc_x = s.F = {0.25, 0.5};
    WriteCorrelExpectDrawData(folder + kDrawDataCorrelEObs, s);
    s.dp = {3.0};
    s.dp_x = s.rm = s.rm_x = s.cc = s.cc_x = s.F = {0.5};
    WriteCorrelExpectDrawData(folder + kDrawDataCorrelEMod, s);
    s.dp = {4.0, 5.0, 6.0};
    s.dp_x = s.rm = s.rm_x = s.cc = s.cc_x = s.F = {0.1, 0.2, 0.3};
    WriteCorrelExpectDrawData(folder + kDrawDataExpect, s);
    WriteAnnualMaxDrawData(folder + kDrawDataAnMax, {AnnualMaxPoint{196101, 30.0}});
    WriteSimuPeriodDrawData(folder + kDrawDataSimuPeriod, StandardSimuPeriods());
  }

  // The suffix in tableName decides which of the loader's candidate tables exists for the site.
  // The ASSERT leaves only this helper when the write fails; the calling test runs on, though it
  // is marked as failed.
  void AddSite(const std::string& name, const std::string& tableName) {
    DesignSite site;
    site.SiteName = name;
    c.Sites.push_back(site);
    YmaxResult r;
    for (int i = 0; i < c.L; ++i) {
      const double v = 10.0 * (i + 1);
      for (auto* list : {&r.ymxg, &r.ymxgAve, &r.ymx, &r.ymxAve, &r.con_ymx, &r.conymxAve})
        list->push_back({v, 90.0});
      r.Peak.push_back(v);
      // With L = 3 the probabilities are 0.25, 0.5 and 0.75. Dividing by L + 1 keeps them below 1,
      // where the double logarithm of the next line would be infinite.
      r.F.push_back((i + 1) / 4.0);
      r.Y.push_back(-std::log(-std::log((i + 1) / 4.0)));
    }
    ASSERT_TRUE(WriteYmaxTable(folder + name + tableName, c.L, r));
  }
};

TEST(LoadTcGraphData, ModeSelectsTheFilesRead) {
  TcCaseFolder f;
  f.AddSite("S1", "_result_ymxV_S.txt");
  const std::string root = f.root.path();
  for (int mode : {kTcGraphParameters, kTcGraphSimulation, kTcGraphBoth}) {
    SCOPED_TRACE(mode);
    // Fresh outputs in each pass, so a field the mode does not read shows its default and not the
    // value of the pass before.
    TcGraphData d;
    std::vector<YmaxResult> sites;
    EXPECT_TRUE(LoadTcGraphData(f.c, root, d, mode, sites));
    // Always: model parameters, measured samples and matrix, model curves.
    EXPECT_DOUBLE_EQ(d.Odm.Dp.Mu, 1.5);
    EXPECT_EQ(d.CorrelObs.size(), 1u);
    EXPECT_EQ(d.CorrelEObs.dp.size(), 2u);
    EXPECT_EQ(d.CorrelEObs.Y, d.CorrelEObs.dp_x);  // the x of the sample plots
    EXPECT_EQ(d.Expect.dp.size(), 3u);
    // Each single mode leaves out one group of files, and kTcGraphBoth reads the two groups.
    const bool incidence = mode != kTcGraphSimulation;
    const bool simulation = mode != kTcGraphParameters;
    EXPECT_EQ(d.Incidence.YearBegin, incidence ? 1980 : 1961);
    EXPECT_EQ(d.Incidence.Frequencies.size(), incidence ? 2u : 0u);
    EXPECT_EQ(d.AnMax.size(), simulation ? 1u : 0u);
    EXPECT_EQ(d.SimuPeriod.size(), simulation ? 10u : 0u);
    EXPECT_EQ(d.CorrelMod.size(), simulation ? 2u : 0u);
    EXPECT_EQ(d.CorrelEMod.dp.size(), simulation ? 1u : 0u);
    ASSERT_EQ(sites.size(), simulation ? 1u : 0u);
    if (simulation) EXPECT_EQ(sites[0].conymxAve.size(), 3u);
  }
}

TEST(LoadTcGraphData, SiteTableFallsBackToTheEngineTableThenDefaults) {
  TcCaseFolder f;
  f.AddSite("S1", "_result_ymxV.txt");  // no sorted table
  const std::string root = f.root.path();
  TcGraphData d;
  std::vector<YmaxResult> sites;
  LoadTcGraphData(f.c, root, d, kTcGraphBoth, sites);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].ymxg.size(), 3u);

  // Neither table: a default record is still appended.
  f.c.Sites[0].SiteName = "Missing";
  // Emptied so that the one record counted below can only come from the second load.
  sites.clear();
  LoadTcGraphData(f.c, root, d, kTcGraphBoth, sites);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_TRUE(sites[0].ymxg.empty());
}

// Nothing is drawn from a case whose drawing data is missing or damaged: the
// load fails with the coded error of the file.
TEST(LoadTcGraphData, MissingOrDamagedFilesAreRefused) {
  tt::TempDir root;
  CaseData c;
  c.CaseName = "Empty";
  TcGraphData d;
  std::vector<YmaxResult> sites;
  std::optional<tg::Error> error;
  EXPECT_FALSE(LoadTcGraphData(c, root.path(), d, kTcGraphBoth, sites, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
  EXPECT_NE(std::string(error->what()).find(kDrawDataOdm), std::string::npos);
  EXPECT_TRUE(sites.empty());

  TcCaseFolder f;
  f.AddSite("S1", "_result_ymxV_S.txt");
  // One drawing-data file and one site table. A missing site table gives a default record, but one
  // that is present and cut fails the load.
  for (const char* name : {kDrawDataCorrelMod, "S1_result_ymxV_S.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = f.folder + name;
    const std::string text = tt::read_file(path);
    // In the correlation file this leaves "0.00" of the last "0.000000" and its line end: still
    // five numbers, so the row is refused for the missing line end and not for its values.
    tt::write_file(path, text.substr(0, text.size() - 5));  // cut in the last record
    // The parameter pages do not read the simulated files.
    if (std::string(name) == kDrawDataCorrelMod) {
      TcGraphData p;
      EXPECT_TRUE(LoadTcGraphData(f.c, f.root.path(), p, kTcGraphParameters, sites));
    }
    // Cleared so that the error of the pass before cannot satisfy the checks below.
    error.reset();
    TcGraphData s;
    EXPECT_FALSE(LoadTcGraphData(f.c, f.root.path(), s, kTcGraphSimulation, sites, &error));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_NE(std::string(error->what()).find(name), std::string::npos) << error->what();
    EXPECT_GT(error->line(), 0);
    // Restored so that the next pass has one damaged file only; otherwise the error could name
    // this file again.
    tt::write_file(path, text);
  }
}

}  // namespace
}  // namespace tg::gui
