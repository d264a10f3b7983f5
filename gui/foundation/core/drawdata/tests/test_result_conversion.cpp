// The result conversion on hand-written engine outputs: the drawing-data
// files of a case checked against values computed apart from the code, the
// model curves, the sector look-up of the site factors and the conversion of
// the recurrence wind speeds.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"
#include "gui/foundation/core/results/wsr_result_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The files the case conversion writes, in the order it writes them.
const char* const kCaseDrawData[] = {kDrawDataOdm,        kDrawDataIncidence,  kDrawDataAnMax,
                                     kDrawDataSimuPeriod, kDrawDataCorrelEObs, kDrawDataCorrelObs,
                                     kDrawDataCorrelEMod, kDrawDataCorrelMod,  kDrawDataExpect};

// Gale3's fitted parameters (the sample chain's file, as in the reader's
// test): Dp Mu 1.72803, Sigma 0.14833, C 62.8266, K 3.4684, A 0.786; Th Mu
// 162.41584, Sigma 31.07842; Dmin_z -167.48992168757965.
constexpr const char* kNonOdm =
    "An\tbn\taw\tbw  k\n"
    "   0.14833   1.72803   3.46840  62.82660   0.78600\n"
    "   1 2 3 4 5\n"
    "   0.20802   1.49861   2.59447  39.34067   0.63300\n"
    "  31.07842 162.41584   0.00000   0.00000   0.00000\n"
    " -167.48992168757965\n";

// Four observed samples dp, rm, cc, theta, dmin.
constexpr const char* kObserved =
    "dp\trm\tcc\tdir\tdx_min\n"
    "1.9\t1.5\t1.7\t165.30\t-238.03\n"
    "1.4\t2.0\t1.4\t161.60\t-85.79\n"
    "1.8\t1.8\t1.6\t111.60\t122.04\n"
    "2.1\t1.2\t1.5\t140.00\t10.5\n";

// A case folder with every engine output of one run: 2001 two typhoons,
// 2002 one, 2003 none, 2004 three; lambda 2.1489.
struct CaseFixture {
  tt::TempDir dir;
  std::string root = dir / "EtV/";
  std::string folder = root + "case1/";
  CaseData c;

  CaseFixture() {
    c.CaseName = "case1";
    c.rsim = 500.0;
    c.db_period_begin = 2001;
    c.db_period_end = 2004;
    c.input_file_type = 1;
    const std::string part3 = folder + "Result_Part3/";
    tt::write_file(part3 + "nonODMonly/101nonODMpara.txt", kNonOdm);
    tt::write_file(part3 + "step5/Oc101.txt", " Oc\n  2.1489\n");
    tt::write_file(part3 + "step5/Correl101.txt", kObserved);
    tt::write_file(folder + "y2out/y2out101",
                   "yyid,mm\n0101,7\n0102,8\n0201,9\n0401,6\n0402,7\n0403,8\n");
    tt::write_file(part3 + "anmaxV/101/anmax_101.txt",
                   " title\n year   ug   ugdir\n"
                   "  61         30.50000   120.00000     0.00000     0.00000     0.00000\n"
                   "   7         12.25000    90.00000     0.00000     0.00000     0.00000\n");
  }

  void Convert(std::vector<YmaxSummary>& summaries, std::vector<YmaxResult>& results) {
    ASSERT_TRUE(ConvertCaseResults(root, c, summaries, results));
  }
};

// Reference Poisson probabilities: lambda^k e^-lambda / k! for lambda =
// 2.1489, k = 0 ... 9 (Python: l**k*math.exp(-l)/math.factorial(k)).
constexpr double kPoisson[10] = {0.11661236084581046, 0.2505883022215621,  0.2692446013219573,
                                 0.192859907926918,   0.10360916403603854, 0.04452914651940864,
                                 0.0159481138259262,  0.00489584311436183, 0.001315084658556517,
                                 0.000313998380308011};

