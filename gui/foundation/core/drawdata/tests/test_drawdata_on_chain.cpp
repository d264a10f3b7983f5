// The result readers, the drawing-data files and the result conversion on
// what the built engines write for the sample project's case (300 simulated
// years, made once by the sample-chain fixture), the sample's design-site
// list, and the wind-class reader on TSB_WCD's own output.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/tc_result_readers.h"
#include "gui/foundation/core/results/wind_class_data.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

// Half a unit of the sixth (fifth) decimal, with room for the rounding of
// halfway cases.
constexpr double kSixDecimals = 5.0000001e-7;
constexpr double kFiveDecimals = 5.0000001e-6;

// The trailing slash lets relative names be appended directly, and it makes kCase.size() the exact
// length to cut when a full path is turned back into a case-relative one.
const std::string kCase = std::string(CASE_CHAIN_DIR) + "/project/Project/EtV/Sample/";

// An engine file of the case, found as the engines spell it.
std::string CaseFile(const std::string& relative) { return tg::find_path(kCase + relative); }

// The data lines of a text file split at blanks and tabs, read with
// std::istringstream (independent of the readers under test).
std::vector<std::vector<double>> NumberRows(const std::string& path, std::size_t skip) {
  // A function that returns a value cannot use ASSERT_TRUE, so a failed open is recorded with
  // EXPECT_TRUE and callers check the number of rows before they index.
  tg::LineReader reader;
  EXPECT_TRUE(reader.open(path)) << path;
  std::vector<std::vector<double>> rows;
  std::string line;
  for (std::size_t i = 0; reader.next(line); ++i) {
    // The counter advances for blank lines too, so skip counts physical lines from the top of the
    // file, not data lines.
    if (i < skip || tg::trim(line).empty()) continue;
    std::istringstream in(line);
    std::vector<double> row;
    // Extraction stops at the first token that is not a number. Text after the numbers is dropped,
    // and a line that starts with text still adds an empty row.
    for (double v; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// The standard normal quantile by bisection on the C library's erfc, to 1e-13.
double NormalQuantileByErfc(double p) {
  // The quantile must lie between -10 and 10, which holds for the plotting positions used here.
  // Halving a width of 20 takes 48 steps to fall below 1e-13.
  double lo = -10.0, hi = 10.0;
  while (hi - lo > 1e-13) {
    // The next statement assigns through a conditional lvalue: the normal distribution at mid,
    // erfc(-mid / sqrt 2) / 2, decides which bound moves. For p = 0.5 the first mid is 0, 0.5 <
    // 0.5 is false, and hi becomes 0.
    const double mid = 0.5 * (lo + hi);
    (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(DrawDataOnChain, NonOdmParametersAndOccurrenceRate) {
  const std::string path = CaseFile("Result_Part3/nonODMonly/101nonODMpara.txt");
  const auto rows = NumberRows(path, 1);
  // Four parameter rows and then Dmin_z at index 4. Without this stop a short file would send the
  // indexing below out of range.
  ASSERT_GE(rows.size(), 5u);
  OdmParameters p;
  ASSERT_TRUE(ReadNonOdmParameters(path, p));
  // The pointers follow the row order of the engine file, so index i names the same quantity in
  // rows and in the record.
  const OdmParameterGroup* groups[4] = {&p.Dp, &p.Rm, &p.Cc, &p.Th};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(rows[i].size(), 5u);
    // The file puts Sigma before Mu and K before C. Both sides parse the same decimal text, so
    // exact equality is justified here, unlike after the round trip below.
    EXPECT_EQ(groups[i]->Sigma, rows[i][0]) << i;
    EXPECT_EQ(groups[i]->Mu, rows[i][1]) << i;
    EXPECT_EQ(groups[i]->K, rows[i][2]) << i;
    EXPECT_EQ(groups[i]->C, rows[i][3]) << i;
    EXPECT_EQ(groups[i]->A, rows[i][4]) << i;
  }
  EXPECT_EQ(p.Dmin_z, rows[4][0]);

  const std::string oc = CaseFile("Result_Part3/step5/Oc101.txt");
  // The rate comes from a second engine file and goes into the same record, which is then complete
  // enough to be written as one drawing-data file.
  ASSERT_TRUE(ReadOccurrenceRate(oc, p.Rambda_m));
  EXPECT_EQ(p.Rambda_m, NumberRows(oc, 1).at(0).at(0));
  EXPECT_GT(p.Rambda_m, 0.0);

  // Neither engine file read here supplies Dmin_r, so the test sets it. As a whole number it
  // survives decimal output unchanged and can be compared exactly afterwards.
  p.Dmin_r = 500.0;
  tt::TempDir dir;
  ASSERT_TRUE(WriteOdmDrawData(dir / "DrawData_ODM.dat", p));
  OdmParameters r;
  ASSERT_TRUE(ReadOdmDrawData(dir / "DrawData_ODM.dat", r));
  for (std::size_t i = 0; i < 4; ++i) {
    const OdmParameterGroup* back[4] = {&r.Dp, &r.Rm, &r.Cc, &r.Th};
    // The group parameters are held to five decimals, while Dmin_z and Rambda_m below are held to
    // six. Changing the writer's precision means changing the matching tolerance.
    EXPECT_NEAR(back[i]->Mu, groups[i]->Mu, kFiveDecimals);
    EXPECT_NEAR(back[i]->Sigma, groups[i]->Sigma, kFiveDecimals);
    EXPECT_NEAR(back[i]->C, groups[i]->C, kFiveDecimals);
    EXPECT_NEAR(back[i]->K, groups[i]->K, kFiveDecimals);
    EXPECT_NEAR(back[i]->A, groups[i]->A, kFiveDecimals);
  }
  EXPECT_NEAR(r.Dmin_z, p.Dmin_z, kSixDecimals);
  EXPECT_EQ(r.Dmin_r, 500.0);
  EXPECT_NEAR(r.Rambda_m, p.Rambda_m, kSixDecimals);
  // Nothing in this test assigns Factorial, so 10 has to come out of the record, writer or reader
  // themselves.
  EXPECT_EQ(r.Factorial, 10);
}

// Checks one sample file from raw columns to written files. `header` is the number of heading
// lines and `observed` selects the units of theta and dmin. An ASSERT failure leaves just this
// helper, so the caller goes on to its next file.
void CheckSamples(const std::string& path, std::size_t header, bool observed) {
  SCOPED_TRACE(path);
  const auto rows = NumberRows(path, header);
  CorrelationSamples s;
  std::optional<tg::Error> error;
  ASSERT_TRUE(ReadCorrelationSamples(path, s, observed, &error)) << (error ? error->what() : "");
  const std::size_t n = rows.size();
  // A minimum size keeps the loops below from passing on an empty or nearly empty file.
  ASSERT_GT(n, 50u);
  ASSERT_EQ(s.dp_raw.size(), n);
  // The simulated file holds theta divided by 100 and dmin divided by 400, and the reader has to
  // undo that: 1.65 becomes 165 and -0.5 becomes -200. Observed values are taken as they stand.
  const double thetaScale = observed ? 1.0 : 100.0, dminScale = observed ? 1.0 : 400.0;
  for (std::size_t k = 0; k < n; ++k) {
    EXPECT_EQ(s.dp_raw[k], rows[k][0]);
    EXPECT_EQ(s.cc_raw[k], rows[k][2]);
    EXPECT_EQ(s.theta_raw[k], rows[k][3] * thetaScale);
    EXPECT_EQ(s.dmin_raw[k], rows[k][4] * dminScale);
  }
  // Each column is sorted by itself, so index k in two sorted lists no longer refers to the same
  // typhoon. The raw lists keep that pairing, which the correlation coefficients further down
  // depend on.
  const std::vector<double>* sorted[5] = {&s.dp, &s.rm, &s.cc, &s.theta, &s.dmin};
  const std::vector<double>* raw[5] = {&s.dp_raw, &s.rm_raw, &s.cc_raw, &s.theta_raw, &s.dmin_raw};
  for (std::size_t c = 0; c < 5; ++c) {
    std::vector<double> expected = *raw[c];
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*sorted[c], expected) << c;
  }
  // The extremes are the ends of the sorted lists, so they are valid only once sorting is done.
  EXPECT_EQ(s.theta_min, s.theta.front());
  EXPECT_EQ(s.dmin_max, s.dmin.back());
  double worst = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    // The plotting position (k + 1) / (n + 1) stays strictly between 0 and 1, which keeps both
    // logarithms of Y finite. With n = 4 the first F is 0.2 and its Y is ln(-ln 0.8) = -1.49994.
    const double F = static_cast<double>(k + 1) / static_cast<double>(n + 1);
    EXPECT_EQ(s.F[k], F);
    EXPECT_EQ(s.Y[k], std::log(-std::log(1.0 - F)));
    // The reference quantile is good to about 1e-13, so the largest difference measures the error
    // of the reader's own normal quantile, for which 1e-6 is the limit.
    worst = std::max(worst, std::fabs(s.theta_x[k] - NormalQuantileByErfc(F)));
  }
  EXPECT_LT(worst, 1e-6);

  // Correl_E and the correlation matrix written and read back (six decimals).
  tt::TempDir dir;
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "e.dat", s));
  CorrelationSamples e;
  ASSERT_TRUE(ReadCorrelExpectDrawData(dir / "e.dat", e));
  // Both pointer tables must name the twelve lists in the same order, because they are compared by
  // position. A swap in just one of them would compare unlike quantities.
  const std::vector<double>* written[12] = {&s.dp,    &s.dp_x,    &s.rm,   &s.rm_x,
                                            &s.cc,    &s.cc_x,    &s.F,    &s.Y,
                                            &s.theta, &s.theta_x, &s.dmin, &s.dmin_x};
  const std::vector<double>* back[12] = {&e.dp, &e.dp_x, &e.rm,    &e.rm_x,    &e.cc,   &e.cc_x,
                                         &e.F,  &e.Y,    &e.theta, &e.theta_x, &e.dmin, &e.dmin_x};
  for (std::size_t l = 0; l < 12; ++l) {
    ASSERT_EQ(back[l]->size(), n) << l;
    for (std::size_t k = 0; k < n; ++k)
      EXPECT_NEAR((*back[l])[k], (*written[l])[k], kSixDecimals) << l;
  }
  // Rows and columns run dp, rm, cc, theta, dmin. Coefficients fill the part below the diagonal,
  // so m[1][0] is rm against dp; the diagonal is 1 and the part above it carries kNoDataValue,
  // which must survive the file as well.
  std::vector<CorrelRow> m(5);
  for (std::size_t r = 0; r < 5; ++r)
    for (std::size_t c = 0; c < 5; ++c)
      m[r][c] = c < r ? CorrelationCoefficient(*raw[r], *raw[c]) : c == r ? 1.0 : kNoDataValue;
  ASSERT_TRUE(WriteCorrelDrawData(dir / "c.dat", m));
  std::vector<CorrelRow> mr;
  ASSERT_TRUE(ReadCorrelDrawData(dir / "c.dat", mr));
  ASSERT_EQ(mr.size(), 5u);
  for (std::size_t r = 0; r < 5; ++r)
    for (std::size_t c = 0; c < 5; ++c) EXPECT_NEAR(mr[r][c], m[r][c], kSixDecimals);
}

TEST(DrawDataOnChain, ObservedAndSimulatedSamples) {
  // The observed file has one heading line and stores plain units; the simulated one starts with
  // data and stores scaled values. The two flags therefore change together.
  CheckSamples(CaseFile("Result_Part3/step5/correl101.txt"), 1, true);
  CheckSamples(CaseFile("Result_Part3/modified/drc-af101.txt"), 0, false);
}

TEST(DrawDataOnChain, TyphoonsPerYear) {
  const std::string path = CaseFile("y2out/y2out101");
  // An independent count: the identifier's leading digits, year 19yy.
  std::vector<int> counts(47, 0);
  tg::LineReader reader;
  ASSERT_TRUE(reader.open(path));
  std::string line;
  int typhoons = 0;
  while (reader.next(line)) {
    // With no comma, find gives npos and substr returns the whole line, so such a line is still
    // examined.
    const std::string id = tg::trim(line.substr(0, line.find(',')));
    // Lines that do not begin with a digit, such as the heading, are passed over before std::stoi
    // could throw on them.
    if (id.empty() || !std::isdigit(static_cast<unsigned char>(id[0]))) continue;
    const int n = std::stoi(id);
    // Dividing by 100 strips the number within the year. 0101 parses as 101 and gives 1, hence
    // 2001; 6105 gives 61, hence 1961. Two-digit years up to 40 belong to the 2000s.
    const int year = n / 100 <= 40 ? 2000 + n / 100 : 1900 + n / 100;
    // The range check protects the 47-element index. A typhoon outside 1961 to 2007 still counts
    // in `typhoons`, which is there to show that the file was really read.
    if (year >= 1961 && year <= 2007) ++counts[static_cast<std::size_t>(year - 1961)];
    ++typhoons;
  }
  ASSERT_GT(typhoons, 50);

  IncidenceData d;
  ASSERT_TRUE(ReadYearTyphoonIds(path, 1961, 2007, d));
  ASSERT_EQ(d.YearCounts.size(), 47u);
  ASSERT_EQ(d.Frequencies.size(), 10u);
  int years = 0;
  for (std::size_t i = 0; i < 47; ++i) {
    EXPECT_EQ(d.YearCounts[i].Year, 1961 + static_cast<int>(i));
    EXPECT_EQ(d.YearCounts[i].Number, counts[i]) << 1961 + i;
  }
  for (const FrequencyEntry& f : d.Frequencies) {
    // A frequency entry tells how many years had exactly f.Count typhoons, so it is compared with
    // the number of times that value occurs among the yearly counts.
    EXPECT_EQ(f.Number, std::count(counts.begin(), counts.end(), f.Count)) << f.Count;
    years += f.Number;
  }
  // The ten classes stand for 0 to 9 typhoons. A year with ten or more falls into none of them, so
  // the sum is compared with the years below ten and not with 47.
  EXPECT_EQ(years, static_cast<int>(
                       std::count_if(counts.begin(), counts.end(), [](int c) { return c < 10; })));

  // The yearly identifiers carry no rate, so one is set before writing. Its four decimals fit the
  // file's six, which allows the exact comparison at the end.
  d.Rambda_m = 2.1489;
  tt::TempDir dir;
  ASSERT_TRUE(WriteIncidenceDrawData(dir / "i.dat", d));
  IncidenceData r;
  ASSERT_TRUE(ReadIncidenceDrawData(dir / "i.dat", r));
  ASSERT_EQ(r.YearCounts.size(), 47u);
  ASSERT_EQ(r.Frequencies.size(), 10u);
  for (std::size_t i = 0; i < 47; ++i) EXPECT_EQ(r.YearCounts[i].Number, d.YearCounts[i].Number);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(r.Frequencies[k].Number, d.Frequencies[k].Number);
    EXPECT_EQ(r.Frequencies[k].Factorial, d.Frequencies[k].Factorial);
    EXPECT_NEAR(r.Frequencies[k].Incidence, d.Frequencies[k].Incidence, kSixDecimals);
  }
  EXPECT_EQ(r.YearBegin, 1961);
  EXPECT_EQ(r.YearEnd, 2007);
  EXPECT_EQ(r.Rambda_m, 2.1489);
}

