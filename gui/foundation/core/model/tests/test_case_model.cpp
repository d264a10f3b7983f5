#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {
namespace {

TEST(CaseModel, TyphoonIdGivesYearAndNumber) {
  // The two-digit year yy: 2000 + yy up to 40, 1900 + yy above.
  struct Case {
    const char* id;
    int year, number, value;
  };
  const Case cases[] = {{"9918", 1999, 18, 9918},
                        {"0403", 2004, 3, 403},
                        {"4001", 2040, 1, 4001},
                        {"4101", 1941, 1, 4101},
                        {"5914", 1959, 14, 5914}};
  for (const Case& c : cases) {
    TyphoonListEntry e;
    SetTyphoonId(e, c.id);
    EXPECT_EQ(e.TyID, c.id);
    EXPECT_EQ(e.Year, c.year) << c.id;
    EXPECT_EQ(e.Number, c.number) << c.id;
    EXPECT_EQ(e.TyIdNumber, c.value) << c.id;
  }
}

TEST(CaseModel, NewCaseHoldsTheSpecifiedDefaults) {
  const CaseData c;
  EXPECT_EQ(c.L, 10000);
  EXPECT_EQ(c.Recurrence_period, 50);
  EXPECT_EQ(c.Z0, 0.01);
  EXPECT_EQ(c.RoughnessClassIndex, 1);
  EXPECT_EQ(c.station_id, 101);
  EXPECT_EQ(c.ObsSiteName, "USER_DEFINE_SITE");
  EXPECT_EQ(c.rsim, 500.0);
  EXPECT_EQ(c.pc0, 985.0);
  EXPECT_EQ(c.GammaE, 0.5772156649015329);
  EXPECT_EQ(c.goi_yy, 2003);
  EXPECT_EQ(c.TyphoonDb.Period_Beginning, 1961);
  EXPECT_EQ(c.TyphoonDb.Period_End, 2007);
  EXPECT_EQ(c.DumpGrid.Corners.size(), 2u);
  EXPECT_TRUE(IsRecurrencePeriodValid(c));

  const ProjectData p;
  EXPECT_EQ(p.Title, "新規");
  EXPECT_EQ(p.SelectedIndex, -1);
  EXPECT_EQ(p.modified, 0);

  const TyphoonListEntry e;
  EXPECT_EQ(e.Index, -1);
  EXPECT_EQ(e.ObsFile.size(), 2u);

  const DesignSite s;
  EXPECT_TRUE(s.Use);
  EXPECT_EQ(s.ratio_file_type, 1);
  EXPECT_EQ(s.DesignWs.elevation, -99999.99);
  EXPECT_TRUE(s.DesignWs.rows.empty());

  const WsrResult row;
  EXPECT_EQ(row.R, 50);
  EXPECT_EQ(row.Y, 999.0);
  EXPECT_EQ(row.components.size(), 2u);
  const RecurrenceSettings rs;
  EXPECT_EQ(rs.Recurrence_period, 50);
  EXPECT_EQ(rs.PeriodEnd, 2007);
  EXPECT_EQ(rs.Factor, 1.0);
  const CalucWsrParameters cw;
  EXPECT_FALSE(cw.is_Consider_SigmaP);
  EXPECT_EQ(cw.GammaE, 0.5772156649015329);
  EXPECT_EQ(OdmParameters().Factorial, 10);
  EXPECT_EQ(TrackFileHeader().values[2], -1);
  EXPECT_EQ(TrackFileHeader().values[3], 0);

  const WsClassCaseRecord w;
  EXPECT_EQ(w.simulationYears, 10000);
  EXPECT_EQ(w.windSpeedColumn, 12);
  EXPECT_EQ(w.total.index, -1);
}

// The default generation flags (orthogonal decomposition with modification)
// must select the simulated file the chain writes for them.
TEST(CaseModel, DefaultInputFileTypeFollowsTheDefaultFlags) {
  CaseData c;
  const int before = c.input_file_type;
  SetGenerationOptions(c, c.Generation_that_considers_correlating, c.Modify);
  EXPECT_EQ(before, c.input_file_type);
  EXPECT_EQ(c.input_file_type, 1);
}

TEST(CaseModel, GenerationOptionsKeepModifyAndInputFileType) {
  struct Case {
    bool odm, modify;
    bool modifyAfter;
    int type;
  };
  const Case cases[] = {{true, true, true, 1},
                        {true, false, false, 2},
                        {false, true, false, 3},
                        {false, false, false, 3}};
  for (const Case& k : cases) {
    CaseData c;
    SetGenerationOptions(c, k.odm, k.modify);
    EXPECT_EQ(c.Generation_that_considers_correlating, k.odm);
    EXPECT_EQ(c.Modify, k.modifyAfter);
    EXPECT_EQ(c.input_file_type, k.type);
  }
}

TEST(CaseModel, AveragingTimeToggle) {
  CaseData c;
  c.sigma_ratio = 0.0;
  c.sigma_speed = 0.0;
  SetAveragingTimeModification(c, true);
  EXPECT_EQ(c.sigma_ratio, 0.1);
  EXPECT_EQ(c.sigma_speed, 0.0);

  SetAveragingTimeModification(c, false);
  EXPECT_FALSE(c.Averaging_time_modification);
  EXPECT_EQ(c.sigma_ratio, 0.0);
  EXPECT_EQ(c.sigma_speed, 0.0);

  // On again with a speed already set keeps both values.
  c.sigma_speed = 2.5;
  SetAveragingTimeModification(c, true);
  EXPECT_EQ(c.sigma_ratio, 0.0);
  EXPECT_EQ(c.sigma_speed, 2.5);

  DeriveAveragingTimeModification(c);
  EXPECT_TRUE(c.Averaging_time_modification);
  c.sigma_speed = 0.0;
  DeriveAveragingTimeModification(c);
  EXPECT_FALSE(c.Averaging_time_modification);
}

// One year has no Gumbel quantile (F = 0); beyond L the sample holds none.
TEST(CaseModel, RecurrencePeriodMustLieInTheSimulation) {
  CaseData c;
  c.L = 100;
  for (const auto& [period, valid] :
       {std::pair{0, false}, {1, false}, {2, true}, {100, true}, {101, false}}) {
    c.Recurrence_period = period;
    EXPECT_EQ(IsRecurrencePeriodValid(c), valid) << period;
  }
}

// A site's name names its output files: the first pair that differs only in
// ASCII case is refused, named by the earlier site of the name.
TEST(CaseModel, DesignSitesSharingANameAreNamedByTheFirstPair) {
  struct Case {
    std::vector<std::string> names;
    std::string message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {{"A", "b", "C"}, ""},
      {{"x", "Y", "z", "X", "y"}, "case.tvi: design sites 1 and 4 share the name 'X'"},
      {{"Site", "site", "SITE"}, "case.tvi: design sites 1 and 2 share the name 'site'"},
      {{"a_1", "A_1"}, "case.tvi: design sites 1 and 2 share the name 'A_1'"},
      {{"a`", "A@"}, ""},  // '`' and '@' are no letters: no case between them
  };
  for (const Case& c : cases) {
    CaseSettings settings;
    for (const std::string& name : c.names) {
      DesignSite s;
      s.SiteName = name;
      settings.Sites.push_back(s);
    }
    std::optional<tg::Error> error;
    EXPECT_EQ(CheckDesignSites(settings, "case.tvi", &error), c.message.empty()) << c.names[0];
    EXPECT_EQ(
        error ? std::string(error->what()).find(c.message) != std::string::npos : c.message.empty(),
        true)
        << (error ? error->what() : "accepted");
  }
}

TEST(CaseModel, RoughnessClassFollowsZ0ByExactEquality) {
  const std::vector<RoughnessClass> table = {
      {"sea", 0.1, 0.003}, {"open", 0.11, 0.01}, {"again", 0.2, 0.01}};
  CaseData c;
  SetCaseRoughness(c, 0.003, table);
  EXPECT_EQ(c.RoughnessClassIndex, 0);
  EXPECT_EQ(c.RoughnessClassName, "sea");
  SetCaseRoughness(c, 0.01, table);  // the first of two matches
  EXPECT_EQ(c.RoughnessClassIndex, 1);
  EXPECT_EQ(c.RoughnessClassName, "open");
  SetCaseRoughness(c, 0.010000001, table);  // no match keeps the class
  EXPECT_EQ(c.Z0, 0.010000001);
  EXPECT_EQ(c.RoughnessClassIndex, 1);
  EXPECT_EQ(c.RoughnessClassName, "open");
}

// A case keeps its identity through renames and moves; a case without one,
// or a copy holding another's, gets a new one, never one given before.
TEST(CaseModel, CaseIdentitySurvivesRenameMoveAndRemoval) {
  ProjectData project;
  for (const char* name : {"A", "B"}) {
    CaseData c;
    c.CaseName = name;
    project.TyphoonCases.push_back(c);
  }
  IdentifyCases(project);
  const CaseId a = project.TyphoonCases[0].Id;
  const CaseId b = project.TyphoonCases[1].Id;
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);