TEST(ResultConversion, TyphoonParameterFilesOfACase) {
  CaseFixture f;
  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  f.Convert(summaries, results);

  OdmParameters odm;
  ASSERT_TRUE(ReadOdmDrawData(f.folder + kDrawDataOdm, odm));
  EXPECT_EQ(odm.Dp.Mu, 1.72803);
  EXPECT_EQ(odm.Th.Sigma, 31.07842);
  EXPECT_EQ(odm.Dmin_r, 500.0);
  EXPECT_EQ(odm.Rambda_m, 2.1489);
  EXPECT_EQ(odm.Factorial, 10);

  IncidenceData incidence;
  ASSERT_TRUE(ReadIncidenceDrawData(f.folder + kDrawDataIncidence, incidence));
  EXPECT_EQ(incidence.YearBegin, 2001);
  EXPECT_EQ(incidence.YearEnd, 2004);
  EXPECT_EQ(incidence.Rambda_m, 2.1489);
  ASSERT_EQ(incidence.YearCounts.size(), 4u);
  EXPECT_EQ(incidence.YearCounts[3].Number, 3);
  ASSERT_EQ(incidence.Frequencies.size(), 10u);
  for (int k = 0; k < 10; ++k)  // written with six decimals
    EXPECT_NEAR(incidence.Frequencies[k].Poisson, kPoisson[k], 5e-7) << k;

  // The observed samples pass through the sample reader: sorted dp.
  CorrelationSamples observed;
  ASSERT_TRUE(ReadCorrelExpectDrawData(f.folder + kDrawDataCorrelEObs, observed));
  EXPECT_EQ(observed.dp, (std::vector<double>{1.4, 1.8, 1.9, 2.1}));
  EXPECT_EQ(observed.dmin.size(), 4u);

  // Pearson's r of the raw columns with population sums (Python, by the
  // definition), rounded to the file's six decimals; kNoDataValue above the
  // diagonal.
  const double lower[5][5] = {{1.0},
                              {-0.938172, 1.0},
                              {0.526235, -0.33197, 1.0},
                              {-0.28029, -0.001254, -0.090487, 1.0},
                              {0.101367, 0.090342, -0.291991, -0.925291, 1.0}};
  std::vector<CorrelRow> matrix;
  ASSERT_TRUE(ReadCorrelDrawData(f.folder + kDrawDataCorrelObs, matrix));
  ASSERT_EQ(matrix.size(), 5u);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (c > r)
        EXPECT_EQ(matrix[r][c], kNoDataValue) << r << c;
      else
        EXPECT_NEAR(matrix[r][c], lower[r][c], 1.5e-6) << r << c;
    }

  // No model sample file: an empty record and a matrix of markers with 1 on
  // the diagonal and 0 below it (empty samples).
  std::vector<CorrelRow> model;
  ASSERT_TRUE(ReadCorrelDrawData(f.folder + kDrawDataCorrelMod, model));
  ASSERT_EQ(model.size(), 5u);
  EXPECT_EQ(model[4][0], 0.0);
  EXPECT_EQ(model[4][4], 1.0);
  EXPECT_EQ(model[0][4], kNoDataValue);

  // The model curves: 700 + 361 + 1001 rows.
  CorrelationSamples expect;
  ASSERT_TRUE(ReadCorrelExpectDrawData(f.folder + kDrawDataExpect, expect));
  EXPECT_EQ(expect.dp.size(), 700u);
  EXPECT_EQ(expect.theta.size(), 361u);
  EXPECT_EQ(expect.dmin.size(), 1001u);

  std::vector<AnnualMaxPoint> anmax;
  ASSERT_TRUE(ReadAnnualMaxDrawData(f.folder + kDrawDataAnMax, anmax));
  ASSERT_EQ(anmax.size(), 2u);
  EXPECT_EQ(anmax[1].YYYYMM, 196101);

  std::vector<SimuPeriodPoint> periods;
  ASSERT_TRUE(ReadSimuPeriodDrawData(f.folder + kDrawDataSimuPeriod, periods));
  ASSERT_EQ(periods.size(), 10u);
  EXPECT_EQ(periods[9].Year, 2000);
}