TEST(DrawDataOnChain, AnnualMaximaAndSimulationPeriods) {
  std::vector<AnnualMaxPoint> points;
  ASSERT_TRUE(ReadAnnualMaxima(CaseFile("Result_Part3/anmaxV/101/anmax_101.txt"), points));
  // An empty list would also come back equal to itself, so the round trip proves something only
  // with points in it.
  ASSERT_FALSE(points.empty());
  tt::TempDir dir;
  ASSERT_TRUE(WriteAnnualMaxDrawData(dir / "a.dat", points));
  std::vector<AnnualMaxPoint> r;
  ASSERT_TRUE(ReadAnnualMaxDrawData(dir / "a.dat", r));
  ASSERT_EQ(r.size(), points.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    // The date is an integer and must return exactly, while the three reals may differ by the
    // rounding to five decimals.
    EXPECT_EQ(r[i].YYYYMM, points[i].YYYYMM);
    EXPECT_NEAR(r[i].Grad, points[i].Grad, kFiveDecimals);
    EXPECT_NEAR(r[i].F, points[i].F, kFiveDecimals);
    EXPECT_NEAR(r[i].Y, points[i].Y, kFiveDecimals);
  }

  ASSERT_TRUE(WriteSimuPeriodDrawData(dir / "s.dat", StandardSimuPeriods()));
  std::vector<SimuPeriodPoint> s;
  ASSERT_TRUE(ReadSimuPeriodDrawData(dir / "s.dat", s));
  ASSERT_EQ(s.size(), 10u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].Year, StandardSimuPeriods()[i].Year);
    EXPECT_NEAR(s[i].Y, StandardSimuPeriods()[i].Y, kSixDecimals);
  }
}

