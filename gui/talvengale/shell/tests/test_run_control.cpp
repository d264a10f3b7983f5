// The Run and Tool commands of the main window over stand-in engines and
// tools, with the window's real 500 ms timer driving the monitor.
#include <signal.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/tests/run_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

class RunControlTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    const std::string bin = programFolder().toStdString();
    for (const char* tool : {"CompareTPD", "BlendDesk2"})
      fs::copy_file(TALVEN_FAKE_ENGINE, bin + tool);
  }

  // The program with a project of one case "A" (one site, its database and
  // station file in place), the case selected in the tree.
  tg::gui::ProjectData& StartWithCase() {
    StartProgram();
    tg::gui::ProjectData project;
    project.Title = "P";
    project.Folder = Folder("proj");
    project.FileName = "P.tgp";
    tg::gui::CaseData c;
    c.CaseName = "A";
    m_caseFolder = project.Folder + "Project/EtV/A/";
    tt::write_file(m_caseFolder + "db.tgdb", "db\n");
    tt::write_file(m_caseFolder + "ObsFileT/101", "101\n");
    c.DB_information_file = m_caseFolder + "db.tgdb";
    tg::gui::DesignSite s;
    s.SiteName = "S1";
    c.Sites = {s};
    project.TyphoonCases = {c};
    tg::gui::ProjectData& shown = ShowProject(project);
    tree().setCurrentItem(Item(shown.TyphoonCases[0]));
    return shown;
  }

  std::string m_caseFolder;
};

// Run > Start on one case: the timer polls Gale5 while the progress window
// shows the case, then the case is converted and the run closes.
TEST_F(RunControlTest, StartOneCaseRunsThroughTheTimer) {
  tg::gui::ProjectData& project = StartWithCase();
  tt::write_file(programFolder().toStdString() + "COMMON/Gale5.fake", "waitfor go\n");
  frame().UpdateCommandUi();
  EXPECT_TRUE(frame().action(ID_RUN_START)->isEnabled());
  EXPECT_FALSE(frame().action(ID_RUN_RESTART)->isEnabled());  // no earlier results
  EXPECT_FALSE(frame().action(ID_RUN_STOP)->isEnabled());
  // The project pane's case menu offers the same command.
  auto* caseStart = pane().caseMenu()->findChild<QAction*>(QString::number(ID_RUN_START));
  ASSERT_NE(caseStart, nullptr);
  auto* runMenu = qobject_cast<QMenu*>(caseStart->parent());
  ASSERT_NE(runMenu, nullptr);
  Q_EMIT runMenu->aboutToShow();
  EXPECT_TRUE(caseStart->isEnabled());

  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  frame().OnCommand(ID_RUN_START);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run().progressDialog() != nullptr; }, 10000));
  tg::gui::CDlgProgress* progress = run().progressDialog();
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->windowTitle(), "TALVEN Gale");
  EXPECT_EQ(progress->findChild<QLabel*>("28002")->text(), "Case [A]");
  EXPECT_EQ(progress->findChild<QProgressBar*>("28001")->value(), 0);
  EXPECT_TRUE(m_app->session().isRunning());
  frame().UpdateCommandUi();
  EXPECT_TRUE(frame().action(ID_RUN_STOP)->isEnabled());
  EXPECT_FALSE(frame().action(ID_RUN_ALL_START)->isEnabled());

  m_ui.ExpectMessage();  // Calculation finished.
  // What Gale5 leaves for the summary: the site's annual maxima, one row for
  // each of the case's simulated years.
  std::string table =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,"
      "conymxdir,conymxAve,conymxA_d,Peak\n";
  for (int year = 0; year < project.TyphoonCases[0].L; ++year)
    table += "1,1,1,1,1,1,20,90,1,1,30,45,1\n";
  tt::write_file(m_caseFolder + "S1_result_ymxV.txt", table);
  tt::write_file(m_caseFolder + "go", "");
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(m_ui.calls().back().text, "Calculation finished.");
  EXPECT_EQ(project.RunState, tg::gui::kRunIdle);
  const QStringList lines = OutputLines();
  EXPECT_TRUE(lines.contains("[A] Gale3 succeeded.")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("[A] GaleGround succeeded."));
  EXPECT_EQ(lines.back(), "Calculation finished.");
  // The conversion ran: the drawing data is there.
  EXPECT_TRUE(tt::exists(m_caseFolder + "DrawData_ODM.dat"));
  EXPECT_TRUE(tt::exists(m_caseFolder + "S1_TyphoonWCD.tvi"));
}

