// The annual-maximum tables: reading Gale5's table, the sorted table and its
// parameter file, the per-site summary and the historical annual maxima.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

using Row = std::array<double, 13>;

constexpr const char* kRawHeader =
    "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
    "conymxA_d,Peak";

// Gale5's comma layout: the header and one row per year.
std::string RawTable(const std::vector<Row>& rows) {
  std::string text = std::string(kRawHeader) + "\n";
  for (const Row& r : rows) {
    for (std::size_t c = 0; c < r.size(); ++c) text += fmt::format("{}{:.2f}", c ? "," : "", r[c]);
    text += "\n";
  }
  return text;
}

// A row whose every speed is `speed` (real and flat given apart) with
// direction `dir`.
Row YearRow(double flat, double real, double dir, double other = 30.0) {
  return {other, dir, other, dir, other, dir, flat, dir, other, dir, real, dir, other};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// L = 10000, R = 50: F_R = 0.98, Y_R = 3.90193866, k = 9799 (F 9800/10001),
// the next row 9800 (F 9801/10001); the values are those of the worked
// example of the table's definition.
TEST(YmaxSummary, TenThousandYearsFiftyYearPeriod) {
  tt::TempDir dir;
  std::vector<Row> rows;
  for (int i = 10000; i >= 1; --i) rows.push_back(YearRow(i * 0.01, i * 0.02, 90.0));
  tt::write_file(dir / "A_result_ymxV.txt", RawTable(rows));

  YmaxResult result;
  ASSERT_TRUE(ReadYmaxResult(result, dir / "A_result_ymxV.txt", 10000, 50, 0.0));
  EXPECT_DOUBLE_EQ(result.RecurrenceF, 0.98);
  EXPECT_NEAR(result.RecurrenceY, 3.90193866, 5e-9);
  EXPECT_EQ(result.YearIndex, 9799);
  EXPECT_DOUBLE_EQ(result.F[9799], 9800.0 / 10001.0);
  EXPECT_DOUBLE_EQ(result.u_real, 196.0);  // row 9799 holds the 9800th smallest: 9800 * 0.02
  EXPECT_DOUBLE_EQ(result.EtV0, 2.0);

  ASSERT_TRUE(WriteYmaxTable(dir / "A_result_ymxV_S.txt", 10000, result));
  const std::vector<std::string> table = Lines(tt::read_file(dir / "A_result_ymxV_S.txt"));
  ASSERT_EQ(table.size(), 10001u);
  EXPECT_EQ(table[0],
            "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, "
            "ymxAvedir,   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,      "
            "     F,           Y");
  EXPECT_EQ(table[9800],
            "     30.00,     90.00,     30.00,     90.00,     30.00,     90.00,     98.00,     "
            "90.00,     30.00,     90.00,    196.00,     90.00,     30.00,      9800,  0.97990201,"
            "  3.89700128");  // Y: -ln(-ln(9800/10001)), computed independently in Python

  YmaxSummary summary;
  ASSERT_TRUE(WriteYmaxParameters(dir / "A_result_ymxV_S.log", result, 10000, 50, summary, 0.0));
  const std::vector<std::string> log = Lines(tt::read_file(dir / "A_result_ymxV_S.log"));
  const std::vector<std::string> expected = {
      "&ymxV_Parameters",
      "Simulation_length = 10000,",
      "Recurrence_period = 50,",
      "Moving_Avarage_Range = 0.0,",
      "N_real = 10000,",
      "Sigma_N_real = 57.7350266,",  // 0.02 * sqrt((10000^2 - 1) / 12), Python statistics.pstdev
      "N_flat = 10000,",
      "Sigma_N_flat = 28.8675133,",  // 0.01 * sqrt((10000^2 - 1) / 12)
      "F = 0.980000",
      "EtV = 2.0,\t! max( EtV0, 1.0 )",
      "EtV0 = 2.0,",
      "Theta_d = 90.0,\t! (used \"Moving_Avarage_Range\")",
      "",
      "Data_index_0 = 9799,",
      "F_0 = 0.979902",
      "u_real_0 = 196.0,",
      "u_flat_0 = 98.0,",
      "theta_real_0 = 90.0,",
      "theta_flat_0 = 90.0,",
      "",
      "Data_index_1 = 9800,",
      "F_1 = 0.980002",
      "u_real_1 = 196.02,",
      "u_flat_1 = 98.01,",
      "theta_real_1 = 90.0,",
      "theta_flat_1 = 90.0,",
      "/"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(summary.Data_index_0.front().index, 9799);
  EXPECT_EQ(summary.Data_index_1.front().index, 9800);
  EXPECT_DOUBLE_EQ(summary.Quantile.front().F, 0.98);
}

// A table is read whole or refused: the coded error names the file and the
// line at fault.
TEST(YmaxSummary, ReadYmaxResultRefusesDamagedTables) {
  const std::string good = "1,2,3,4,5,6,7,8,9,10,11,12,13\n";
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  const std::string h = std::string(kRawHeader) + "\n";
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"empty", "\n", tg::kErrorRead, 1},
      {"fewer rows than L (cut)", h + good + good, tg::kErrorRead, 4},
      {"more rows than L", h + good + good + good + good, tg::kErrorRead, 5},
      {"short row", h + good + "1,2,3,4,5,6,7,8,9,10,11,12\n" + good, tg::kErrorRead, 3},
      {"not a number", h + good + good + "1,2,3,4,5,6,7,8,9,10,abc,12,13\n", tg::kErrorRead, 4},
      {"number with trailing text", h + "1,2,3,4,5,6,7,8,9,10,11,12,13x\n" + good + good,
       tg::kErrorRead, 2},
      {"NaN", h + good + "1,2,3,4,5,6,nan,8,9,10,11,12,13\n" + good, tg::kErrorRead, 3},
      {"infinite", h + good + good + "1,2,3,4,5,6,7,8,9,10,11,12,inf\n", tg::kErrorRead, 4},
      {"cut in the last row", h + good + good + "1,2,3,4,5,6,7,8,9,10,11,12,1", tg::kErrorRead, 4},
      {"short fixed-width row", "header\n     -7.50     +3.00\n", tg::kErrorRead, 2},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    if (!t.text.empty()) tt::write_file(dir / "t.txt", t.text);
    YmaxResult result;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadYmaxResult(result, dir / "t.txt", 3, 2, 0.0, &error));
    EXPECT_TRUE(tt::refused(error, "t.txt", t.code, t.line));
  }
}

