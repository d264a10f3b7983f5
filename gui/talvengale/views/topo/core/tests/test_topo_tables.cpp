// The multiplier table's layout and texts, the composition records and the
// class list's texts, on hand-made cases.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/talvengale/views/topo/core/tests/topo_case_fixture.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::views {
namespace {

namespace tt = tg::testing;
using tg::gui::Rect;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Cell 8 × 16: Ty = 4, P = 4, H = 24. A page 280 high leaves a table 270
// high: 270 / 24 = 11 rows, one of them the heading, so R = 10.
TEST(TableLayout, TwentyFiveSitesOnTenRowsMakeThreePages) {
  const TablePageLayout L = ComputeTableLayout(Rect{0, 0, 900, 280}, 8, 16, 25);
  EXPECT_EQ(L.table.left, 5);
  EXPECT_EQ(L.table.top, 5);
  EXPECT_EQ(L.table.right, 895);
  EXPECT_EQ(L.table.bottom, 275);
  EXPECT_EQ(L.Ty, 4);
  EXPECT_EQ(L.P, 4);
  EXPECT_EQ(L.H, 24);
  EXPECT_EQ(L.R, 10);
  EXPECT_EQ(L.pages, 3);
  // Page 3 holds sites 21 to 25; a page beyond the data holds none.
  const PageRows third = RowsOfPage(L, 3, 25);
  EXPECT_EQ(third.first, 20);
  EXPECT_EQ(third.count, 5);
  EXPECT_EQ(RowsOfPage(L, 2, 25).first, 10);
  EXPECT_EQ(RowsOfPage(L, 4, 25).count, 0);
  EXPECT_EQ(RowsOfPage(L, 0, 25).count, 0);
}

TEST(TableLayout, PageCountsAndTheLowerBoundOfOneRow) {
  struct Case {
    Rect rc;
    int W, Hc, rows;
    int R, pages;
  };
  const Case cases[] = {
      {{0, 0, 900, 280}, 8, 16, 20, 10, 2},  // exactly two pages
      {{0, 0, 900, 280}, 8, 16, 0, 10, 1},   // no sites: one page
      {{0, 0, 900, 40}, 8, 16, 3, 1, 3},     // 30 / 24 - 1 = 0 raised to 1
      {{0, 0, 900, 4}, 8, 16, 2, 1, 2},      // a negative table height
      {{0, 0, 0, 0}, 0, 0, 5, 1, 5},         // no font measured
      // Integer division truncates toward zero: Hc 15 gives Ty 3, H 21.
      {{10, 20, 500, 262}, 7, 15, 23, 10, 3},
  };
  for (const Case& c : cases) {
    const TablePageLayout L = ComputeTableLayout(c.rc, c.W, c.Hc, c.rows);
    EXPECT_EQ(L.R, c.R) << c.rc.bottom << " " << c.rows;
    EXPECT_EQ(L.pages, c.pages) << c.rc.bottom << " " << c.rows;
  }
  const TablePageLayout none;  // a view without a document
  EXPECT_EQ(none.R, 1);
  EXPECT_EQ(none.pages, 1);
  EXPECT_EQ(none.fontSize, 10);
  EXPECT_EQ(none.fontFace, "ＭＳ ゴシック");
}

TEST(TableLayout, ColumnWidths) {
  const TablePageLayout L = ComputeTableLayout(Rect{0, 0, 900, 280}, 9, 16, 1);
  // P = 4: 2P + 4W = 44, 2P + 30W = 278, 2P + 9W = 89.
  const auto widths = MultiplierColumnWidths(L);
  const std::array<int, 7> expected = {44, 278, 89, 89, 89, 89, 89};
  EXPECT_EQ(widths, expected);
}

TEST(MultiplierTexts, LongNamesAreCutInTheTableOnlyAndTheCsvHasSevenFields) {
  const std::string ascii40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  const std::string kanji = "東京都千代田区霞が関一丁目二番地三号館";  // 19 characters, 38 columns
  // "A" + 38 columns of kanji: the kanji at columns 30-31 would straddle the cut.
  const std::string mixed = "A" + std::string("東京都千代田区霞が関一丁目二番地三号館");
  std::vector<tg::gui::PredWsEntry> sites(3);
  sites[0].CaseName = ascii40;
  sites[0].EtV = 1.2345;
  sites[0].EtV_d = 0.9995;
  sites[0].EtS = 2.0;
  sites[0].EtI = 1.0;
  sites[0].Theta = 247.5;
  sites[1].CaseName = kanji;
  sites[2].CaseName = mixed;

  const auto row0 = MultiplierRowTexts(sites[0], 0);
  EXPECT_EQ(row0[0], "1");
  EXPECT_EQ(row0[1], ascii40.substr(0, 30));
  // "%.3f" rounds half away from the binary value: 1.2345 is stored below it.
  EXPECT_EQ(row0[2], "1.234");
  EXPECT_EQ(row0[3], "1.000");
  EXPECT_EQ(row0[6], "247.500");
  EXPECT_EQ(MultiplierRowTexts(sites[1], 1)[1], "東京都千代田区霞が関一丁目二番");  // 15 kanji
  const std::string cutMixed = MultiplierRowTexts(sites[2], 2)[1];
  EXPECT_EQ(cutMixed, "A東京都千代田区霞が関一丁目二");  // 29 columns, no half character
  EXPECT_EQ(tg::display_width(cutMixed), 29);
  EXPECT_EQ(MultiplierRowTexts(sites[2], 24)[0], "25");

  const auto lines = Lines(WriteMultiplierCsv(sites));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "No., Site, EtV, EtV(θd), EtS(θd), EtI(θd), θd");
  EXPECT_EQ(lines[1], "1, " + ascii40 + ", 1.234, 1.000, 2.000, 1.000, 247.500");
  EXPECT_EQ(lines[2], "2, " + kanji + ", 0.000, 0.000, 0.000, 0.000, 0.000");
  for (const std::string& line : lines) {
    std::size_t fields = 1;
    for (std::size_t p = 0; (p = line.find(", ", p)) != std::string::npos; p += 2) ++fields;
    EXPECT_EQ(fields, 7u) << line;
  }
  EXPECT_EQ(WriteMultiplierCsv({}), "No., Site, EtV, EtV(θd), EtS(θd), EtI(θd), θd\n");
  EXPECT_EQ(WithCrLf("a\nb\n"), "a\r\nb\r\n");
}