// Stop ends the running Gale5; no process is left and the case is listed.
TEST_F(RunControlTest, StopLeavesNoProcess) {
  tg::gui::ProjectData& project = StartWithCase();
  tt::write_file(programFolder().toStdString() + "COMMON/Gale5.fake", "waitfor never\n");
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  frame().OnCommand(ID_RUN_START);
  const auto gale5 = [&]() -> pid_t {
    const CaseRun* r = run().queue().RunOf(project.TyphoonCases[0]);
    return r ? r->processId : 0;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return gale5() != 0; }, 10000));
  const pid_t pid = gale5();
  m_ui.ExpectMessage();  // the stopped case
  frame().UpdateCommandUi();
  frame().OnCommand(ID_RUN_STOP);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(m_ui.calls().back().text,
            "Calculation ended. These cases did not finish as they should:\n[A] Gale5 stopped.");
  EXPECT_NE(::kill(pid, 0), 0);  // gone, and reaped
  EXPECT_FALSE(tt::exists(m_caseFolder + "DrawData_ODM.dat"));
}

// A run whose Gale5 fails: the pane and the box list the case and never say
// "Calculation finished.", and the parameter graphs, whose drawing data the
// run removed and did not write again, are off although Gale3's results are
// there.
TEST_F(RunControlTest, FailedRunIsNotFinishedAndItsGraphsAreOff) {
  StartWithCase();
  tt::write_file(m_caseFolder + "y2out/y2out101", "x\n");
  // Gale3's results, there from the run before and written again by this
  // run's Gale3.
  std::string gale3;
  for (const char* file :
       {"Result_Part3/nonODMonly/101nonODMpara.txt", "Result_Part3/X-Ck/Typh_Y_ID_101.txt",
        "Result_Part3/step5/Oc101.txt", "Result_Part3/step5/correl101.txt",
        "Result_Part3/modified/drc-af101.txt"}) {
    gale3 += std::string("write ") + file + "\n";
    tt::write_file(m_caseFolder + file, "x\n");
  }
  tt::write_file(programFolder().toStdString() + "COMMON/Gale3.fake", gale3);
  tt::write_file(programFolder().toStdString() + "COMMON/Gale5.fake", "exit 3\n");
  for (const char* file :
       {"DrawData_ODM.dat", "DrawData_Incidence.dat", "DrawData_AnMax.dat",
        "DrawData_SimuPeriod.dat", "DrawData_Correl_E_OBS.dat", "DrawData_Correl_OBS.dat",
        "DrawData_Correl_E_MOD.dat", "DrawData_Correl_MOD.dat", "DrawData_Expect.dat"})
    tt::write_file(m_caseFolder + file, "x\n");
  frame().UpdateCommandUi();
  ASSERT_TRUE(frame().action(ID_VIEW_TC_PARAMETERS)->isEnabled());  // the run before

  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  m_ui.ExpectMessage();  // the closing list
  frame().OnCommand(ID_RUN_START);
  ASSERT_TRUE(WaitForEnd());
  const std::string listed = "[A] Gale5 Error ! (exit code 3)";
  EXPECT_EQ(m_ui.calls().back().text,
            "Calculation ended. These cases did not finish as they should:\n" + listed);
  EXPECT_EQ(m_ui.calls().back().icon, tg::gui::MessageIcon::Warning);
  const QStringList lines = OutputLines();
  EXPECT_FALSE(lines.contains("Calculation finished.")) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.back(), QString::fromStdString(listed));
  EXPECT_EQ(lines[lines.size() - 2],
            "Calculation ended. These cases did not finish as they should:");
  EXPECT_TRUE(tt::exists(m_caseFolder + "Result_Part3/step5/Oc101.txt"));
  EXPECT_FALSE(tt::exists(m_caseFolder + "DrawData_ODM.dat"));
  frame().UpdateCommandUi();
  for (int id : {ID_VIEW_HIDDEN_1, ID_VIEW_HIDDEN_2, ID_VIEW_TC_PARAMETERS})
    EXPECT_FALSE(frame().action(id)->isEnabled()) << id;
  EXPECT_TRUE(frame().action(ID_VIEW_BEST_TRACK)->isEnabled());
}

// A tool command is enabled when its program is in the program folder; the
// menu-less BlendDesk2 command works when sent.
TEST_F(RunControlTest, ToolCommandsFollowTheirPrograms) {
  StartWithCase();
  frame().UpdateCommandUi();
  EXPECT_TRUE(frame().action(32894)->isEnabled());
  EXPECT_FALSE(frame().action(32895)->isEnabled());
  frame().OnCommand(32897);
  const std::vector<std::string> calls =
      tg::split_lines(tt::read_file(programFolder().toStdString() + "calls.log"));
  ASSERT_EQ(calls.size(), 1u);
  const std::string folder =
      m_app->session().GetCurrentProject()->Folder + "Library/CompositionWxmix";
  EXPECT_EQ(calls[0], "BlendDesk2|/tool|" + folder + "/TSB_Razez2.tvi|/TGPROJ|" +
                          m_app->session().GetCurrentProject()->Folder + "P.tgp|" + folder);
}

}  // namespace
}  // namespace tg::shell