// The sorted table is read as it stands: no second sort (each direction
// stays on its row), its F and Y kept. Its speeds must ascend: one sorted
// the wrong way is refused at the row that falls.
TEST(YmaxSummary, SortedTableIsNotSortedAgain) {
  tt::TempDir dir;
  const std::string header =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
      "conymxA_d,Peak,N,F,Y\n";
  std::string text = header;
  text += "1,0,1,0,1,0,3,30,1,0,7,0,1,1,0.25,0.1\n";
  text += "1,0,1,0,1,0,4,10,1,0,8,0,1,2,0.5,0.2\n";
  text += "1,0,1,0,1,0,5,20,1,0,9,0,1,3,0.75,0.3\n";
  tt::write_file(dir / "s.txt", text);
  YmaxResult result;
  ASSERT_TRUE(ReadYmaxResult(result, dir / "s.txt", 3, 2, 0.0));
  EXPECT_EQ(result.ymxAve[0].value, 3.0);
  EXPECT_EQ(result.ymxAve[0].direction, 30.0);
  EXPECT_EQ(result.ymxAve[1].direction, 10.0);
  EXPECT_EQ(result.F[2], 0.75);
  EXPECT_EQ(result.Y[1], 0.2);
  EXPECT_EQ(result.YearIndex, 1);  // F_R = 0.5: row 2 (0.75) is the first above it

  tt::write_file(dir / "s.txt", header + "1,0,1,0,1,0,5,0,1,0,9,0,1,1,0.25,0.1\n" +
                                    "1,0,1,0,1,0,4,0,1,0,8,0,1,2,0.5,0.2\n" +
                                    "1,0,1,0,1,0,3,0,1,0,7,0,1,3,0.75,0.3\n");
  std::optional<tg::Error> error;
  YmaxResult reversed;
  EXPECT_FALSE(ReadYmaxResult(reversed, dir / "s.txt", 3, 2, 0.0, &error));
  EXPECT_TRUE(tt::refused(error, "s.txt", tg::kErrorRead, 3));
}