// The simulated samples come from the file the case's input kind names;
// every kind other than 1 and 2 reads the file without the decomposition.
TEST(ResultConversion, ModelSampleFileFollowsTheInputKind) {
  struct Case {
    int32_t kind;
    double dp;
  };
  const Case cases[] = {{1, 1.1}, {2, 1.2}, {3, 1.3}, {0, 1.3}, {7, 1.3}};
  CaseFixture f;
  const std::string part3 = f.folder + "Result_Part3/";
  tt::write_file(part3 + "modified/drc-af101.txt", "1.1 1 1 1 1\n");
  tt::write_file(part3 + "modified/dprma101.txt", "1.2 1 1 1 1\n");
  tt::write_file(part3 + "nonODMonly/dprma101.txt", "1.3 1 1 1 1\n");
  for (const Case& k : cases) {
    f.c.input_file_type = k.kind;
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    f.Convert(summaries, results);
    CorrelationSamples model;
    ASSERT_TRUE(ReadCorrelExpectDrawData(f.folder + kDrawDataCorrelEMod, model));
    EXPECT_EQ(model.dp, (std::vector<double>{k.dp})) << k.kind;
  }
}

// With no engine output at all and no design sites, every file is written
// from the constructed records, and the site lists come back empty.
TEST(ResultConversion, MissingInputsStillWriteEveryFile) {
  tt::TempDir dir;
  CaseData c;
  c.CaseName = "empty";
  c.rsim = 0.0;
  tt::write_file(dir / "empty/keep", "");
  std::vector<YmaxSummary> summaries(3);
  std::vector<YmaxResult> results(3);
  ASSERT_TRUE(ConvertCaseResults(dir.path(), c, summaries, results));
  EXPECT_TRUE(summaries.empty());
  EXPECT_TRUE(results.empty());
  for (const char* name : kCaseDrawData) EXPECT_TRUE(tt::exists(dir / "empty/" + name)) << name;

  OdmParameters odm;
  ASSERT_TRUE(ReadOdmDrawData(dir / "empty/DrawData_ODM.dat", odm));
  EXPECT_EQ(odm.Dp.Mu, 0.0);
  EXPECT_EQ(odm.Rambda_m, 0.0);
  EXPECT_EQ(odm.Factorial, 10);
  IncidenceData incidence;
  ASSERT_TRUE(ReadIncidenceDrawData(dir / "empty/DrawData_Incidence.dat", incidence));
  EXPECT_TRUE(incidence.YearCounts.empty());
  EXPECT_TRUE(incidence.Frequencies.empty());
  EXPECT_EQ(incidence.YearBegin, 1961);
  EXPECT_EQ(incidence.YearEnd, 2007);

  ASSERT_TRUE(ConvertWsrResults(c, dir.path(), results));
  std::vector<PredWsEntry> entries(2);
  ASSERT_TRUE(ReadPredWsDrawData(dir / "empty/DrawData_PredWS.dat", entries));
  EXPECT_TRUE(entries.empty());
}

// A case name that would lead out of the root writes nothing anywhere.
TEST(ResultConversion, CaseNameThatLeavesTheRootConvertsNothing) {
  tt::TempDir dir;
  for (const char* name : {"..", "a/b", ""}) {
    CaseData c;
    c.CaseName = name;
    c.Sites.resize(1);
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    ASSERT_TRUE(ConvertCaseResults(dir / "EtV/", c, summaries, results));
    ASSERT_TRUE(ConvertWsrResults(c, dir / "EtV/", results));
    EXPECT_EQ(results.size(), 1u);
  }
  EXPECT_FALSE(tt::exists(dir / "DrawData_ODM.dat"));
  EXPECT_FALSE(tt::exists(dir / "DrawData_PredWS.dat"));
  EXPECT_FALSE(tt::exists(dir / "EtV/DrawData_ODM.dat"));
}

