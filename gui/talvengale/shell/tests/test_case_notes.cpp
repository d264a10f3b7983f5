// The program says what it used and why, on a copy of the sample project:
// a design site that runs without speed-up ratios (its multipliers shown as
// missing, a disabled view's tooltip naming the file it waits for), control
// files that disagree with the case at Run (the value kept named, the file
// written again), and a zone map made for another place (its distance and
// the sites it leaves out in the output pane).
#include <QAction>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/tests/run_fixture.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

class CaseNotesTest : public RunFixture {
 protected:
  // The sample project, as a run of Gale2 leaves it (its closest-approach
  // list), opened by the program with every part registered; the case
  // selected. `edit` changes the project's files before it opens.
  tg::gui::CaseData& OpenSample(const std::function<void(const std::string&)>& edit = {}) {
    const std::string file = CopySampleProject();
    m_project = file.substr(0, file.size() - std::string("Sample.tgp").size());
    m_case = m_project + "Project/EtV/Sample/";
    tt::write_file(m_case + "y2out/y2out101", "header\n");
    if (edit) edit(m_case);
    ShipRoughnessTable();
    m_app = std::make_unique<CTalvenGaleApp>(m_ui, m_printer, programFolder());
    RegisterParts(*m_app);
    EXPECT_TRUE(m_app->InitInstance({}));
    Flush();
    EXPECT_TRUE(m_app->lifecycle().OpenProjectPath(file));
    tg::gui::CaseData& c = m_app->session().GetCurrentProject()->TyphoonCases.at(0);
    tree().setCurrentItem(Item(c));
    frame().UpdateCommandUi();
    return c;
  }

  std::string m_project;  // ends in '/'
  std::string m_case;     // the case folder, ending in '/'
};

// Site C of the sample runs without speed-up ratios (Gale5.tvi: ratio type
// -1, no ratio file). The topographic-multiplier view opens and shows its
// multipliers as missing with a note; a view that stays disabled says in its
// tooltip which site's file it waits for.
TEST_F(CaseNotesTest, SiteWithoutRatiosShowsMissingMultipliersAndViewsSayWhyDisabled) {
  OpenSample([](const std::string& folder) {
    std::string gale5 = tt::read_file(folder + "Gale5.tvi");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"Site(3).ratio_file_type = 0",
                                              "Site(3).ratio_file_type = -1"},
          {"Site(3).ratio_file = '.\\SiteC_ratio.txt'", "Site(3).ratio_file = ''"}}) {
      ASSERT_NE(gale5.find(from), std::string::npos) << from;
      gale5.replace(gale5.find(from), from.size(), to);
    }
    tt::write_file(folder + "Gale5.tvi", gale5);
    fs::remove(folder + "SiteC_ratio.txt");
    // What a run leaves: the annual maxima, and multipliers of 0 for site C.
    std::vector<tg::gui::YmaxResult> rows(3);
    const char* names[] = {"SiteA", "SiteB", "SiteC"};
    for (int i = 0; i < 3; ++i) {
      tt::write_file(folder + names[i] + "_result_ymxV.txt", "x\n");
      rows[i].CaseName = names[i];
      rows[i].EtV = rows[i].EtV_d = rows[i].EtS = rows[i].EtI = i < 2 ? 1.1 : 0.0;
    }
    ASSERT_TRUE(tg::gui::WritePredWsDrawData(folder + "DrawData_PredWS.dat", rows));
  });
  QAction* topo = frame().action(ID_VIEW_TOPOGRAPHIC_MULTIPLIER);
  ASSERT_NE(topo, nullptr);
  ASSERT_TRUE(topo->isEnabled()) << topo->toolTip().toStdString();
  EXPECT_TRUE(topo->statusTip().isEmpty());  // nothing to explain
  topo->trigger();
  const auto docs = m_app->views().Documents(6);
  ASSERT_EQ(docs.size(), 1u);
  const auto& table = qobject_cast<tg::views::CPredWSDoc*>(docs[0])->table();
  ASSERT_EQ(table.sites.size(), 3u);
  const auto texts = tg::views::MultiplierRowTexts(table.sites[2], 2);
  for (int column = 2; column <= 5; ++column) EXPECT_EQ(texts[column], "-99999.990") << column;
  EXPECT_EQ(tg::views::MultiplierRowTexts(table.sites[0], 0)[2], "1.100");
  EXPECT_EQ(tg::views::MultiplierNote(table),
            "Without speed-up ratios (ratio type -1), no multipliers (-99999.990): SiteC");
  m_app->views().CloseResultDocuments();

  // Site B's annual maxima gone: the view waits for them and says so.
  fs::remove(m_case + "SiteB_result_ymxV.txt");
  frame().UpdateCommandUi();
  EXPECT_FALSE(topo->isEnabled());
  EXPECT_EQ(topo->toolTip().toStdString(),
            "Case [Sample]: design site 'SiteB': the file does not exist [" + m_case +
                "SiteB_result_ymxV.txt].");
  EXPECT_EQ(topo->statusTip(), topo->toolTip());
  // Without a selected case every case view says what it needs.
  tree().setCurrentItem(nullptr);
  frame().UpdateCommandUi();
  EXPECT_EQ(frame().action(ID_VIEW_BEST_TRACK)->toolTip(), "Select a case in the project tree.");
}