// The design direction over the +-W/2 window around row k (L = 10, R = 5:
// F_R = 0.8, k = 7 since 9/11 is the first F above it; conymxAve at row r is
// r + 1, so row k holds 8 with direction 200).
TEST(YmaxSummary, DesignDirectionWindow) {
  struct Case {
    const char* name;
    double W, below, above, theta;
  };
  const Case cases[] = {
      {"no window", 0.0, 80, 100, 200},
      {"negative window", -1.0, 80, 100, 200},
      {"two rows, mean 90", 2.5, 80, 100, 90},      // atan2(2 sin 80, 0)
      {"across north, mean 10", 2.5, 350, 30, 10},  // symmetric about 10
      {"negative angle wraps", 2.5, 330, 350, 340},
      // An empty window has no mean: row k's own direction, not 0.
      {"empty window keeps row k's direction", 1.0, 80, 100, 200},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    std::vector<Row> rows;
    for (int r = 0; r < 10; ++r) {
      const double d = r == 6 ? t.below : r == 7 ? 200.0 : r == 8 ? t.above : 0.0;
      rows.push_back(YearRow(r + 1, r + 1, d));
    }
    tt::write_file(dir / "w.txt", RawTable(rows));
    YmaxResult result;
    ASSERT_TRUE(ReadYmaxResult(result, dir / "w.txt", 10, 5, t.W));
    EXPECT_EQ(result.YearIndex, 7);
    EXPECT_NEAR(result.Theta_d, t.theta, 1e-9);
  }
}

TEST(YmaxSummary, ZeroFlatSpeedLeavesEtV0AtZero) {
  tt::TempDir dir;
  tt::write_file(dir / "z.txt", RawTable({YearRow(0, 5, 0), YearRow(0, 6, 0)}));
  YmaxResult result;
  ASSERT_TRUE(ReadYmaxResult(result, dir / "z.txt", 2, 2, 0.0));
  EXPECT_EQ(result.EtV0, 0.0);
  EXPECT_EQ(result.EtV, 1.0);
}

// Equal speeds keep the order they were read in, so a run repeats.
TEST(YmaxSummary, TiesKeepTheirOrder) {
  tt::TempDir dir;
  tt::write_file(dir / "t.txt",
                 RawTable({YearRow(1, 5, 30), YearRow(1, 5, 10), YearRow(1, 5, 20)}));
  YmaxResult result;
  ASSERT_TRUE(ReadYmaxResult(result, dir / "t.txt", 3, 2, 0.0));
  EXPECT_EQ(result.conymxAve[0].direction, 30.0);
  EXPECT_EQ(result.conymxAve[1].direction, 10.0);
  EXPECT_EQ(result.conymxAve[2].direction, 20.0);
}