// The text FormatReal gives a real, read back: what a PredWS value holds.
double AsWritten(double v) {
  // Text that does not parse becomes NaN, which equals nothing, so a formatting failure shows up
  // as a failed EXPECT_EQ instead of passing as 0.
  return ParseLeadingReal(FormatReal(8, false, v)).value_or(std::nan(""));
}

TEST(DrawDataOnChain, PredictedWindSpeedsOfTheSiteSummaries) {
  ProjectData project;
  ProjectSettings settings;
  std::optional<tg::Error> error;
  ASSERT_TRUE(OpenProject(std::string(CASE_CHAIN_DIR) + "/project/Sample.tgp", project, settings,
                          {}, &error))
      << (error ? error->what() : "");
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  const CaseData& c = project.TyphoonCases[0];
  // The run length and the number of sites are fixed first, since the summary and the
  // entry-by-entry comparison below rely on them.
  ASSERT_EQ(c.L, 300);
  ASSERT_EQ(c.Sites.size(), 3u);

  // The summary writes its tables beside the input: work on copies.
  tt::TempDir dir;
  // The copies sit in a subfolder named after the case because the summary is given the root and
  // finds the case folder under it.
  fs::create_directories(dir / c.CaseName);
  for (const DesignSite& site : c.Sites)
    fs::copy_file(kCase + site.SiteName + "_result_ymxV.txt",
                  dir / (c.CaseName + "/" + site.SiteName + "_result_ymxV.txt"));
  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  ASSERT_TRUE(SummarizeYmaxResults(dir.path(), summaries, results, c));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_GT(results[0].YearIndex, 0);

  ASSERT_TRUE(WritePredWsDrawData(dir / "DrawData_PredWS.dat", results));
  std::vector<PredWsEntry> read;
  ASSERT_TRUE(ReadPredWsDrawData(dir / "DrawData_PredWS.dat", read));
  ASSERT_EQ(read.size(), results.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    const YmaxResult& w = results[i];
    const PredWsEntry& e = read[i];
    EXPECT_EQ(e.YearIndex, w.YearIndex);
    EXPECT_EQ(e.CaseName, w.CaseName);
    EXPECT_EQ(e.EtV, AsWritten(w.EtV));
    EXPECT_EQ(e.EtV0, AsWritten(w.EtV0));
    EXPECT_EQ(e.EtV_d, AsWritten(w.EtV_d));
    EXPECT_EQ(e.EtS, AsWritten(w.EtS));
    EXPECT_EQ(e.EtI, AsWritten(w.EtI));
    EXPECT_EQ(e.EtI0, AsWritten(w.EtI0));
    // From here the names differ between the two records: Theta holds the design direction
    // Theta_d, and F and Y hold the recurrence values.
    EXPECT_EQ(e.Theta, AsWritten(w.Theta_d));
    EXPECT_EQ(e.F, AsWritten(w.RecurrenceF));
    EXPECT_EQ(e.Y, AsWritten(w.RecurrenceY));
    EXPECT_EQ(e.u_real, AsWritten(w.u_real));
    EXPECT_EQ(e.u_flat, AsWritten(w.u_flat));
    // AsWritten uses the formatter itself, so this line bounds the loss independently: 5e-8 below
    // magnitude 1 and relative above it, for example 2e-6 at 40.
    EXPECT_NEAR(e.u_real, w.u_real, 5e-8 * std::max(1.0, std::fabs(w.u_real)));
  }
}