// A site name with a comma used to add a field to its line.
TEST(MultiplierTexts, NameWithCommaStaysOneCsvField) {
  std::vector<tg::gui::PredWsEntry> sites(2);
  sites[0].CaseName = "Pier 3, east";
  sites[1].CaseName = "Say \"A\"";
  const auto lines = Lines(WriteMultiplierCsv(sites));
  EXPECT_EQ(lines[1], "1, \"Pier 3, east\", 0.000, 0.000, 0.000, 0.000, 0.000");
  EXPECT_EQ(lines[2], "2, \"Say \"\"A\"\"\", 0.000, 0.000, 0.000, 0.000, 0.000");
}

TEST(MultiplierTable, LoadsTheNamedCaseOrRefusesAnUnknownOne) {
  tt::TempDir dir;
  const std::string root = dir.path() + "/";
  const tg::gui::ProjectData project = test::WriteTopoProject(root, {"S1", "S2", "S3"});
  MultiplierTable table;
  EXPECT_FALSE(LoadMultiplierTable(project, "Other", table));
  ASSERT_TRUE(LoadMultiplierTable(project, "topo", table));  // ASCII case ignored
  EXPECT_EQ(table.Case.CaseName, "Topo");
  ASSERT_EQ(table.sites.size(), 3u);
  EXPECT_EQ(table.sites[2].CaseName, "S3");
  EXPECT_DOUBLE_EQ(table.sites[2].EtV, 1.002);
  EXPECT_DOUBLE_EQ(table.sites[2].Theta, 20.0);

  // Without the drawing data the table has no rows and the CSV is its header.
  const tg::gui::ProjectData bare = test::WriteTopoProject(root + "bare/", {"S1"}, false);
  ASSERT_TRUE(LoadMultiplierTable(bare, "Topo", table));
  EXPECT_TRUE(table.sites.empty());
  EXPECT_EQ(Lines(WriteMultiplierCsv(table.sites)).size(), 1u);
}