// Dp's parameters of the sample chain; the ordinates from Python's math.erf
// by the mixture's definition, A ln(-ln(1 - Fn)) + (1 - A) ln(-ln(1 - Fw)).
// The error function here is good to about 3e-7, hence the tolerance.
TEST(ResultConversion, MixedModelOrdinate) {
  const OdmParameterGroup dp{1.72803, 0.14833, 62.8266, 3.4684, 0.786};
  EXPECT_NEAR(MixedModelOrdinate(1.5, dp), -2.6686816100203274, 1e-5);
  EXPECT_NEAR(MixedModelOrdinate(1.73, dp), -0.392552666945318, 1e-5);
  EXPECT_NEAR(MixedModelOrdinate(2.0, dp), 1.3069607738854996, 1e-5);
  // Fn rounds to 0 far below the mean: ln(-ln 1) is not finite.
  EXPECT_EQ(MixedModelOrdinate(0.01, dp), kNoDataValue);
}

TEST(ResultConversion, ModelCurves) {
  OdmParameters p;
  p.Dp = {1.72803, 0.14833, 62.8266, 3.4684, 0.786};
  p.Th = {162.0, 0.0, 0.0, 0.0, 0.0};
  p.Dmin_z = -167.5;
  p.Dmin_r = 500.0;
  const CorrelationSamples s = ModelCurves(p);
  ASSERT_EQ(s.dp.size(), 700u);
  EXPECT_DOUBLE_EQ(s.dp[0], 0.01);
  EXPECT_DOUBLE_EQ(s.dp[699], 7.0);
  EXPECT_EQ(s.rm, s.dp);
  EXPECT_EQ(s.cc, s.dp);
  EXPECT_DOUBLE_EQ(s.F[0], 1.0 / 701.0);
  EXPECT_DOUBLE_EQ(s.F[699], 700.0 / 701.0);
  EXPECT_NEAR(s.dp_x[149], -2.6686816100203274, 1e-5);  // x = 1.5, as above
  // Rm and Cc all zero: both distribution functions 0, no finite ordinate.
  EXPECT_EQ(s.rm_x[0], kNoDataValue);

  // Theta's Sigma 0: every ordinate 0.
  ASSERT_EQ(s.theta.size(), 361u);
  EXPECT_EQ(s.theta[360], 360.0);
  for (double x : s.theta_x) ASSERT_EQ(x, 0.0);

  // rsim 500: 1001 points at F = i / 1002; Dmin = z F^2 - (z - 2r) F - r
  // (by hand: z - 2r = -1167.5, so F = 1/1002 gives -167.5/1002^2 +
  // 1167.5/1002 - 500).
  ASSERT_EQ(s.dmin.size(), 1001u);
  EXPECT_DOUBLE_EQ(s.dmin_x.front(), 1.0 / 1002.0);
  EXPECT_DOUBLE_EQ(s.dmin_x.back(), 1001.0 / 1002.0);
  EXPECT_NEAR(s.dmin.front(), -167.5 / (1002.0 * 1002.0) + 1167.5 / 1002.0 - 500.0, 1e-9);
  EXPECT_NEAR(s.dmin[500], 167.5 / 4.0, 1e-9);  // F = 1/2: z/4 - z/2 + r - r = -z/4

  // Theta's Sigma 40: (t - Mu) / Sigma.
  p.Th.Sigma = 40.0;
  p.Dmin_r = 0.0;
  const CorrelationSamples t = ModelCurves(p);
  EXPECT_EQ(t.theta_x[0], -162.0 / 40.0);
  EXPECT_EQ(t.theta_x[202], 1.0);
  // rsim 0: one point at F = 1/2.
  ASSERT_EQ(t.dmin.size(), 1u);
  EXPECT_EQ(t.dmin_x[0], 0.5);
  EXPECT_EQ(t.dmin[0], 167.5 / 4.0);
  // A radius of -1/2 km or less, or not a number: no points; an absurd one
  // does not size the list.
  for (double r : {-0.5, -500.0, std::nan("")}) {
    p.Dmin_r = r;
    EXPECT_TRUE(ModelCurves(p).dmin.empty()) << r;
  }
  p.Dmin_r = 1e300;
  EXPECT_EQ(ModelCurves(p).dmin.size(), 1000001u);
}