// The sample project as the chain ran it.
ProjectData OpenSampleProject() {
  ProjectData project;
  ProjectSettings settings;
  std::optional<tg::Error> error;
  // The record is returned even when opening fails, so callers check the number of cases before
  // they take the first one.
  EXPECT_TRUE(OpenProject(std::string(CASE_CHAIN_DIR) + "/project/Sample.tgp", project, settings,
                          {}, &error))
      << (error ? error->what() : "");
  return project;
}

// The sample's design-site list: its three sites in order with their
// heights and files, SiteB's design-wind-speed file its SiteB.tpk.
TEST(DrawDataOnChain, SampleDesignSiteList) {
  const ProjectData project = OpenSampleProject();
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  const CaseData& c = project.TyphoonCases[0];
  struct Expected {
    const char* name;
    double height;
    int32_t ratioType;
    const char* ratio;
    const char* dws;
  };
  // An empty string in the last column means that the site has no design-wind-speed file. SiteB,
  // with ratio type 1, names the same .tpk file in both roles.
  const Expected sites[] = {{"SiteA", 10.0, 0, "SiteA_ratio.txt", ""},
                            {"SiteB", 20.0, 1, "SiteB.tpk", "SiteB.tpk"},
                            {"SiteC", 15.0, 0, "SiteC_ratio.txt", ""}};
  ASSERT_EQ(c.Sites.size(), std::size(sites));
  // An empty name has to stay empty. Prefixing it would give the case folder's own path, which is
  // not what a site without a file holds.
  auto inCase = [](const char* name) { return *name ? kCase + name : std::string(); };
  for (std::size_t i = 0; i < std::size(sites); ++i) {
    SCOPED_TRACE(i);
    const DesignSite& d = c.Sites[i];
    const Expected& e = sites[i];
    EXPECT_EQ(d.SiteName, e.name);
    EXPECT_EQ(d.Height, e.height);
    EXPECT_EQ(d.roughness_file, kCase + e.name + "_roughness.txt");
    EXPECT_EQ(d.ratio_file_type, e.ratioType);
    EXPECT_EQ(d.ratio_file, inCase(e.ratio));
    EXPECT_EQ(d.output_file, kCase + e.name + "_result.txt");
    EXPECT_EQ(d.dws_result_file, inCase(e.dws));
  }
  DesignWindSpeedResult ws;
  ASSERT_TRUE(ReadDesignWindSpeedFile(c.Sites[1].dws_result_file, ws));
  EXPECT_EQ(ws.rows.size(), 16u);
}