// The information file's period changed to 1971-2000 after the case was
// saved (its Gale2.tvi and Gale3.tvi say 1961-2007), and Gale5.tvi lost site
// C of the list. Opening the project and Run both name the period kept; Run
// writes Gale5.tvi again from the case.
TEST_F(CaseNotesTest, StaleControlFilesAreNamedAtOpenAndAtRun) {
  tg::gui::CaseData& saved = OpenSample();
  // The control files a save of the case writes (the sample ships Gale5.tvi alone).
  ASSERT_TRUE(tg::gui::CreateCaseFolders(saved, *m_app->session().GetCurrentProject(),
                                         tg::gui::kCreateChainControls, m_ui));
  m_app->lifecycle().CloseProject();
  tg::gui::TyphoonDbInfo db;
  ASSERT_TRUE(tg::gui::ReadTyphoonDbInfo(m_project + "SampleDB.tgdb", db));
  db.Period_Beginning = 1971;
  db.Period_End = 2000;
  ASSERT_TRUE(tg::gui::WriteTyphoonDbInfo(m_project + "SampleDB.tgdb", db));
  std::string gale5 = tt::read_file(m_case + "Gale5.tvi");
  gale5.replace(gale5.find("n_site = 3"), 10, "n_site = 2");
  tt::write_file(m_case + "Gale5.tvi", gale5);

  ASSERT_TRUE(m_app->lifecycle().OpenProjectPath(m_project + "Sample.tgp"));
  const std::string kept = m_case +
                           "Gale2.tvi: the typhoon database period 1961-2007 kept for "
                           "Gale2, Gale3 and GaleWsr; the information file " +
                           m_project +
                           "SampleDB.tgdb gives 1971-2000 (save the case to extract the "
                           "typhoons of that period)";
  QStringList lines = OutputLines();
  EXPECT_TRUE(lines.contains(QString::fromStdString("Case [Sample]: " + kept))) << Lines();
  EXPECT_TRUE(lines.contains(QString::fromStdString(
      "Case [Sample]: " + m_case +
      "Gale5.tvi: design site 'SiteC' is not in the file: the design-site list's settings kept")))
      << Lines();
  std::printf("--- output pane after the project opened ---\n%s\n", Lines().c_str());

  tg::gui::CaseData& c = m_app->session().GetCurrentProject()->TyphoonCases.at(0);
  tree().setCurrentItem(Item(c));
  frame().UpdateCommandUi();
  // The stand-in engines leave no results: whatever the run's end says is
  // answered; the lines of its start are the subject here.
  m_ui.SetUnexpectedCallHandler([](const std::string&) {});
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);  // Does it calculate?
  frame().OnCommand(ID_RUN_START);
  ASSERT_TRUE(WaitForEnd());
  lines = OutputLines();
  std::printf("--- output pane after Run > Start ---\n%s\n", Lines().c_str());
  EXPECT_TRUE(lines.contains(QString::fromStdString("[Sample] " + kept))) << Lines();
  EXPECT_TRUE(lines.contains(QString::fromStdString(
      "[Sample] " + m_case +
      "Gale5.tvi: written again from the case (design sites SiteA, SiteB, SiteC; the file held "
      "SiteA, SiteB)")))
      << Lines();
  EXPECT_NE(tt::read_file(m_case + "Gale5.tvi").find("n_site = 3"), std::string::npos);
  EXPECT_NE(tt::read_file(m_case + "Gale3.tvi").find("db_period_begin = 1961"), std::string::npos);
}

// The case's zone map was made round a point 3.6 km north of the base point:
// opening the map says how far its centre lies from the base point and names
// the site it leaves out.
TEST_F(CaseNotesTest, ZoneMapNamesItsCentreAndTheSitesLeftOut) {
  OpenSample([](const std::string& folder) {
    std::string map = tt::read_file(folder + "#SiteData/view-map.dat");
    const std::string from = "# cent_lat = 35 39 29.1572";
    ASSERT_NE(map.find(from), std::string::npos);
    map.replace(map.find(from), from.size(), "# cent_lat = 35 41 26");
    tt::write_file(folder + "#SiteData/view-map.dat", map);
  });
  QAction* zone = frame().action(ID_VIEW_PREDICTION_SITES);
  ASSERT_TRUE(zone->isEnabled()) << zone->toolTip().toStdString();
  zone->trigger();
  ASSERT_EQ(m_app->views().Documents(2).size(), 1u);
  const QStringList lines = OutputLines();
  std::printf("--- output pane after the zone map opened ---\n%s\n", Lines().c_str());
  const std::string map = m_case + "#SiteData/view-map.dat";
  // 1'56.8428" of latitude is 3.60 km (1' = 1849.5 m at 35.7 degrees north).
  EXPECT_TRUE(
      lines.contains(QString::fromStdString(
          map + ": the map's centre (35.69056, 139.74136) is 3.60 km from the case's base point "
                "(35.65810, 139.74136): the map was made for another place")))
      << Lines();
  // Site C, 35 38 0 N, lies 6.3 km south of the centre, beyond the grid's 5 km.
  int leftOut = 0;
  for (const QString& line : lines)
    if (line.contains("lies outside the map's area")) ++leftOut;
  EXPECT_EQ(leftOut, 1) << Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
    return line.startsWith(QString::fromStdString(map + ": design site 'SiteC' lies outside"));
  })) << Lines();
  m_app->views().CloseResultDocuments();
}

}  // namespace
}  // namespace tg::shell