  project.TyphoonCases[1].CaseName = "A2";
  project.TyphoonCases.push_back(project.TyphoonCases[1]);   // a copy of B
  project.TyphoonCases.erase(project.TyphoonCases.begin());  // A goes
  CaseData fresh;
  fresh.CaseName = "A";  // a new case under a removed one's name
  project.TyphoonCases.insert(project.TyphoonCases.begin(), fresh);
  IdentifyCases(project);

  ASSERT_EQ(project.TyphoonCases.size(), 3u);
  EXPECT_EQ(project.TyphoonCases[1].Id, b);  // renamed and moved, still B
  for (std::size_t i : {0u, 2u}) {
    EXPECT_NE(project.TyphoonCases[i].Id, a) << i;
    EXPECT_NE(project.TyphoonCases[i].Id, b) << i;
  }
  EXPECT_NE(project.TyphoonCases[0].Id, project.TyphoonCases[2].Id);
  EXPECT_EQ(FindCaseById(project, b), &project.TyphoonCases[1]);
  EXPECT_EQ(FindCaseById(project, a), nullptr);
  EXPECT_EQ(FindCaseById(project, 0), nullptr);
}

TEST(CaseModel, ProjectCopyOutlivesItsSource) {
  ProjectData copy;
  {
    auto source = std::make_unique<ProjectData>();
    CaseData c;
    c.CaseName = "Case1";
    c.Sites.resize(2);
    c.Sites[1].SiteName = "SiteB";
    c.TDB_List.resize(1);
    c.TDB_List[0].ObsFile[0] = "/data/obs.csv";
    source->TyphoonCases.push_back(c);
    source->OffshoreCases.push_back(c);
    copy = *source;
    source->TyphoonCases[0].Sites[1].SiteName = "changed";
  }
  ASSERT_EQ(copy.TyphoonCases.size(), 1u);
  EXPECT_EQ(copy.TyphoonCases[0].CaseName, "Case1");
  EXPECT_EQ(copy.TyphoonCases[0].Sites[1].SiteName, "SiteB");
  EXPECT_EQ(copy.TyphoonCases[0].TDB_List[0].ObsFile[0], "/data/obs.csv");
  EXPECT_EQ(copy.OffshoreCases.size(), 1u);
}