// The conversion of the sample run, in a copy of the files it reads (it
// writes into the case folder): every drawing-data file reads back with the
// counts of the engines' outputs, and SiteB's EtS is its SiteB.tpk's 1.05.
TEST(DrawDataOnChain, ConversionOfTheSampleRun) {
  const ProjectData project = OpenSampleProject();
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  const CaseData& c = project.TyphoonCases[0];
  ASSERT_EQ(c.Sites.size(), 3u);

  tt::TempDir dir;
  // The trailing slash matters here too, because file names are appended to this string directly.
  const std::string folder = dir / (c.CaseName + "/");
  std::vector<std::string> inputs = {"Result_Part3/nonODMonly/101nonODMpara.txt",
                                     "Result_Part3/step5/Oc101.txt",
                                     "Result_Part3/step5/Correl101.txt",
                                     "Result_Part3/modified/drc-af101.txt",
                                     "Result_Part3/anmaxV/101/anmax_101.txt",
                                     "y2out/y2out101",
                                     kWsrResultName};
  for (const DesignSite& site : c.Sites) inputs.push_back(site.SiteName + "_result_ymxV.txt");
  for (const std::string& name : inputs) {
    const std::string from = CaseFile(name);
    ASSERT_TRUE(tg::file_exists(from)) << from;
    // This relies on find_path leaving the kCase prefix unchanged, so that cutting its length
    // gives the path inside the case folder.
    const std::string to = folder + from.substr(kCase.size());  // as the engines spell it
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(from, to);
  }

  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  ASSERT_TRUE(ConvertCaseResults(dir.path(), c, summaries, results));
  ASSERT_EQ(results.size(), 3u);
  ASSERT_EQ(summaries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(results[i].CaseName, c.Sites[i].SiteName);
    EXPECT_EQ(summaries[i].SiteName, c.Sites[i].SiteName);
    EXPECT_EQ(summaries[i].Simulation_length, 300);
    // The text table and the log are by-products of the summary, written beside the copied input,
    // which is why the conversion does not run on the shared fixture.
    EXPECT_TRUE(tt::exists(folder + c.Sites[i].SiteName + "_result_ymxV_S.txt"));
    EXPECT_TRUE(tt::exists(folder + c.Sites[i].SiteName + "_result_ymxV_S.log"));
  }

  // Rate and fitted parameters are read again straight from the engine files, so the converted
  // files are compared with their sources and not with each other.
  double lambda = 0.0;
  ASSERT_TRUE(ReadOccurrenceRate(CaseFile("Result_Part3/step5/Oc101.txt"), lambda));
  OdmParameters odm;
  ASSERT_TRUE(ReadOdmDrawData(folder + kDrawDataOdm, odm));
  OdmParameters fitted;
  ASSERT_TRUE(ReadNonOdmParameters(CaseFile("Result_Part3/nonODMonly/101nonODMpara.txt"), fitted));
  EXPECT_NEAR(odm.Dp.Mu, fitted.Dp.Mu, kFiveDecimals);
  EXPECT_NEAR(odm.Rambda_m, lambda, kSixDecimals);
  EXPECT_EQ(odm.Dmin_r, 500.0);

  IncidenceData incidence;
  ASSERT_TRUE(ReadIncidenceDrawData(folder + kDrawDataIncidence, incidence));
  EXPECT_EQ(incidence.YearCounts.size(), 47u);
  ASSERT_EQ(incidence.Frequencies.size(), 10u);
  // Entry 1 is the probability of one typhoon in a year, lambda^1 e^-lambda / 1!. A rate of 2.1489
  // would give 0.25059.
  EXPECT_NEAR(incidence.Frequencies[1].Poisson, lambda * std::exp(-lambda), kSixDecimals);

  std::vector<AnnualMaxPoint> anmax, engineAnmax;
  ASSERT_TRUE(ReadAnnualMaxima(CaseFile("Result_Part3/anmaxV/101/anmax_101.txt"), engineAnmax));
  ASSERT_TRUE(ReadAnnualMaxDrawData(folder + kDrawDataAnMax, anmax));
  EXPECT_EQ(anmax.size(), engineAnmax.size());
  EXPECT_FALSE(anmax.empty());

  std::vector<SimuPeriodPoint> periods;
  ASSERT_TRUE(ReadSimuPeriodDrawData(folder + kDrawDataSimuPeriod, periods));
  EXPECT_EQ(periods.size(), 10u);

  // The sample files and their matrices: as many rows as samples.
  struct Samples {
    const char* engineFile;
    bool observed;
    const char* points;
    const char* matrix;
  };
  for (const Samples& k :
       {Samples{"Result_Part3/step5/Correl101.txt", true, kDrawDataCorrelEObs, kDrawDataCorrelObs},
        Samples{"Result_Part3/modified/drc-af101.txt", false, kDrawDataCorrelEMod,
                kDrawDataCorrelMod}}) {
    SCOPED_TRACE(k.engineFile);
    CorrelationSamples engine, points;
    ASSERT_TRUE(ReadCorrelationSamples(CaseFile(k.engineFile), engine, k.observed));
    ASSERT_TRUE(ReadCorrelExpectDrawData(folder + k.points, points));
    EXPECT_FALSE(engine.dp.empty());
    EXPECT_EQ(points.dp.size(), engine.dp.size());
    EXPECT_EQ(points.dmin.size(), engine.dmin.size());
    std::vector<CorrelRow> matrix;
    ASSERT_TRUE(ReadCorrelDrawData(folder + k.matrix, matrix));
    ASSERT_EQ(matrix.size(), 5u);
    // The raw columns are needed here: sorted columns would pair unrelated samples and give a
    // strongly positive coefficient whatever the data.
    EXPECT_NEAR(matrix[1][0], CorrelationCoefficient(engine.rm_raw, engine.dp_raw), kSixDecimals);
    EXPECT_EQ(matrix[0][1], kNoDataValue);
    EXPECT_EQ(matrix[2][2], 1.0);
  }

  CorrelationSamples curves;
  ASSERT_TRUE(ReadCorrelExpectDrawData(folder + kDrawDataExpect, curves));
  // The dp curve runs from 0.01 to 7.00 in steps of 0.01, theta covers 0 to 360 in whole degrees,
  // and dmin has 2 * 500 + 1 points for a radius of 500.
  EXPECT_EQ(curves.dp.size(), 700u);
  EXPECT_EQ(curves.theta.size(), 361u);
  EXPECT_EQ(curves.dmin.size(), 1001u);  // rsim 500 km

  // GaleWsr's ratios into the predicted wind speeds.
  RecurrenceSettings wsr;
  ASSERT_TRUE(ReadWsrResult(CaseFile(kWsrResultName), wsr));
  ASSERT_EQ(wsr.rows.size(), 3u);
  // This step needs the list filled by ConvertCaseResults, because it replaces EtV and EtV0 and
  // writes the other values as they stand. Note that the case comes before the root here.
  ASSERT_TRUE(ConvertWsrResults(c, dir.path(), results));
  std::vector<PredWsEntry> pred;
  ASSERT_TRUE(ReadPredWsDrawData(folder + kDrawDataPredWs, pred));
  ASSERT_EQ(pred.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pred[i].CaseName, c.Sites[i].SiteName);
    EXPECT_EQ(pred[i].EtV, AsWritten(wsr.rows[i].EtV));
    EXPECT_EQ(pred[i].EtV0, AsWritten(wsr.rows[i].EtV0));
    // The direction is still the one from the summary, which shows that the ratios were merged
    // into the existing entries.
    EXPECT_EQ(pred[i].Theta, AsWritten(results[i].Theta_d));
  }
  EXPECT_EQ(pred[1].EtS, 1.05);
}