// Each column sorted as std::stable_sort sorts it (ties in file order,
// -0.00 equal to 0.00), whether its values are whole hundredths (the fixed
// "%10.2f" layout Gale5 writes, sorted on those) or not ("%10.3f").
TEST(YmaxSummary, ColumnsSortAsStableSortWhateverTheirDecimals) {
  for (const int decimals : {2, 3}) {
    SCOPED_TRACE(decimals);
    std::mt19937 rng(20261218 + decimals);
    // Few distinct values, so that ties are many.
    const auto value = [&](bool speed) {
      const int k = int(rng() % 40);
      if (speed && k == 0) return -0.0;
      return speed ? k * 0.25 + (decimals == 3 ? 0.001 * (k % 3) : 0.0) : (k * 9) % 360 + 0.5;
    };
    constexpr int kYears = 500;
    std::vector<Row> rows(kYears);
    std::string text = std::string(kRawHeader) + "\n";
    for (Row& r : rows) {
      for (std::size_t c = 0; c < r.size(); ++c) {
        // The value the file holds, as its text reads.
        const std::string field = fmt::format("{:10.{}f}", value(c % 2 == 0), decimals);
        r[c] = std::strtod(field.c_str(), nullptr);
        text += (c ? "," : "") + field;
      }
      text += "\n";
    }
    tt::TempDir dir;
    tt::write_file(dir / "t.txt", text);
    YmaxResult result;
    ASSERT_TRUE(ReadYmaxResult(result, dir / "t.txt", kYears, 2, 0.0));
    const std::vector<SpeedDirection>* lists[] = {&result.ymxg,    &result.ymxgAve,
                                                  &result.ymx,     &result.ymxAve,
                                                  &result.con_ymx, &result.conymxAve};
    for (std::size_t p = 0; p < 6; ++p) {
      std::vector<SpeedDirection> want;
      for (const Row& r : rows) want.push_back({r[2 * p], r[2 * p + 1]});
      std::stable_sort(
          want.begin(), want.end(),
          [](const SpeedDirection& a, const SpeedDirection& b) { return a.value < b.value; });
      ASSERT_EQ(lists[p]->size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(std::signbit((*lists[p])[i].value), std::signbit(want[i].value)) << p << " " << i;
        ASSERT_EQ((*lists[p])[i].value, want[i].value) << p << " " << i;
        ASSERT_EQ((*lists[p])[i].direction, want[i].direction) << p << " " << i;
      }
    }
  }
}

// A simulation length above the limit is refused before any list is sized.
TEST(YmaxSummary, HugeSimulationLengthIsRefused) {
  tt::TempDir dir;
  tt::write_file(dir / "h.txt", RawTable({YearRow(1, 2, 0)}));
  YmaxResult result;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadYmaxResult(result, dir / "h.txt", kMaxSimulationLength + 1, 50, 0.0, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorAllocation);
  EXPECT_TRUE(result.F.empty());
  EXPECT_FALSE(ReadYmaxResult(result, dir / "h.txt", 0, 50, 0.0));
}

// R <= 1 has no finite quantile: both functions refuse it, no file is
// written and the summary keeps its defaults.
TEST(YmaxSummary, RecurrencePeriodOfOneYearOrLessIsRefused) {
  tt::TempDir dir;
  tt::write_file(dir / "r.txt", RawTable({YearRow(1, 2, 0), YearRow(2, 3, 0)}));
  for (int R : {1, 0, -5}) {
    SCOPED_TRACE(R);
    YmaxResult result;
    EXPECT_FALSE(ReadYmaxResult(result, dir / "r.txt", 2, R, 0.0));
    YmaxResult good;
    ASSERT_TRUE(ReadYmaxResult(good, dir / "r.txt", 2, 2, 0.0));
    YmaxSummary summary;
    EXPECT_FALSE(WriteYmaxParameters(dir / "r.log", good, 2, R, summary, 0.0));
    EXPECT_FALSE(tt::exists(dir / "r.log"));
    EXPECT_EQ(summary.Simulation_length, 10000);
    EXPECT_EQ(summary.N_real, 0);
  }
}