TEST(CaseModel, FindCaseByNameIgnoresLetterCaseAndBlanks) {
  ProjectData project;
  for (const char* name : {"", "Alpha", "beta"}) {
    CaseData c;
    c.CaseName = name;
    project.TyphoonCases.push_back(c);
  }
  struct Lookup {
    const char* name;
    int index;  // -1: not found
  };
  const Lookup lookups[] = {{"Alpha", 1},  {"ALPHA", 1}, {"  beta\t", 2}, {"Beta", 2},
                            {"Gamma", -1}, {"Alph", -1}, {"", -1},        {"  ", -1}};
  for (const Lookup& l : lookups) {
    const CaseData* found = FindCase(std::as_const(project), l.name);
    const CaseData* wanted = l.index < 0 ? nullptr : &project.TyphoonCases[l.index];
    EXPECT_EQ(found, wanted) << '"' << l.name << '"';
  }
  // The mutable form gives the project's own record.
  FindCase(project, "alpha")->Description = "edited";
  EXPECT_EQ(project.TyphoonCases[1].Description, "edited");
}

TEST(CaseModel, BasePointAtTheFixedOriginIsZero) {
  GeoPoint p;
  p.LatDeg = 35;
  p.LatMin = 39;
  p.LatSec = 29.1572;
  p.LonDeg = 139;
  p.LonMin = 44;
  p.LonSec = 28.8869;
  DeriveBasePoint(p);
  // 35 + 39/60 + 29.1572/3600 and 139 + 44/60 + 28.8869/3600, by hand.
  EXPECT_NEAR(p.Latitude, 35.65809922222222, 1e-12);
  EXPECT_NEAR(p.Longitude, 139.74135747222223, 1e-12);
  EXPECT_NEAR(p.X, 0.0, 1e-3);
  EXPECT_NEAR(p.Y, 0.0, 1e-3);

  // One minute of latitude north: the meridian arc a (1 - e^2) / W^3 * pi / 10800
  // at the origin's latitude on ellipsoid 2 (a = 6378136 m, 1/f = 298.257),
  // 1849.2109620592 m by an independent script, and nothing east.
  p.LatMin = 40;
  DeriveBasePoint(p);
  EXPECT_NEAR(p.X, 0.0, 1e-3);
  EXPECT_NEAR(p.Y, 1849.2109620592416, 1e-3);
}