// Sixteen directions 0, 22.5, ... 337.5 (half-width 11.25): a direction on
// a sector's upper edge belongs to the next sector, and the window shifted
// by 360 catches directions beyond the last one (371.25 opens row 1's
// shifted window).
TEST(ResultConversion, SectorLookUp) {
  DesignWindSpeedResult ws;
  for (int j = 0; j < 16; ++j) {
    DesignWsRow row;
    row.WINDDIR = 22.5 * j;
    ws.rows.push_back(row);
  }
  struct Case {
    double theta;
    int row;
  };
  const Case cases[] = {{0.0, 0},    {11.2, 0},  {11.25, 1}, {-11.25, 0}, {200.0, 9},  {348.7, 15},
                        {348.75, 0}, {355.0, 0}, {360.0, 0}, {371.2, 0},  {371.25, 1}, {-11.3, -1}};
  for (const Case& k : cases) {
    const DesignWsRow* row = FindSectorRow(ws, k.theta);
    if (k.row < 0) {
      EXPECT_EQ(row, nullptr) << k.theta;
    } else {
      ASSERT_NE(row, nullptr) << k.theta;
      EXPECT_EQ(row - ws.rows.data(), k.row) << k.theta;
    }
  }
  EXPECT_EQ(FindSectorRow(DesignWindSpeedResult(), 0.0), nullptr);
}

TEST(ResultConversion, SiteFileNames) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {{"/data/SiteA.tpk", "/data/SiteA.tpk"},
                        {"SiteA.tpk", "/case/SiteA.tpk"},
                        {"sub/SiteA.tpk", "/case/sub/SiteA.tpk"},
                        {".\\SiteA.tpk", "/case/./SiteA.tpk"},
                        {"C:\\x\\SiteA.tpk", "C:/x/SiteA.tpk"},
                        {"\\\\server\\SiteA.tpk", "//server/SiteA.tpk"},
                        {"", ""}};
  for (const Case& k : cases) EXPECT_EQ(ResolveSiteFile(k.name, "/case/"), k.path) << k.name;
}

// A site's annual-maximum table whose every direction is `theta`, so that
// its design direction is `theta` (L = 3, R = 2, no direction window).
std::string YmaxTable(double theta) {
  std::string text =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
      "conymxA_d,Peak\n";
  for (int year = 1; year <= 3; ++year) {
    const double flat = 10.0 * year, real = 12.0 * year;
    text += fmt::format("30,{0},30,{0},30,{0},{1},{0},30,{0},{2},{0},30\n", theta, flat, real);
  }
  return text;
}

// Sixteen directions; row j has Etv 2 + j/100, Ets 1 + j/100, Eti 3 + j/100.
DesignWindSpeedResult SixteenDirections() {
  DesignWindSpeedResult ws;
  for (int j = 0; j < 16; ++j) {
    DesignWsRow row;
    row.WINDDIR = 22.5 * j;
    row.Etv = 2.0 + j / 100.0;
    row.Ets = 1.0 + j / 100.0;
    row.Eti = 3.0 + j / 100.0;
    ws.rows.push_back(row);
  }
  return ws;
}

