// The bundled sample project after a run of the real engines (the 300-year
// chain of samples/run_chain.py) opened in TalvenGale: every view of the View
// menu that the sample's settings ask for is enabled for its case and opens
// a result window, the topographic multiplier among them (every design site
// has its ratio file); the multiplier table shows what the sites' ratio
// files hold.
#include <QAction>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/views/RegisterResultViews.h"
#include "gui/talvengale/views/map/RegisterMapViews.h"
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"

namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

TEST(SampleProject, EveryViewOpensFromTheViewMenu) {
  tt::TempDir dir;
  fs::copy(CASE_CHAIN_DIR, dir.path(), fs::copy_options::recursive);
  const std::string projectFile = dir / "project/Sample.tgp";
  ASSERT_TRUE(fs::exists(projectFile)) << "the chain fixture has not run";

  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  tg::docview::FakePrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QStringLiteral(TALVEN_BIN_DIR "/"));
  tg::views::RegisterResultViews(app);
  tg::views::RegisterMapViews(app);
  tg::views::RegisterTopoViews(app);
  tg::views::RegisterTcGraphViews(app);
  tg::designsite::RegisterDesignSiteViewDialog(app);
  ASSERT_TRUE(app.InitInstance({}));
  ASSERT_TRUE(app.lifecycle().OpenProjectPath(projectFile));
  tg::gui::ProjectData* project = app.session().GetCurrentProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->TyphoonCases.size(), 1u);

  // What the run does after the engines: the drawing data and the multipliers.
  const tg::gui::CaseData& c = project->TyphoonCases.front();
  const std::string root = tg::gui::GetTyphoonCaseRoot(project);
  std::vector<tg::gui::YmaxSummary> summaries;
  std::vector<tg::gui::YmaxResult> results;
  tg::gui::ConvertCaseResults(root, c, summaries, results);
  tg::gui::ConvertWsrResults(c, root, results);

  // SiteA's and SiteC's ratio files are text files: EtV(θd) and EtS as they
  // hold them (SiteC: 1 and 0.15 in every direction), EtI as the missing mark.
  std::vector<tg::gui::PredWsEntry> table;
  ASSERT_TRUE(tg::gui::ReadPredWsDrawData(root + c.CaseName + "/DrawData_PredWS.dat", table));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].CaseName, "SiteC");
  EXPECT_DOUBLE_EQ(table[2].EtV_d, 1.0);
  EXPECT_DOUBLE_EQ(table[2].EtS, 0.15);
  EXPECT_EQ(table[2].EtI, tg::gui::kMissingValue);
  EXPECT_NE(table[0].EtV_d, 0.0);
  EXPECT_EQ(table[0].EtI, tg::gui::kMissingValue);

  tg::shell::CMainFrame& frame = *app.mainFrame();
  tg::shell::CProjectView& pane = *app.projectView();
  pane.tree()->setCurrentItem(pane.CaseItem(c));
  frame.UpdateCommandUi();
  // The View menu's case views; the wind-speed class list waits for the
  // project's IsCalcWCD, which the sample leaves off.
  for (const int id : {32870, 32873, 32874, 32875, 32881, 32876, 32878}) {
    SCOPED_TRACE(id);
    ASSERT_NE(frame.action(id), nullptr);
    EXPECT_TRUE(frame.action(id)->isEnabled());
    const int before = app.views().ResultDocumentCount();
    frame.action(id)->trigger();
    EXPECT_EQ(app.views().ResultDocumentCount(), before + 1);
    frame.UpdateCommandUi();
  }
  EXPECT_FALSE(frame.action(32882)->isEnabled());
  app.views().CloseResultDocuments();
  app.ExitInstance();
}

}  // namespace
