// Reading a case's Gumbel results, paging through its sites, and the texts
// the views export and copy.
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/talvengale/views/core/freq_ws_data.h"
#include "gui/talvengale/views/core/tests/gumbel_case_fixture.h"

namespace tg::views {
namespace {

namespace tt = tg::testing;
using test::GumbelCaseOptions;
using test::WriteGumbelCase;

FreqWsData Loaded(const tg::gui::ProjectData& project) {
  FreqWsData data;
  EXPECT_TRUE(LoadFreqWsCase(data, project, "Gumbel"));
  return data;
}

TEST(FreqWsData, SitePagesOfNineAndTheRemainder) {
  struct Case {
    int sites, page, pageCount, pageSites, firstSite;
  } cases[] = {
      {0, 1, 1, 0, 0},
      {9, 1, 1, 9, 0},
      {10, 1, 2, 9, 0},
      {10, 2, 2, 1, 9},
      {18, 2, 2, 9, 9},
      {19, 3, 3, 1, 18},
      {19, 2, 3, 9, 9},
      // A page below 1 loads page 1; with nine sites or fewer every page
      // number shows all sites from the first.
      {19, 0, 3, 9, 0},
      {19, -4, 3, 9, 0},
      {7, 3, 1, 7, 0},
  };
  for (const Case& c : cases) {
    FreqWsData data;
    data.Case.Sites.resize(static_cast<std::size_t>(c.sites));
    data.PageCount = SitePageCount(c.sites);
    LoadSitePage(data, c.page);
    SCOPED_TRACE(::testing::Message() << c.sites << " sites, page " << c.page);
    EXPECT_EQ(data.PageCount, c.pageCount);
    EXPECT_EQ(data.PageSites, c.pageSites);
    EXPECT_EQ(data.FirstSite, c.firstSite);
    EXPECT_EQ(data.PageResults.size(), static_cast<std::size_t>(c.pageSites));
    EXPECT_EQ(data.Page, c.page > 0 ? c.page : 1);
  }
}

TEST(FreqWsData, ReadsTheCaseFilesAndThePageOfSites) {
  tt::TempDir dir;
  const auto project = WriteGumbelCase(dir.path(), GumbelCaseOptions{.sites = 10});
  FreqWsData data = Loaded(project);
  EXPECT_EQ(data.CaseFolder, dir / "Project/EtV/Gumbel/");
  EXPECT_EQ(data.PageCount, 2);
  ASSERT_EQ(data.ReturnPeriods.size(), 10u);
  EXPECT_EQ(data.ReturnPeriods[4].Year, 50);
  ASSERT_EQ(data.Recurrence.settings.rows.size(), 10u);
  EXPECT_DOUBLE_EQ(data.Recurrence.settings.rows[3].components[0].U_hat, 43.0);
  EXPECT_DOUBLE_EQ(data.Recurrence.settings.rows[3].components[1].U_hat, 33.0);
  ASSERT_EQ(data.Recurrence.multipliers.size(), 10u);
  EXPECT_EQ(data.Recurrence.multipliers[3].CaseName, "S4");
  EXPECT_DOUBLE_EQ(data.Recurrence.multipliers[3].EtV, 4.1);

  LoadSitePage(data, 2);
  ASSERT_EQ(data.PageResults.size(), 1u);
  const auto& s10 = data.PageResults[0];
  EXPECT_EQ(s10.CaseName, "S10");
  ASSERT_EQ(s10.Y.size(), 10u);
  EXPECT_DOUBLE_EQ(s10.conymxAve[0].value, 29.0);  // 20 + 3*0 + 9
  EXPECT_DOUBLE_EQ(s10.ymxAve[9].value, 42.0);     // 15 + 2*9 + 9
}

TEST(FreqWsData, MultipliersTakeTheRecurrenceResultsFAndY) {
  tt::TempDir dir;
  const auto project = WriteGumbelCase(dir.path(), GumbelCaseOptions{.sites = 2, .predWsY = 1.5});
  const FreqWsData data = Loaded(project);
  for (const auto& m : data.Recurrence.multipliers) {
    EXPECT_DOUBLE_EQ(m.F, test::kRecurrenceF);
    EXPECT_DOUBLE_EQ(m.Y, data.Recurrence.settings.Y);
    EXPECT_NEAR(m.Y, test::kRecurrenceY, 1e-7);  // the result file holds seven decimals
    EXPECT_DOUBLE_EQ(m.EtS, 2.2);                // the rest from DrawData_PredWS.dat
  }
}

// GaleWsr_result.dat is read in GaleWsr's layout only: a file in another
// layout is refused with the line that does not fit, and no result shows.
TEST(FreqWsData, ResultFileInAnotherLayoutIsRefused) {
  tt::TempDir dir;
  auto project = WriteGumbelCase(dir.path(), GumbelCaseOptions{.sites = 2, .predWs = false});
  tt::write_file(dir / "Project/EtV/Gumbel/GaleWsr_result.dat",
                 "! Recurrence_period = 100\n"
                 "#F=0.99\n"
                 "a, 11, 0.1, 0.2, 0.3, 0.4, 0.5, 41.5, 12, 1.1, 1.2, 1.3, 1.4, 1.5, 35.5\n");
  FreqWsData data;
  std::optional<tg::Error> error;
  EXPECT_FALSE(LoadFreqWsCase(data, project, "Gumbel", &error));
  EXPECT_TRUE(tt::refused(error, "GaleWsr_result.dat", tg::kErrorRead, 2));
  EXPECT_TRUE(data.Recurrence.settings.rows.empty());

  // No result file at all: an empty table of recurrence period 0.
  std::remove((dir / "Project/EtV/Gumbel/GaleWsr_result.dat").c_str());
  const FreqWsData none = Loaded(project);
  EXPECT_EQ(none.Recurrence.settings.Recurrence_period, 0);
  EXPECT_TRUE(none.Recurrence.settings.rows.empty());
  EXPECT_TRUE(none.Recurrence.multipliers.empty());
}

// The document shows the case that was asked for, whatever case the project
// tree has selected; a case the project lacks opens nothing.
TEST(FreqWsData, DocumentTakesTheNamedCaseNotTheSelectedIndex) {
  tt::TempDir dir;
  auto project = WriteGumbelCase(dir.path(), GumbelCaseOptions{.sites = 1});
  tg::gui::CaseData other;
  other.CaseName = "Other";
  project.TyphoonCases.insert(project.TyphoonCases.begin(), other);
  project.SelectedIndex = -1;
  FreqWsData data;
  ASSERT_TRUE(LoadFreqWsCase(data, project, "gumbel"));
  EXPECT_EQ(data.Case.CaseName, "Gumbel");
  EXPECT_FALSE(LoadFreqWsCase(data, project, "Missing"));
}

// The export used to write an empty file; it now holds the page's curves.
TEST(FreqWsData, ExportHoldsTheCurvesWithGapsAsEmptyFields) {
  tg::gui::YmaxResult a = test::SiteMaxima(0, {1});
  a.CaseName = "A";
  tg::gui::YmaxResult b;
  b.CaseName = "B, east";
  b.Y = {0.5};
  b.conymxAve = {{30.0, 0.0}};
  b.ymxAve = {{tg::gui::kNoDataValue, 0.0}};
  const std::string text = BuildGumbelExportText({&a, &b});
  // Y of row 0 = -ln(-ln(1/11)) = -0.874591382 (closed form).
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "Site name, Y, U(real), U(flat)\n"
            "A, -0.8746, 20.0000, 15.0000\n");
  EXPECT_NE(text.find("A, -0.5334, , 17.0000\n"), std::string::npos)
      << text;  // gap row 1: -ln(-ln(2/11)) = -0.53335
  EXPECT_TRUE(text.ends_with("\"B, east\", 0.5000, 30.0000, \n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
}

TEST(FreqWsData, ListTextQuotesTheHeadingsAndTheLabelsOnly) {
  FreqRecurrence rec;
  for (int i = 0; i < 3; ++i) {
    rec.settings.rows.push_back(test::RecurrenceRow(i));
    tg::gui::PredWsEntry m;
    m.CaseName = test::SiteName(i);
    m.Theta = 67.5;
    m.EtV = 1.0;
    m.EtS = 0.95;
    m.EtI = 0.125;
    rec.multipliers.push_back(m);
  }
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < 3; ++i) rows.push_back(ParameterListRow(rec, i));
  const std::string text = BuildListText(rows, "\r\n");
  EXPECT_TRUE(text.starts_with(
      "\"Site name\",\"U(real)\",\"Theta_d\",\"EtV\",\"EtS\",\"EtI\",\"Sigma_U(real)\","
      "\"Sigma_P(real)\",\"U(flat)\",\"Sigma_U(flat)\",\"Sigma_P(flat)\"\r\n"));
  EXPECT_NE(text.find("\r\n\"S2\",41.0000,67.5000,1.0000,0.9500,0.1250,1.2500,0.7500,31.0000,"
                      "2.2500,1.7500\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_EQ(BuildListText({}, "\r\n").find("\r\n"), BuildListText({}, "\r\n").size() - 2);
}

}  // namespace
}  // namespace tg::views