// Three sites: A at 355 degrees (row 0, by a file name relative to the case
// folder), B at 11.25 (row 1, by an absolute name, with a speed-up ratio
// file of other values that changes nothing), C without a design-wind-speed
// file (its factors stay as the summary left them).
TEST(ResultConversion, SiteFactorsAtTheDesignDirection) {
  CaseFixture f;
  f.c.L = 3;
  f.c.Recurrence_period = 2;
  f.c.MovingAvarageRange = 0.0;
  f.c.Sites.resize(3);
  const double thetas[3] = {355.0, 11.25, 90.0};
  const char* names[3] = {"SiteA", "SiteB", "SiteC"};
  for (int i = 0; i < 3; ++i) {
    f.c.Sites[i].SiteName = names[i];
    tt::write_file(f.folder + names[i] + "_result_ymxV.txt", YmaxTable(thetas[i]));
  }
  ASSERT_TRUE(WriteDesignWindSpeedFile(f.folder + "SiteA.tpk", SixteenDirections()));
  tt::write_file(f.dir / "elsewhere/keep", "");
  ASSERT_TRUE(WriteDesignWindSpeedFile(f.dir / "elsewhere/SiteB.tpk", SixteenDirections()));
  f.c.Sites[0].dws_result_file = "SiteA.tpk";
  f.c.Sites[1].dws_result_file = f.dir / "elsewhere/SiteB.tpk";
  DesignWindSpeedResult ratio = SixteenDirections();
  for (DesignWsRow& row : ratio.rows) row.Etv = row.Ets = 9.0;
  ASSERT_TRUE(WriteSpeedUpRatioFile(f.folder + "SiteB.txt", ratio));
  f.c.Sites[1].ratio_file_type = 0;
  f.c.Sites[1].ratio_file = "SiteB.txt";

  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  f.Convert(summaries, results);
  ASSERT_EQ(results.size(), 3u);
  ASSERT_EQ(summaries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(results[i].CaseName, names[i]);
    EXPECT_EQ(summaries[i].SiteName, names[i]);
    EXPECT_EQ(results[i].Theta_d, thetas[i]);
    EXPECT_TRUE(tt::exists(f.folder + names[i] + "_result_ymxV_S.txt"));
    EXPECT_TRUE(tt::exists(f.folder + names[i] + "_result_ymxV_S.log"));
  }
  // Row 0 and row 1 of the table (written with three decimals).
  EXPECT_DOUBLE_EQ(results[0].EtS, 1.0);
  EXPECT_DOUBLE_EQ(results[0].EtV_d, 2.0);
  EXPECT_DOUBLE_EQ(results[0].EtI, 3.0);
  EXPECT_DOUBLE_EQ(results[0].EtI0, 3.0);
  EXPECT_DOUBLE_EQ(results[1].EtS, 1.01);
  EXPECT_DOUBLE_EQ(results[1].EtV_d, 2.01);
  EXPECT_DOUBLE_EQ(results[1].EtI, 3.01);
  EXPECT_DOUBLE_EQ(results[1].EtI0, 3.01);
  EXPECT_EQ(results[2].EtS, 0.0);
  EXPECT_EQ(results[2].EtV_d, 0.0);
  // The summary's quantile: EtV0 = real / flat at the data index.
  EXPECT_DOUBLE_EQ(results[0].EtV0, 1.2);

  // Without local topography EtS and EtI are 1; EtV_d and EtI0 keep what the
  // summary gave them.
  f.c.Effect_of_local_topography = false;
  f.Convert(summaries, results);
  for (const YmaxResult& r : results) {
    EXPECT_EQ(r.EtS, 1.0);
    EXPECT_EQ(r.EtI, 1.0);
    EXPECT_EQ(r.EtV_d, 0.0);
    EXPECT_EQ(r.EtI0, 0.0);
  }
}