CaseData TwoSiteCase(const std::string& second) {
  CaseData c;
  c.CaseName = "case1";
  c.L = 4;
  c.Recurrence_period = 2;
  c.MovingAvarageRange = 0.0;
  c.Sites.resize(2);
  c.Sites[0].SiteName = "SiteA";
  c.Sites[1].SiteName = second;
  return c;
}

// Every site in order, each table read whole before anything is written: a
// missing table or a name that cannot name a file stops the summary with an
// error naming it, and no site gets its files.
TEST(YmaxSummary, SummarizeSitesOfACase) {
  tt::TempDir dir;
  const std::string table =
      RawTable({YearRow(0, 0, 0, 0), YearRow(1, 2, 5), YearRow(2, 4, 5), YearRow(3, 6, 5)});
  tt::write_file(dir / "EtV/case1/SiteA_result_ymxV.txt", table);
  tt::write_file(dir / "EtV/case1/.._result_ymxV.txt", table);
  tt::write_file(dir / "EtV/case1/a/b_result_ymxV.txt", table);
  struct Case {
    std::string second;
    const char* text;
  };
  for (const Case& k : {Case{"SiteB", "SiteB_result_ymxV.txt"},
                        Case{"..", "the design site '..' cannot name a file"},
                        Case{"a/b", "the design site 'a/b' cannot name a file"}}) {
    SCOPED_TRACE(k.second);
    std::vector<YmaxSummary> summaries(5);
    std::vector<YmaxResult> results;
    std::optional<tg::Error> error;
    EXPECT_FALSE(
        SummarizeYmaxResults(dir / "EtV", summaries, results, TwoSiteCase(k.second), &error));
    ASSERT_TRUE(error);
    EXPECT_NE(std::string(error->what()).find(k.text), std::string::npos) << error->what();
    EXPECT_FALSE(tt::exists(dir / "EtV/case1/SiteA_result_ymxV_S.txt"));
  }

  tt::write_file(dir / "EtV/case1/SiteB_result_ymxV.txt", table);
  std::vector<YmaxSummary> summaries(5);
  std::vector<YmaxResult> results;
  ASSERT_TRUE(SummarizeYmaxResults(dir / "EtV", summaries, results, TwoSiteCase("SiteB")));
  ASSERT_EQ(summaries.size(), 2u);
  ASSERT_EQ(results.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(summaries[i].SiteName, i == 0 ? "SiteA" : "SiteB");
    EXPECT_EQ(summaries[i].Simulation_length, 4);
    EXPECT_EQ(summaries[i].N_real, 3);
  }
  for (const char* name : {"SiteA_result_ymxV_S.txt", "SiteA_result_ymxV_S.log",
                           "SiteB_result_ymxV_S.txt", "SiteB_result_ymxV_S.log"})
    EXPECT_TRUE(tt::exists(dir / "EtV/case1/" + std::string(name))) << name;
  EXPECT_FALSE(tt::exists(dir / "EtV/case1/.._result_ymxV_S.txt"));
}

