// BlendDesk3's dialog driven offscreen through its controls' object names.
// Load reads the case's design sites; RUN goes through the real runner to the
// built engines on a two-site case and to recording stand-ins.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "tools/blenddesk/CBlendDesk3Dlg.h"
#include "tools/blenddesk/CDlgGraphList.h"
#include "tools/blenddesk/core/blenddesk3_control_files.h"
#include "tools/blenddesk/core/recurrence_analysis.h"
#include "tools/blenddesk/core/tests/simulation_result_fixture.h"
#include "tools/blenddesk/tests/dlg_test_support.h"

namespace tg::tools {
namespace {

using namespace blenddesk_test;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Small dialogs are answered by a queued function instead of an event loop.
class TestDlg3 : public CBlendDesk3Dlg {
 public:
  using CBlendDesk3Dlg::CBlendDesk3Dlg;
  // Each entry answers one dialog, in the order the dialogs open, and returns the code the caller
  // gets as the dialog's result. Push it before the click that opens the dialog, because that
  // click does not return until the dialog has been answered.
  std::vector<std::function<int(QDialog&)>> m_answers;

 protected:
  int ExecDialog(QDialog& dialog) override {
    // A dialog nobody queued an answer for fails the test but still returns Rejected, so the code
    // under test carries on as if the user had cancelled instead of waiting for input.
    if (m_answers.empty()) {
      ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
      return QDialog::Rejected;
    }
    // The answer is copied out and removed before it is called, so if it opens a further dialog,
    // that one meets the next entry and not the same one again.
    auto answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    return answer(dialog);
  }
};

// Typhoon annual maxima of ten years for sites A and B.
const std::vector<std::vector<float>> kSpeeds = {{30, 20, 0, 27, 22, 40, 25, 0, 35, 33},
                                                 {18, 24, 31, 26, 0, 29, 21, 23, 36, 28}};

class BlendDesk3DlgTest : public ::testing::Test {
 protected:
  // The dialog already holds a pointer to m_ui from its own construction, so the link back can
  // only be set here, once both members exist. From then on a call on m_ui that the test did not
  // announce fails the test.
  BlendDesk3DlgTest() {
    m_ui.m_dialog = &m_dlg;
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  // Looks a control up by its id, since object names are the ids in decimal. EXPECT is used
  // because ASSERT cannot appear in a function that returns a value; a wrong id is reported and
  // null is returned.
  template <class T = QWidget>
  T* Control(int id) {
    T* widget = m_dlg.findChild<T*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  void SetText(int id, const std::string& text) {
    // The browse box is tried first with a plain findChild, because finding none is normal here
    // and Control would record it as a failure. Only the fallback to a line edit insists that the
    // control exists.
    if (auto* box = m_dlg.findChild<gui::CEditBrowseCtrl*>(QString::number(id)))
      box->setText(QString::fromStdString(text));
    else
      Control<QLineEdit>(id)->setText(QString::fromStdString(text));
  }
  QTreeWidget* List() { return Control<QTreeWidget>(1005); }
  // The click runs the connected handler before it returns, so its results can be checked on the
  // next line. Qt ignores a click on a disabled button.
  void Click(int id) { Control<QAbstractButton>(id)->click(); }
  // Sets a site's annual maxima through the site dialog.
  void EditSite(int row, const std::string& ymax) {
    // Clearing first leaves the given row as the only selected one, whatever an earlier step had
    // selected.
    List()->clearSelection();
    List()->topLevelItem(row)->setSelected(true);
    // The ids inside the answer are looked up in the site dialog, so 1013 here is its
    // annual-maximum box and not the case file box of the main dialog. Button 1 accepts the
    // dialog; the path is captured by value because the answer is stored before it runs.
    m_dlg.m_answers.push_back([ymax](QDialog& d) {
      d.findChild<gui::CEditBrowseCtrl*>("1013")->setText(QString::fromStdString(ymax));
      d.findChild<QAbstractButton*>("1")->click();
      return d.result();
    });
    Click(1007);
  }
  // A case with sites A and B, their simulation results (60 and 80 years)
  // and annual maxima, loaded and entered with description Run1.
  void PrepareRun() {
    // The files come first, then the load, then the edits: EditSite needs the rows that the load
    // creates. The description and folders can be set at any point before Run.
    WriteCase(m_dir / "case", 1961, 2007, {"A", "B"});
    for (int i = 0; i < 2; ++i) {
      const std::string label = i == 0 ? "A" : "B";
      // Gives 60 years for A (i = 0) and 80 for B (i = 1), so the two sites differ in length.
      write_file(m_dir / ("case/" + label + "_result_ymxV_S.txt"), SimulationResult(60 + 20 * i));
      write_file(m_dir / (label + "/ymax.dat"), gumbel_test::ymax_file(kSpeeds[i], 10));
    }
    std::filesystem::create_directories(m_dir / "out");
    SetText(1001, "Run1");
    SetText(1013, m_dir / "case/CaseData.tvi");
    Click(1002);
    // Without both rows EditSite would dereference a missing item. ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    EditSite(0, m_dir / "A/ymax.dat");
    EditSite(1, m_dir / "B/ymax.dat");
    SetText(1004, m_dir / "out");
  }
  void Run() { Click(1000); }

  // The order of these members matters: the dialog is built from the folder's path and the address
  // of m_ui, so both come before it. Destruction runs in reverse, so the dialog goes first and the
  // folder last.
  TempDir m_dir;
  FocusNotingUi m_ui;
  TestDlg3 m_dlg{ToolCommandLine{}, QString::fromStdString(m_dir / "Library/CompositionWxmix/"),
                 BuildProgramFolder(), &m_ui};
};

TEST_F(BlendDesk3DlgTest, LoadListsTheCaseSitesAndEditSetsTheirMaxima) {
  EXPECT_EQ(m_dlg.windowTitle(),
            "Composition of the tropical cyclone and the extratropical cyclone");
  EXPECT_TRUE(Control(1006)->isHidden());
  EXPECT_TRUE(Control(1008)->isHidden());
  EXPECT_TRUE(Control(1020)->isHidden());
  EXPECT_TRUE(Control(1016)->isEnabled());  // uncertainty considered at first
  // The box starts checked, so a single click clears it, and the control that depends on it is
  // disabled at once.
  Click(1012);
  EXPECT_FALSE(Control(1016)->isEnabled());

  SetText(1013, m_dir / "none/CaseData.tvi");
  // A message has to be announced before the action that raises it, otherwise the handler set in
  // the fixture reports it as a failure.
  m_ui.ExpectMessage();
  Click(1002);
  EXPECT_EQ(m_ui.LastMessage(),
            "The \"TALVEN Gale\" Case file not found.\n[" + m_dir / "none/CaseData.tvi]");

  PrepareRun();
  EXPECT_EQ(List()->topLevelItem(1)->text(0), "B");
  EXPECT_EQ(List()->topLevelItem(1)->text(1), "B_result_ymxV_S.txt");
  EXPECT_EQ(List()->topLevelItem(1)->text(2), QString::fromStdString(m_dir / "B/ymax.dat"));
  // The list shows the bare file name, while the settings keep the full path.
  EXPECT_EQ(m_dlg.Settings().Sites[0].SimulationResultFile, m_dir / "case/A_result_ymxV_S.txt");

  // Cancel leaves the site as it was.
  List()->topLevelItem(0)->setSelected(true);
  // Text is typed before button 2 is pressed, so the check below shows that the typed value was
  // dropped, not merely that nothing was entered.
  m_dlg.m_answers.push_back([](QDialog& d) {
    d.findChild<gui::CEditBrowseCtrl*>("1013")->setText("x");
    d.findChild<QAbstractButton*>("2")->click();
    return d.result();
  });
  Click(1007);
  EXPECT_EQ(m_dlg.Settings().Sites[0].YmaxFile, m_dir / "A/ymax.dat");
}

TEST_F(BlendDesk3DlgTest, DeleteRenumbersTheRows) {
  // A list with a site without a name is damaged: refused, naming its line.
  WriteCase(m_dir / "case", 1961, 2007, {"A", "", "B", "C"});
  SetText(1013, m_dir / "case/CaseData.tvi");
  m_ui.ExpectMessage();
  Click(1002);
  // The name is missing from the second site, and the message counts sites from 1. The refusal
  // covers the whole list: A, which is sound, is not listed either.
  EXPECT_EQ(m_ui.LastMessage(), "file read error!! [" + m_dir / "case/sites.tgsl" +
                                    ": Site(2).SiteName has no value, line 7]");
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  WriteCase(m_dir / "case", 1961, 2007, {"A", "B", "C"});
  Click(1002);
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  // With no row selected, delete changes nothing and also asks nothing; a message or dialog here
  // would fail the test.
  Click(1011);  // nothing selected
  EXPECT_EQ(List()->topLevelItemCount(), 3);
  List()->topLevelItem(0)->setSelected(true);
  Click(1011);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  // Each row carries its index as user data. After A is deleted, the rows that held 1 and 2 must
  // hold 0 and 1, or a later edit would reach the wrong site.
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(List()->topLevelItem(row)->data(0, Qt::UserRole).toInt(), row);
  EXPECT_EQ(List()->topLevelItem(0)->text(0), "B");
  // The settings must shift together with the list: C moves from index 2 to index 1.
  EXPECT_EQ(m_dlg.Settings().Sites[1].Label, "C");
}

TEST_F(BlendDesk3DlgTest, EachRunCheckWithItsMessageAndFocus) {
  // Qt gives keyboard focus only within the active window, so the dialog is shown and activated
  // before the focus is examined.
  m_dlg.show();
  QApplication::setActiveWindow(&m_dlg);
  PrepareRun();
  // One refused run: change breaks a single input, message and focus are what the run must answer
  // with, and mend repairs the input so that the next step fails for its own reason only.
  struct Step {
    std::function<void()> change;
    std::string message;
    QString focus;
    std::function<void()> mend;
  };
  // Declared before the steps because their functions hold it by reference. One string is enough,
  // since each step that fills it writes the file back before the next step starts.
  std::string kept;  // a file while a step has damaged it
  // The order counts: the first step's mend leaves the description as A/B, which is the bad input
  // of the second step, whose own change does nothing.
  const Step steps[] = {
      {[this] { SetText(1001, "  "); }, "Please input the [Description].", "1001",
       [this] { SetText(1001, "A/B"); }},
      {[] {}, "The following character cannot be used for the [Description].\n\t\\/:,;*?\"<>|",
       "1001", [this] { SetText(1001, "Run1"); }},
      {[this] { SetText(1013, m_dir / "none.tvi"); }, "File not found.\n[" + m_dir / "none.tvi]",
       "1013", [this] { SetText(1013, m_dir / "case/CaseData.tvi"); }},
      {[this] { SetText(1004, m_dir / "nowhere"); }, "Folder not found.\n[" + m_dir / "nowhere]",
       "1004", [this] { SetText(1004, m_dir / "out"); }},
      {[this] { SetText(1009, "1"); }, "The recurrence period must be 2 years or more.", "1009",
       [this] { SetText(1009, "50"); }},
      // A missing annual-maximum file is named with its row selected.
      {[this] { std::filesystem::rename(m_dir / "B/ymax.dat", m_dir / "B/gone.dat"); },
       "File not found.\n[" + m_dir / "B/ymax.dat]", "1005",
       [this] {
         // The selection is checked in mend because that runs straight after the refused run,
         // before another step can alter it.
         EXPECT_TRUE(List()->topLevelItem(1)->isSelected());
         std::filesystem::rename(m_dir / "B/gone.dat", m_dir / "B/ymax.dat");
       }},
      // A case whose database information file is cut has no period: named
      // with its line, the case file box in focus.
      {[this, &kept] {
         kept = read_file(m_dir / "case/db.tgdb");
         // The replacement has a group header and one value but no closing line, so reading it
         // ends inside the group.
         write_file(m_dir / "case/db.tgdb", "&General\nPeriod_Beginning = 1961\n");
       },
       "file read error!! [" + m_dir /
                                   "case/db.tgdb: the file ends inside the group that begins on "
                                   "line 1 (no '/' line): it is cut, line 2]",
       "1013", [this, &kept] { write_file(m_dir / "case/db.tgdb", kept); }},
      // A damaged one is refused with its line before anything is written.
      {[this, &kept] {
         kept = read_file(m_dir / "B/ymax.dat");
         write_file(m_dir / "B/ymax.dat", "&ymax_data\n!ymax_year_num = 1\n2001, 8\n/\n");
       },
       "file read error!! [" +
           m_dir / "B/ymax.dat: the row holds 2 values where it takes 14, line 3]",
       "1005",
       [this, &kept] {
         EXPECT_TRUE(List()->topLevelItem(1)->isSelected());
         write_file(m_dir / "B/ymax.dat", kept);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // The count is taken before the run so that exactly one more call can be required: a second
    // message, or none, ends the test before stale text is compared.
    const std::size_t before = m_ui.calls().size();
    m_ui.ExpectMessage();
    Run();
    ASSERT_EQ(m_ui.calls().size(), before + 1) << step.message;
    EXPECT_EQ(m_ui.LastMessage(), step.message);
    // The focus is checked twice: as it stood when the message appeared, and as it remains after
    // the run has returned.
    EXPECT_EQ(m_ui.m_focusAtMessage.back(), step.focus) << step.message;
    EXPECT_EQ(ControlId(m_dlg.focusWidget()), step.focus) << step.message;
    step.mend();
  }
  // None of the refused runs above may leave the control file or the result folder behind, so the
  // checks must finish before any output is written.
  EXPECT_FALSE(exists(m_dir / "out/Run1_CompositionCyclone.tvi"));
  EXPECT_FALSE(exists(m_dir / "out/Run1"));

  // No sites: the list message.
  for (int left = 2; left > 0; --left) {
    // The first row is deleted twice, since the remaining site moves up to row 0 after the first
    // deletion.
    List()->clearSelection();
    List()->topLevelItem(0)->setSelected(true);
    Click(1011);
  }
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(m_ui.LastMessage(), "There is not the \"Typhoon case list\".");
  EXPECT_EQ(m_ui.m_focusAtMessage.back(), "1005");
}

TEST_F(BlendDesk3DlgTest, MoreThanAHundredSitesAndALabelThatIsNoFileNameAreRefused) {
  std::vector<std::string> many;
  // S1 to S101 is one site over the limit of 100. Loading accepts them; it is the run that
  // refuses.
  for (int i = 1; i <= 101; ++i) many.push_back("S" + std::to_string(i));
  WriteCase(m_dir / "case", 1961, 2007, many);
  std::filesystem::create_directories(m_dir / "out");
  SetText(1001, "Run1");
  SetText(1013, m_dir / "case/CaseData.tvi");
  SetText(1004, m_dir / "out");
  Click(1002);
  m_ui.ExpectMessage();
  // No annual maxima have been entered, yet the message is about the number of sites, so that
  // check comes before the one on the sites' files. The same holds for the site name below.
  Run();
  EXPECT_EQ(m_ui.LastMessage(), "The number of sites is over the upper limit. [max:100]");

  // Loading again replaces the earlier list, so row 1 is now the site whose label contains a
  // slash. Labels become part of output file names, where a slash would point to another folder.
  WriteCase(m_dir / "case", 1961, 2007, {"A", "../x"});
  Click(1002);
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(m_ui.LastMessage(),
            "The following character cannot be used for the [Site name].\n\t\\/:,;*?\"<>|\n[../x]");
  EXPECT_TRUE(List()->topLevelItem(1)->isSelected());
  EXPECT_FALSE(exists(m_dir / "out/Run1"));
}

TEST_F(BlendDesk3DlgTest, RunOnTheEnginesComposesAndAddsTheUncertainty) {
  PrepareRun();
  Run();
  // No message at all is the sign of success, so any failure of an engine stops the test here with
  // its text.
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  // Zero means that each wait cursor set during the run was taken back.
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
  const std::string F = m_dir / "out/Run1/";
  for (const char* file : {"A_Composition.csv", "B_Composition.csv", "A_ModifiedGumbel.csv",
                           "TSB_RodizAze_MCS_result.dat", "TSB_RodizAze_MCP_result.dat"})
    EXPECT_TRUE(exists(F + file)) << file;
  EXPECT_TRUE(exists(m_dir / "out/Run1_CompositionCyclone.tvi"));

  // U_E of every site: the seasonal line of its ymax.dat (mean 18.5,
  // deviation 3.25) at 50 years, as TSB_Razez2 computes U50.
  const double UE = blenddesk::SeasonalRecurrenceSpeed(18.5, 3.25, 50);
  // 18.5 + 3.25 x (3.9019387 - 0.5772157) / 1.2825499 = 26.924896 (by hand,
  // checked in double precision with Python).
  EXPECT_NEAR(UE, 26.924896, 1e-4);
  // One entry per method, indexed by the method constants; both must carry the same two sites.
  ASSERT_EQ(m_dlg.Uncertainty().size(), 2u);
  for (const blenddesk::RodizAzeSettings& u : m_dlg.Uncertainty()) {
    ASSERT_EQ(u.Sites.size(), 2u);
    EXPECT_NEAR(u.Sites[1].component[1].u, UE, 1e-6);
    // The period includes both end years: 2007 - 1961 + 1 = 47.
    EXPECT_EQ(u.TDB_period_end - u.TDB_period_begin + 1, 47);
  }
  // The control file counts from 1, so tu_site(2).component(2) is Sites[1].component[1] above. The
  // value 26.924896 is written with five decimals, giving 26.92490.
  EXPECT_NE(read_file(F + "TSB_RodizAze_MCS.tvi").find("tu_site(2).component(2).u = 26.92490"),
            std::string::npos);
}

// View MCS and View MCP open the graph list of the clicked method with the
// sites' uncertainty read from TSB_RodizAze's table of that method.
TEST_F(BlendDesk3DlgTest, ViewMcsAndViewMcpShowTheRunsGraphsOfTheirMethod) {
  PrepareRun();
  Run();
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  // Each pass queues its own answer and clicks its own button; both use the tables of the single
  // run above.
  for (const int id : {1021, 1022}) {
    const int method = id == 1022 ? blenddesk::kMethodMcp : blenddesk::kMethodMcs;
    // Set inside the answer, so a button that opens no dialog is caught; the checks in the answer
    // would otherwise be skipped unnoticed. Capturing by reference works because the answer runs
    // within Click.
    bool shown = false;
    m_dlg.m_answers.push_back([&](QDialog& d) {
      auto* list = dynamic_cast<CDlgGraphList*>(&d);
      EXPECT_NE(list, nullptr);
      // The failed expectation does not stop the function, so null has to be handled before the
      // list is used.
      if (!list) return 0;
      shown = true;
      EXPECT_EQ(list->m_ResultKind, method);
      EXPECT_EQ(list->ResultTablePath(),
                m_dir / (method == blenddesk::kMethodMcp ? "out/Run1/TSB_RodizAze_MCP_result.dat"
                                                         : "out/Run1/TSB_RodizAze_MCS_result.dat"));
      const auto& site = list->m_Sites[1].Uncertainty;
      const auto& run = m_dlg.Uncertainty()[method].Sites[1];
      // Compares the value read back from the result table with the one the run was given, which
      // also shows that the table of the right method and site was read.
      EXPECT_NEAR(site.component[1].u, run.component[1].u, 1e-6);
      EXPECT_GT(site.U_C, 0.0);
      EXPECT_EQ(list->m_PageEntries.size(), 2u);
      EXPECT_FALSE(list->m_PageEntries[0].Rows.empty());
      // Site B has ten entries in kSpeeds, zeros included, and all ten years must arrive.
      EXPECT_EQ(list->m_PageEntries[1].Ymax.Years.size(), 10u);
      return 0;
    });
    Click(id);
    EXPECT_TRUE(shown) << id;
  }
  EXPECT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST_F(BlendDesk3DlgTest, ClearedUncertaintyWritesBothNonConsiderationTables) {
  PrepareRun();
  // Uncertainty is considered at first, so this one click turns it off for the run.
  Click(1012);
  Run();
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  const std::string F = m_dir / "out/Run1/";
  EXPECT_TRUE(exists(F + "NonConsideration_MCS.dat"));
  EXPECT_TRUE(exists(F + "NonConsideration_MCP.dat"));
  // The two paths exclude each other: without uncertainty neither the control file nor the result
  // table of that engine appears.
  EXPECT_FALSE(exists(F + "TSB_RodizAze_MCS.tvi"));
  EXPECT_FALSE(exists(F + "TSB_RodizAze_MCS_result.dat"));
}

TEST_F(BlendDesk3DlgTest, ASimulationResultOfOnlyItsHeaderStopsTheMcsUncertainty) {
  PrepareRun();
  // Replaced after the case was loaded, so loading still succeeds and the empty table is first met
  // during the run.
  write_file(m_dir / "case/B_result_ymxV_S.txt", SimulationResult(0));
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(m_ui.LastMessage(), "Proccess Error. ExitCode=[00002]\n");
  // TSB_Phase3 refuses the table itself: the sequence stops before the
  // uncertainty's control files are written.
  EXPECT_FALSE(exists(m_dir / "out/Run1/TSB_RodizAze_MCS.tvi"));
  EXPECT_FALSE(exists(m_dir / "out/Run1/TSB_RodizAze_MCP.tvi"));
}

TEST_F(BlendDesk3DlgTest, StandInsShowOrderArgumentsFoldersAndTheStopAtEachEngine) {
  PrepareRun();
  const std::string program =
      MakeStandInProgramFolder(m_dir / "bin", {"TSB_Phase3", "TSB_Gumbel", "TSB_RodizAze"});
  FocusNotingUi ui;
  TestDlg3 dlg(ToolCommandLine{}, QString(), QString::fromStdString(program), &ui);
  dlg.findChild<QLineEdit*>("1001")->setText("Run1");
  dlg.findChild<gui::CEditBrowseCtrl*>("1013")->setText(
      QString::fromStdString(m_dir / "case/CaseData.tvi"));
  // The handlers are called directly here, without going through the buttons.
  dlg.OnLoadSites();
  for (int row = 0; row < 2; ++row) {
    auto* list = dlg.findChild<QTreeWidget*>("1005");
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
    const std::string ymax = m_dir / (row == 0 ? "A/ymax.dat" : "B/ymax.dat");
    dlg.m_answers.push_back([ymax](QDialog& d) {
      d.findChild<gui::CEditBrowseCtrl*>("1013")->setText(QString::fromStdString(ymax));
      d.findChild<QAbstractButton*>("1")->click();
      return d.result();
    });
    dlg.OnEditSite();
  }
  dlg.findChild<gui::CEditBrowseCtrl*>("1004")->setText(QString::fromStdString(m_dir / "out/"));

  // Every engine starts in the output folder; the files but the first lie
  // in the description's folder.
  const std::string out = m_dir / "out/", F = m_dir / "out/Run1/";
  // Each entry is the engine, its control file and its working folder, joined by bars. The
  // uncertainty engine appears twice, once per method, in this order.
  const std::vector<std::string> all = {
      "TSB_Phase3|" + out + "Run1_CompositionCyclone.tvi|" + out,
      "TSB_Gumbel|" + F + "TSB_Gumbel.tvi|" + out,
      "TSB_RodizAze|" + F + "TSB_RodizAze_MCS.tvi|" + out,
      "TSB_RodizAze|" + F + "TSB_RodizAze_MCP.tvi|" + out,
  };
  // The stand-ins write no tables: tables of an earlier run stand in for
  // theirs, so that the run reads them and goes on to the uncertainty engine.
  std::filesystem::create_directories(F);
  for (const char* name :
       {"A_Composition.csv", "B_Composition.csv", "A_ModifiedGumbel.csv", "B_ModifiedGumbel.csv"})
    write_file(F + name,
               "! data_num = 2\n! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C\n"
               "1, 10, 30.0, 90.0, 0.9, 2.0, 0.9, 3.0, 0.9, 3.0\n"
               "2, 100, 40.0, 90.0, 0.99, 4.0, 0.99, 6.0, 0.99, 5.0\n");
  // Rounds 0 to 2 make one engine fail; round 3 lets the whole sequence through.
  for (std::size_t stop = 0; stop <= 3; ++stop) {
    // The log and the exit codes of the previous round are removed first, or its calls would be
    // counted again and its failure repeated. Removing a file that does not exist is not an error.
    std::filesystem::remove(program + "COMMON/calls.log");
    for (const char* e : {"TSB_Phase3", "TSB_Gumbel", "TSB_RodizAze"})
      std::filesystem::remove(program + "COMMON/" + e + ".code");
    const char* engine = stop == 0 ? "TSB_Phase3" : stop == 1 ? "TSB_Gumbel" : "TSB_RodizAze";
    if (stop < 3) {
      write_file(program + "COMMON/" + engine + ".code", "3");
      ui.ExpectMessage();
    }
    dlg.OnRun();
    // A failing engine is itself called, but nothing after it: stop 0 gives 1 call, stop 1 gives
    // 2, and stop 2 gives 3, because the first uncertainty call fails and the second is not made.
    // Without a failure there are 4.
    const std::size_t expected = stop < 3 ? stop + 1 : 4;
    EXPECT_EQ(StandInCalls(program), std::vector<std::string>(all.begin(), all.begin() + expected))
        << stop;
    if (stop < 3) EXPECT_EQ(ui.LastMessage(), "Proccess Error. ExitCode=[00003]\n");
  }
  // The settings hold the full path, while the control file below names the same file relative to
  // the output folder. That works because the engines are started in that folder.
  EXPECT_EQ(dlg.Settings().Sites[1].OutputFile, F + "B_Composition.csv");
  const std::string phase3 = read_file(out + "Run1_CompositionCyclone.tvi");
  EXPECT_NE(phase3.find("site_info(2).output_file = './Run1/B_Composition.csv'"), std::string::npos)
      << phase3;
}

TEST(BlendDesk3ToolMode, LoadAndRunAskForACaseAndAChoiceNamesItsFolder) {
  TempDir dir;
  gui::ProjectData project;
  // Two typhoon cases and one offshore case, so the combined list has three entries and O1 comes
  // last, at index 2.
  project.TyphoonCases.resize(2);
  project.TyphoonCases[0].CaseName = "T1";
  project.TyphoonCases[1].CaseName = "T2";
  project.OffshoreCases.resize(1);
  project.OffshoreCases[0].CaseName = "O1";
  ASSERT_TRUE(gui::WriteProjectFile(dir / "proj.tgp", project));
  // Only O1 gets a case folder on disk, so the load at the end can succeed only if the choice
  // leads to exactly this folder.
  WriteCase(dir / "Project/Offshore/O1", 1961, 2007, {"X"});
  ToolCommandLine line;
  line.IsToolMode = true;
  line.ProjectFolder = dir.path();
  line.ProjectFileName = "proj.tgp";
  FocusNotingUi ui;
  ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  TestDlg3 dlg(line, QString::fromStdString(dir / "Library/CompositionWxmix/"), QString(), &ui);
  auto* cases = dlg.findChild<QComboBox*>("1020");
  ASSERT_EQ(cases->count(), 3);
  EXPECT_EQ(cases->itemText(2), "O1");
  // The item data is 1 although O1 is entry 0 of the offshore cases, so it is not the index within
  // that list.
  EXPECT_EQ(cases->itemData(2).toInt(), 1);
  // No case is chosen in advance, which is what makes the two requests for a choice below
  // possible.
  EXPECT_EQ(cases->currentIndex(), -1);
  EXPECT_FALSE(cases->isHidden());
  EXPECT_TRUE(dlg.findChild<QWidget*>("1013")->isHidden());
  EXPECT_EQ(dlg.findChild<gui::CEditBrowseCtrl*>("1004")->text(),
            QString::fromStdString(dir / "Library/CompositionWxmix/"));
  dlg.findChild<QLineEdit*>("1001")->setText("Run1");
  // Loading and running must both refuse with the same message while no case is chosen, even
  // though a description has been entered.
  for (auto handler : {&CBlendDesk3Dlg::OnLoadSites, &CBlendDesk3Dlg::OnRun}) {
    ui.ExpectMessage();
    (dlg.*handler)();
    EXPECT_EQ(ui.LastMessage(), "Please select the \"TALVEN Gale case\".");
  }
  // The case file box is hidden in this mode and stays empty, so the path of the simulation result
  // checked below comes from the project folder and the chosen case alone.
  cases->setCurrentIndex(2);
  dlg.OnLoadSites();
  ASSERT_EQ(dlg.Settings().Sites.size(), 1u);
  EXPECT_EQ(dlg.Settings().Sites[0].SimulationResultFile,
            dir / "Project/Offshore/O1/X_result_ymxV_S.txt");
}

}  // namespace
}  // namespace tg::tools