TEST(CompositionData, OneRecordPerSiteFromEitherResultFile) {
  tt::TempDir dir;
  const std::string root = dir.path() + "/";
  tg::gui::ProjectData project = test::WriteTopoProject(root, {"A", "B", "C"}, false);
  tg::gui::CaseData& c = project.TyphoonCases[0];
  c.L = 3;
  c.Recurrence_period = 2;
  const std::string results = test::TopoCaseFolder(root) + "Result_Part3/";
  // Gale5's comma layout: thirteen columns, three years.
  std::string raw =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
      "conymxA_d,Peak\n";
  for (int y = 1; y <= 3; ++y) {
    for (int col = 0; col < 13; ++col) raw += (col ? "," : "") + std::to_string(y) + ".00";
    raw += "\n";
  }
  tt::write_file(results + "B_result_ymxV.txt", raw);

  CompositionData data;
  EXPECT_FALSE(LoadCompositionData(project, "None", data));
  ASSERT_TRUE(LoadCompositionData(project, "Topo", data));
  ASSERT_EQ(data.results.size(), 3u);
  EXPECT_TRUE(data.results[0].conymxAve.empty());  // neither file: a default record
  EXPECT_EQ(data.results[1].conymxAve.size(), 3u);
  EXPECT_TRUE(data.results[2].conymxAve.empty());

  // Three rows for five simulated years: the table is cut, and refused.
  c.L = 5;
  std::optional<tg::Error> error;
  EXPECT_FALSE(LoadCompositionData(project, "Topo", data, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(std::string(error->what()).find("B_result_ymxV.txt"), std::string::npos);
  EXPECT_GT(error->line(), 0);
  EXPECT_TRUE(data.results[1].conymxAve.empty());  // nothing of it is shown
}

TEST(WindClassTexts, WholeValuesTotalsAndTheDefaultTotal) {
  struct Case {
    tg::gui::WsClassRow row;
    std::array<std::string, 3> texts;
  };
  const Case cases[] = {
      {{19, 20.0, 153, 1.53, 0.42}, {"20.0", "153", "1.53"}},
      {{0, 0.0, 0, 0.0, 0.0}, {"0.0", "0", "0.0"}},
      {{1, 2.5, 3, 33.3333333333, 0.0}, {"2.5", "3", "33.3333333"}},
      {{-1, -99999.99, 5050, 100.0, 0.0}, {"Total", "5050", "100.0"}},
      {tg::gui::WsClassCaseRecord().total, {"0.0", "0", "0.0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassRowTexts(c.row), c.texts) << c.row.value;
  EXPECT_EQ(ClassListText(nullptr), "Class, Num., Ratio\n");
  tg::gui::WsClassCaseRecord r;
  r.classes.push_back({0, 20.0, 2, 40.0, 0.0});
  r.total = {-1, -99999.99, 2, 40.0, 0.0};
  EXPECT_EQ(ClassListText(&r), "Class, Num., Ratio\n20.0, 2, 40.0\nTotal, 2, 40.0\n");
}

TEST(WindClassRecords, OnePerSiteInListOrderWithDefaultsForMissingFiles) {
  tt::TempDir dir;
  const std::string root = dir.path() + "/";
  const tg::gui::ProjectData project =
      test::WriteTopoProject(root, {"North", "South", "East", "../up"}, false);
  const std::string folder = test::TopoCaseFolder(root);
  tt::write_file(folder + "North_ws_class.dat", test::SimulatedClassFile(100));
  tt::write_file(folder + "South_ws_class.dat", test::ObservedClassFile());
  tt::write_file(root + "Project/EtV/up_ws_class.dat", test::SimulatedClassFile(3));

  const auto records = LoadWindClassRecords(project, project.TyphoonCases[0]);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].Description, "North");
  EXPECT_EQ(records[2].Description, "East");
  // 100 classes: 100 lines and the total; class k holds k + 1 records.
  ASSERT_EQ(records[0].classes.size(), 100u);
  EXPECT_EQ(ClassRowTexts(records[0].classes[20])[0], "20.0");
  EXPECT_EQ(ClassRowTexts(records[0].classes[20])[1], "21");
  EXPECT_EQ(ClassRowTexts(records[0].total)[0], "Total");
  EXPECT_EQ(ClassRowTexts(records[0].total)[1], "5050");  // 1 + 2 + ... + 100
  EXPECT_EQ(Lines(ClassListText(&records[0])).size(), 102u);
  // Observations: the fourth column is read but the list shows the third.
  EXPECT_EQ(records[1].dataKind, 1);
  EXPECT_EQ(records[1].classes[1].ratio2, 90.0);
  EXPECT_EQ(ClassListText(&records[1]),
            "Class, Num., Ratio\n0.0, 12, 40.0\n2.5, 18, 60.0\nTotal, 30, 100.0\n");
  // No file, and a label that would leave the case folder: defaults only.
  EXPECT_TRUE(records[2].classes.empty());
  EXPECT_EQ(ClassListText(&records[2]), "Class, Num., Ratio\n0.0, 0, 0.0\n");
  EXPECT_TRUE(records[3].classes.empty());
}

TEST(WindClassRecords, ARefusedFileShowsNoClassesAndNamesItself) {
  tt::TempDir dir;
  const std::string root = dir.path() + "/";
  const tg::gui::ProjectData project = test::WriteTopoProject(root, {"S", "T"}, false);
  tt::write_file(test::TopoCaseFolder(root) + "S_ws_class.dat", test::SimulatedClassFile(2, false));
  tt::write_file(test::TopoCaseFolder(root) + "T_ws_class.dat", test::SimulatedClassFile(2));
  std::optional<tg::Error> error;
  const auto records = LoadWindClassRecords(project, project.TyphoonCases[0], &error);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(ClassListText(&records[0]), "Class, Num., Ratio\n0.0, 0, 0.0\n");
  EXPECT_EQ(records[1].classes.size(), 2u);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_NE(std::string(error->what()).find("S_ws_class.dat"), std::string::npos);
}

}  // namespace
}  // namespace tg::views