// The strict reading of the summary, one fault per row of a four-year
// table: the error names the file and the line; the lenient reader of the
// views still reads what it can.
TEST(YmaxSummary, SummaryRefusesTablesThatAreNotWhole) {
  tt::TempDir dir;
  const std::string good =
      RawTable({YearRow(1, 2, 5), YearRow(2, 4, 5), YearRow(3, 6, 5), YearRow(4, 8, 5)});
  const std::string header = std::string(kRawHeader) + "\n";
  const std::vector<std::string> rows = Lines(good.substr(header.size()));
  struct Case {
    const char* what;
    std::string table;
    const char* text;
  };
  const Case cases[] = {
      {"three rows", header + rows[0] + "\n" + rows[1] + "\n" + rows[2] + "\n",
       "3 rows of annual maxima for 4 simulated years, line 5"},
      {"blank lines do not count", header + "\n" + rows[0] + "\n\n" + rows[1] + "\n",
       "2 rows of annual maxima for 4 simulated years, line 6"},
      {"five rows", good + rows[0] + "\n", "more rows than the 4 simulated years, line 6"},
      {"twelve fields", header + rows[0].substr(0, rows[0].rfind(',')) + "\n" + rows[1] + "\n",
       "a row of 12 fields (13 needed), line 2"},
      {"text after a number", header + rows[0] + "x\n", "field 13 is not a finite number, line 2"},
      {"infinity", header + "inf" + rows[0].substr(rows[0].find(',')) + "\n",
       "field 1 is not a finite number, line 2"},
      {"no header", "", "no header, line 1"},
  };
  CaseData c = TwoSiteCase("SiteB");
  c.Sites.resize(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    tt::write_file(dir / "EtV/case1/SiteA_result_ymxV.txt", k.table);
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    std::optional<tg::Error> error;
    EXPECT_FALSE(SummarizeYmaxResults(dir / "EtV", summaries, results, c, &error));
    ASSERT_TRUE(error);
    const std::string what = error->what();
    EXPECT_NE(what.find("SiteA_result_ymxV.txt: " + std::string(k.text)), std::string::npos)
        << what;
  }
  // Settings that give no table or no quantile are refused before any file is read.
  for (const auto& [L, R] : {std::pair{0, 2}, std::pair{kMaxSimulationLength + 1, 2},
                             std::pair{4, 1}, std::pair{4, -3}}) {
    c.L = L;
    c.Recurrence_period = R;
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    EXPECT_FALSE(SummarizeYmaxResults(dir / "EtV", summaries, results, c)) << L << " " << R;
  }
}

// Many sites, summarized side by side: each summary and result belongs to
// its own site (site i has i + 1 years of speed i + 1).
TEST(YmaxSummary, ManySitesKeepTheirOwnSummaries) {
  tt::TempDir dir;
  CaseData c;
  c.CaseName = "many";
  c.L = 30;
  c.Recurrence_period = 2;
  c.Sites.resize(30);
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    c.Sites[i].SiteName = fmt::format("S{}", i);
    // Years without a maximum are rows of zeros, as Gale5 writes them.
    std::vector<Row> rows(c.Sites.size() - i - 1, YearRow(0, 0, 0, 0));
    rows.insert(rows.end(), i + 1, YearRow(i + 1.0, i + 1.0, 10.0));
    tt::write_file(dir / fmt::format("EtV/many/S{}_result_ymxV.txt", i), RawTable(rows));
  }
  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  ASSERT_TRUE(SummarizeYmaxResults(dir / "EtV", summaries, results, c));
  ASSERT_EQ(summaries.size(), c.Sites.size());
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(summaries[i].SiteName, c.Sites[i].SiteName);
    EXPECT_EQ(summaries[i].N_real, static_cast<int>(i + 1));
    EXPECT_EQ(results[i].conymxAve.back().value, i + 1.0);
    // R = 2 of 30 rows: k = 14, so row 15, which holds a speed from the 15th
    // site on (the i + 1 speeds sort to the bottom rows).
    EXPECT_EQ(summaries[i].Data_index_1.front().index, 15);
    EXPECT_EQ(summaries[i].Data_index_1.front().u_real, i + 1 >= 15 ? i + 1.0 : 0.0);
  }
}

// The table's layout as {fmt} gives it ("%10.2f" values, "%10d" rank,
// "%12.8f" F and Y), written here independently of the writer, including
// values too wide for their field, which widen it.
std::string FormattedTable(const YmaxResult& r, std::size_t L) {
  std::string out =
      "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,"
      "   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,           F,           "
      "Y\n";
  const std::vector<SpeedDirection>* pairs[] = {&r.ymxg,   &r.ymxgAve, &r.ymx,
                                                &r.ymxAve, &r.con_ymx, &r.conymxAve};
  for (std::size_t i = 0; i < L; ++i) {
    for (const auto* list : pairs)
      out += fmt::format("{:10.2f},{:10.2f},", (*list)[i].value, (*list)[i].direction);
    out += fmt::format("{:10.2f},{:10d},{:12.8f},{:12.8f}\n", r.Peak[i], i + 1, r.F[i], r.Y[i]);
  }
  return out;
}