// A site with a speed-up ratio text file and no design-wind-speed file takes
// EtV(θd) and EtS from its ratio file at the design direction; EtI, which the
// text file does not hold, and every factor of an unreadable file get the
// missing-value mark, never 0.
TEST(ResultConversion, TextRatioFileGivesTheFactorsItHolds) {
  CaseFixture f;
  f.c.L = 3;
  f.c.Recurrence_period = 2;
  f.c.MovingAvarageRange = 0.0;
  const char* names[2] = {"SiteA", "SiteC"};
  f.c.Sites.resize(2);
  for (int i = 0; i < 2; ++i) {
    f.c.Sites[i].SiteName = names[i];
    f.c.Sites[i].ratio_file_type = 0;
    f.c.Sites[i].ratio_file = std::string("./") + names[i] + "_ratio.txt";
    tt::write_file(f.folder + names[i] + "_result_ymxV.txt", YmaxTable(30.0));
  }
  // Written as the sample's SiteA_ratio.txt: 30 degrees lies in the sector of row 2 (22.5).
  tt::write_file(
      f.folder + "SiteA_ratio.txt",
      tt::read_file(tt::source_path("samples/project/Project/EtV/Sample/SiteA_ratio.txt")));
  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  f.Convert(summaries, results);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_EQ(results[0].Theta_d, 30.0);
  EXPECT_DOUBLE_EQ(results[0].EtV_d, 1.1386);
  EXPECT_DOUBLE_EQ(results[0].EtS, 1.0383);
  EXPECT_EQ(results[0].EtI, kMissingValue);
  EXPECT_EQ(results[0].EtI0, kMissingValue);
  for (double v : {results[1].EtV_d, results[1].EtS, results[1].EtI})
    EXPECT_EQ(v, kMissingValue);  // SiteC_ratio.txt is missing

  // A ratio file that is there but damaged stops the conversion, naming it.
  tt::write_file(f.folder + "SiteC_ratio.txt", "n dir Etv Yaw EtS GF\n1 0 nan 0 1 1.995\n");
  std::optional<tg::Error> error;
  EXPECT_FALSE(ConvertCaseResults(f.root, f.c, summaries, results, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_EQ(error->line(), 2);
  EXPECT_NE(std::string(error->what()).find("SiteC_ratio.txt"), std::string::npos);

  // Every whole form of the file converts: the rows it holds give the
  // factors, the rest read missing.
  const std::string heading = "n   dir      Etv      Yaw      EtS      GF\n";
  const struct {
    const char* name;
    std::string text;
    std::optional<double> etv;  // EtV at 30 degrees, when the file's rows give it
  } forms[] = {
      {"the heading alone", heading, kMissingValue},
      {"8 directions", heading + "  1   0.0000   1.2000   0.0000   1.0500   1.9950\n"
                                 "  2  45.0000   1.3000   0.0000   1.0500   1.9950\n",
       std::nullopt},
      {"a line of three fields, no last line end",
       heading + "  1   0.0000   1.2000\n  2  22.5000   1.1000", 1.1},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    tt::write_file(f.folder + "SiteC_ratio.txt", form.text);
    error.reset();
    ASSERT_TRUE(ConvertCaseResults(f.root, f.c, summaries, results, &error))
        << (error ? error->what() : "");
    if (form.etv) EXPECT_EQ(results[1].EtV_d, *form.etv);
  }
}

// The recurrence wind speeds: a result row per site sets EtV and EtV0; a
// site without a row, or every site when the file is missing, keeps them.
TEST(ResultConversion, WsrResultsIntoPredWs) {
  CaseFixture f;
  f.c.Sites.resize(2);
  f.c.Sites[0].SiteName = "SiteA";
  f.c.Sites[1].SiteName = "SiteB";
  std::vector<YmaxResult> results(2);
  results[0].CaseName = "SiteA";
  results[1].CaseName = "SiteB";
  results[1].EtV = 1.1;
  results[1].EtV0 = 0.9;

  // No result file yet: written from the list as it stands.
  ASSERT_TRUE(ConvertWsrResults(f.c, f.root, results));
  std::vector<PredWsEntry> entries;
  ASSERT_TRUE(ReadPredWsDrawData(f.folder + kDrawDataPredWs, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].EtV, 0.0);
  EXPECT_EQ(entries[1].EtV, 1.1);

  // One row: U^ real 40, U^ flat 32 gives EtV0 = EtV = 1.25.
  RecurrenceSettings s;
  s.rows.resize(1);
  s.rows[0].components[0].U_hat = 40.0;
  s.rows[0].components[1].U_hat = 32.0;
  ASSERT_TRUE(WriteWsrUncertaintyTable(f.folder + kWsrResultName, s));
  ASSERT_TRUE(ConvertWsrResults(f.c, f.root, results));
  EXPECT_DOUBLE_EQ(results[0].EtV, 1.25);
  EXPECT_DOUBLE_EQ(results[0].EtV0, 1.25);
  EXPECT_EQ(results[1].EtV, 1.1);
  EXPECT_EQ(results[1].EtV0, 0.9);
  ASSERT_TRUE(ReadPredWsDrawData(f.folder + kDrawDataPredWs, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_DOUBLE_EQ(entries[0].EtV, 1.25);
  EXPECT_EQ(entries[0].CaseName, "SiteA");
}

}  // namespace
}  // namespace tg::gui