TEST(CaseModel, ClearingResultRecordsRestoresDefaults) {
  OdmParameters p;
  p.Dp.Mu = 3.0;
  p.Factorial = 0;
  p.Rambda_m = 2.0;
  ClearOdmParameters(p);
  EXPECT_EQ(p.Dp.Mu, 0.0);
  EXPECT_EQ(p.Factorial, 10);
  EXPECT_EQ(p.Rambda_m, 0.0);

  CorrelationSamples s;
  s.dp = {1.0};
  s.dmin_raw = {2.0};
  s.Y = {3.0};
  s.dp_max = 4.0;
  ClearCorrelationSamples(s);
  EXPECT_TRUE(s.dp.empty());
  EXPECT_TRUE(s.dmin_raw.empty());
  EXPECT_TRUE(s.Y.empty());
  EXPECT_EQ(s.dp_max, 4.0);
}

}  // namespace
}  // namespace tg::gui

namespace tg::gui {
namespace {

// The class record starts from the settings of a run with one simulated
// file and holds no results; a copy carries the texts, rows and total.
TEST(CaseModel, WindClassRecordDefaultsAndWholeCopy) {
  const WsClassCaseRecord w;
  EXPECT_EQ(w.Description, "");
  EXPECT_EQ(w.dataKind, 0);
  EXPECT_EQ(w.tcFile, "");
  EXPECT_EQ(w.ecFile, "");
  EXPECT_EQ(w.simulationYears, 10000);
  EXPECT_EQ(w.headerRows, 1);
  EXPECT_EQ(w.windSpeedColumn, 12);
  EXPECT_EQ(w.classCount, 100);
  EXPECT_EQ(w.classWidth, 1.0);
  EXPECT_EQ(w.outputFolder, "");
  EXPECT_EQ(w.simu_minute + w.tc_minute + w.ec_minute, 0);
  EXPECT_EQ(w.tc_ratio, 0.0);
  EXPECT_TRUE(w.classes.empty());
  EXPECT_EQ(w.total.index, -1);
  EXPECT_EQ(w.total.value, 0.0);
  EXPECT_EQ(w.total.count, 0);
  EXPECT_EQ(w.total.ratio1 + w.total.ratio2, 0.0);
  EXPECT_EQ(w.tc_num + w.ec_num, 0);

  WsClassCaseRecord a;
  a.Description = "SiteA";
  a.classes.push_back({0, 20.0, 3, 1.5, 0.5});
  a.total = {-1, kWsClassTotalValue, 3, 1.5, 0.5};
  const WsClassCaseRecord b = a;
  a.classes.clear();
  EXPECT_EQ(b.Description, "SiteA");
  ASSERT_EQ(b.classes.size(), 1u);
  EXPECT_EQ(b.classes[0].value, 20.0);
  EXPECT_EQ(b.total.value, -99999.99);
}

}  // namespace
}  // namespace tg::gui