// Every value the fixed fields can meet: rounding ties, negative zero, values
// that just fit and that overflow, huge and non-finite ones.
TEST(YmaxSummary, TableBytesAsFormatted) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {
      0.0,         -0.0,        0.005,        0.125,      -0.001,     -0.125,     12.345,
      1234567.891, 9999999.994, 9999999.995,  -999999.99, -1000000.0, 12345678.9, 1e300,
      inf,         -inf,        std::nan(""), 80.0,       359.995,    0.015};
  const std::vector<double> reals = {0.5,  1.0 / 3.0, 1e-9,        -2.5, 123.456789125,
                                     -0.0, 0.99,      0.000000005, 1e20, -inf};
  const std::size_t L = values.size();
  YmaxResult r;
  std::vector<SpeedDirection>* pairs[] = {&r.ymxg,   &r.ymxgAve, &r.ymx,
                                          &r.ymxAve, &r.con_ymx, &r.conymxAve};
  for (std::size_t p = 0; p < 6; ++p)
    for (std::size_t i = 0; i < L; ++i)
      pairs[p]->push_back({values[(i + p) % L], values[(i + 2 * p + 1) % L]});
  for (std::size_t i = 0; i < L; ++i) {
    r.Peak.push_back(values[(i + 7) % L]);
    r.F.push_back(reals[i % reals.size()]);
    r.Y.push_back(reals[(i + 3) % reals.size()]);
  }
  tt::TempDir dir;
  ASSERT_TRUE(WriteYmaxTable(dir / "t.txt", static_cast<int32_t>(L), r));
  EXPECT_EQ(tt::read_file(dir / "t.txt"), FormattedTable(r, L));
}

// Rows as the reader takes them apart: blanks around pieces, signs, a
// full-width space, CR LF, blank lines and pieces beyond the thirteenth; the
// fixed-width layout in fields of ten.
TEST(YmaxSummary, ReaderFieldRules) {
  tt::TempDir dir;
  const std::string header = std::string(kRawHeader) + "\r\n";
  const std::string text =
      header +
      "1,2,3,4,5,6,7,8,9,10,11,12,13\r\n"               // row 0
      " +1.5 , 2, 3,\t4,5,6,7,8,9,10,11,12,13,x,y\r\n"  // row 1: pieces 14 on not read
      "\r\n"                                            // blank: skipped
      "\xE3\x80\x80"
      "9,8,7,6,5,4,3,2,1,0,0.75,1e2,-0\r\n"         // row 2: full-width space
      "0.5,1,1,1,1,1,1,1,1,1,1,1,1,1,0.25,-3.5\n";  // row 3
  tt::write_file(dir / "r.txt", text);
  YmaxResult r;
  std::optional<tg::Error> error;
  ASSERT_TRUE(ReadYmaxResult(r, dir / "r.txt", 4, 2, 0.0, &error)) << error->what();
  // ymxg (column 1) and its direction by row: 1/2, 1.5/2, 9/8, 0.5/1; sorted
  // by speed.
  const std::vector<std::pair<double, double>> ymxg = {{0.5, 1}, {1, 2}, {1.5, 2}, {9, 8}};
  ASSERT_EQ(r.ymxg.size(), 4u);
  for (std::size_t i = 0; i < ymxg.size(); ++i) {
    EXPECT_EQ(r.ymxg[i].value, ymxg[i].first) << i;
    EXPECT_EQ(r.ymxg[i].direction, ymxg[i].second) << i;
  }
  EXPECT_EQ(r.conymxAve[0].value, 0.75);
  EXPECT_EQ(r.conymxAve[0].direction, 100.0);
  // A raw table gets its own F and Y whatever pieces 15 and 16 hold.
  EXPECT_DOUBLE_EQ(r.F[0], 1.0 / 5.0);

  // Fixed-width rows: ten characters a field.
  std::string fixed = "header without commas\n";
  for (int c = 0; c < 13; ++c) fixed += fmt::format("{:10.2f}", c + 0.25);
  fixed += "\n     +7.50     +3.00";
  for (int c = 2; c < 13; ++c) fixed += fmt::format("{:10.2f}", 0.0);
  fixed += "\n";
  tt::write_file(dir / "f.txt", fixed);
  YmaxResult f;
  ASSERT_TRUE(ReadYmaxResult(f, dir / "f.txt", 2, 2, 0.0));
  EXPECT_EQ(f.ymxg[1].value, 7.5);
  EXPECT_EQ(f.ymxg[1].direction, 3.0);
  EXPECT_EQ(f.ymxg[0].value, 0.25);
  EXPECT_EQ(f.conymxAve[0].value, 0.0);
  EXPECT_EQ(f.conymxAve[1].value, 10.25);
  EXPECT_EQ(f.Peak[1], 12.25);
}