// TSB_WCD run on a small simulated series with the control file this system
// writes for a design site; its class table read back.
TEST(DrawDataOnChain, WindClassTableOfTheEngine) {
  tt::TempDir dir;
  std::string steps = "iyy,iid,ug,ugdir,ugn,ugdir,us,usdir,usn,usdirn,convUs\n";
  const double speeds[] = {0.5, 1.5, 1.7, 2.2, 250.0};
  for (double s : speeds) {
    steps += fmt::format("{:5d},{:5d},", 1, 1);
    // After the two leading integers v runs over fields 3 to 20. The speed under test goes into
    // field 13 and the rest hold 1.5, so reading a wrong field would put all five rows into class
    // 1.
    for (int v = 3; v <= 20; ++v) steps += fmt::format("{:12.6f},", v == 13 ? s : 1.5);
    steps += "\n";
  }
  tt::write_file(dir / "SiteA_result.txt", steps);
  WsClassCaseRecord settings;
  settings.Description = "SiteA";
  settings.tcFile = dir / "SiteA_result.txt";
  settings.simulationYears = 10000;
  // Four closed classes of width 1 are requested; the table then has five entries, because an open
  // class follows them.
  settings.classCount = 4;
  ASSERT_TRUE(WriteWcdControl(settings, dir / "SiteA_TyphoonWCD.tvi"));
  const tt::RunResult run =
      tt::run_program(tt::engine_path("TSB_WCD"), {dir / "SiteA_TyphoonWCD.tvi"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.output;

  WsClassCaseRecord r;
  // The field starts at a value other than the expected 0, so the check below proves that the
  // reader sets it.
  r.dataKind = 1;
  ASSERT_TRUE(ReadWindClassData(tg::find_path(dir / "SiteA_ws_class.dat"), r))
      << tt::read_file(dir / "SiteA_ws_class.dat");
  EXPECT_EQ(r.dataKind, 0);
  EXPECT_EQ(r.simulationYears, 10000);
  // 10000 years of 365 * 24 * 60 = 525600 minutes make 5256000000, which does not fit in 32 bits.
  // The five rows count 10 minutes each, hence 50 below.
  EXPECT_EQ(r.simu_minute, 5256000000);
  EXPECT_EQ(r.tc_minute, 50);
  EXPECT_EQ(r.classCount, 4);
  EXPECT_EQ(r.classWidth, 1.0);
  // Classes 0-4 (the last one open): 0.5 | 1.5 1.7 | 2.2 | - | 250.
  ASSERT_EQ(r.classes.size(), 5u);
  const int counts[5] = {1, 2, 1, 0, 1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.classes[i].index, static_cast<int>(i));
    EXPECT_EQ(r.classes[i].value, static_cast<double>(i));
    EXPECT_EQ(r.classes[i].count, counts[i]);
    // The ratio is a percentage of the five rows, so one row is worth 20 and class 1 with its two
    // rows gives 40.
    EXPECT_NEAR(r.classes[i].ratio1, counts[i] * 20.0, 1e-5);
  }
  // The total row is kept apart from the classes and marked by index -1, so it cannot be taken for
  // class 0.
  EXPECT_EQ(r.total.index, -1);
  EXPECT_EQ(r.total.count, 5);
  EXPECT_NEAR(r.total.ratio1, 100.0, 1e-5);
}

}  // namespace
}  // namespace tg::gui