// GaleGround's rows: the year in four characters, five blanks, then F12.5
// fields; two-digit years 61 -> 1961 and 7 -> 2007.
TEST(YmaxSummary, ReadAnnualMaximaOfGaleGround) {
  tt::TempDir dir;
  tt::write_file(dir / "anmax_101.txt",
                 " title\n year   ug   ugdir\n"
                 "  61         30.50000   120.00000     0.00000     0.00000     0.00000\n"
                 "   7         12.25000    90.00000     0.00000     0.00000     0.00000\n"
                 "  99         20.00000    10.00000     0.00000     0.00000     0.00000\n");
  std::vector<AnnualMaxPoint> points(7);
  ASSERT_TRUE(ReadAnnualMaxima(dir / "anmax_101.txt", points));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].YYYYMM, 200701);
  EXPECT_EQ(points[0].Grad, 12.25);
  EXPECT_EQ(points[1].YYYYMM, 199901);
  EXPECT_EQ(points[2].YYYYMM, 196101);
  EXPECT_EQ(points[2].Grad, 30.5);
  EXPECT_DOUBLE_EQ(points[0].F, 0.25);  // i / (n + 1)
  EXPECT_DOUBLE_EQ(points[2].F, 0.75);
  EXPECT_NEAR(points[2].Y, 1.24589932, 1e-8);  // -ln(-ln 0.75)
}

TEST(YmaxSummary, ReadAnnualMaximaRefusesDamagedFiles) {
  const std::string h = " title\n year   ug   ugdir\n";
  const std::string good =
      "  61         30.50000   120.00000    20.00000    90.00000     1.00000\n";
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"one header line (cut)", " title\n", tg::kErrorRead, 1},
      {"row cut short", h + good + "  62        30.50000   120.00\n", tg::kErrorRead, 4},
      {"not a number",
       h + "  61         30.5x000   120.00000    20.00000    90.00000     1.00000\n",
       tg::kErrorRead, 3},
      {"NaN", h + good + "  62              nan   120.00000    20.00000    90.00000     1.00000\n",
       tg::kErrorRead, 4},
      {"year not a number",
       h + "  ab         30.50000   120.00000    20.00000    90.00000     1.00000\n",
       tg::kErrorRead, 3},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    if (!t.text.empty()) tt::write_file(dir / "anmax_101.txt", t.text);
    std::vector<AnnualMaxPoint> points(2);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadAnnualMaxima(dir / "anmax_101.txt", points, &error));
    EXPECT_TRUE(tt::refused(error, "anmax_101.txt", t.code, t.line));
    EXPECT_EQ(points.size(), 2u);  // untouched
  }
}

}  // namespace
}  // namespace tg::gui
