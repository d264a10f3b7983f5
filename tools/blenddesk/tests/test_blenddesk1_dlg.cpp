// BlendDesk1's dialog driven offscreen through its controls' object names,
// with a scripted UI service that notes the focus at each message. RUN goes
// through the real runner: to the built engines on the TSB_Rirud1 fixtures,
// and to recording stand-ins that prove order, arguments and folders.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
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
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/blenddesk/CDlgList.h"
#include "tools/blenddesk/CDlgViewGraph.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"
#include "tools/blenddesk/core/recurrence_analysis.h"
#include "tools/blenddesk/tests/dlg_test_support.h"

namespace tg::tools {
namespace {

using namespace blenddesk_test;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// The Add dialog answers with a queued list of files.
class TestDlg1 : public CBlendDesk1Dlg {
 public:
  using CBlendDesk1Dlg::CBlendDesk1Dlg;
  // One entry per click on Add, taken from the front. An empty queue or an empty entry stands for
  // a cancelled dialog.
  std::vector<std::vector<std::string>> m_choices;
  std::function<int(QDialog&)> m_exec;  // answers the graph dialog

 protected:
  // A dialog that no test has prepared for is a failure and is rejected at once, so the test
  // cannot hang in a modal loop.
  int ExecDialog(QDialog& dialog) override {
    if (!m_exec) {
      ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
      return QDialog::Rejected;
    }
    return m_exec(dialog);
  }
  std::vector<std::string> ChooseSeriesFiles() override {
    if (m_choices.empty()) return {};
    std::vector<std::string> files = m_choices.front();
    m_choices.erase(m_choices.begin());
    return files;
  }
};

// Fixture with one dialog outside tool mode, the built engines and a folder of its own. The
// helpers work through the controls, so that a click takes the same path as a user's.
class BlendDesk1DlgTest : public ::testing::Test {
 protected:
  BlendDesk1DlgTest() {
    m_ui.m_dialog = &m_dlg;
    // A message or file dialog that was not announced with an Expect call fails the test. Tests
    // can therefore omit checks for silence in between.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  // Uses EXPECT, because ASSERT cannot be used in a function that returns a value. The caller gets
  // the null pointer after the failure has been noted.
  template <class T = QWidget>
  T* Control(int id) {
    T* widget = m_dlg.findChild<T*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  void SetText(int id, const std::string& text) {
    // Browse boxes are tried first and quietly. Only the plain edit goes through Control, which
    // reports an id that exists as neither.
    if (auto* box = m_dlg.findChild<gui::CEditBrowseCtrl*>(QString::number(id)))
      box->setText(QString::fromStdString(text));
    else
      Control<QLineEdit>(id)->setText(QString::fromStdString(text));
  }
  void Add(const std::vector<std::string>& files) {
    // The choice must be queued before the click, since the click asks for it immediately.
    m_dlg.m_choices.push_back(files);
    Control<QAbstractButton>(1005)->click();
  }
  // The case of 2001-2002 with its typhoon times, two observed years and an
  // output folder, all entered.
  void PrepareRun() {
    WriteCase(m_dir / "case", 2001, 2002);
    write_file(m_dir / "case/rsim_time101.txt", rirud1_test::kTable);
    write_file(m_dir / "obs/2001.csv", rirud1_test::kObs2001);
    write_file(m_dir / "obs/2002.csv", rirud1_test::kObs2002);
    std::filesystem::create_directories(m_dir / "out");
    SetText(1000, "Site A");
    SetText(1001, m_dir / "case/CaseData.tvi");
    Add({m_dir / "obs/2001.csv", m_dir / "obs/2002.csv"});
    SetText(1002, m_dir / "out");
  }
  void Run() { Control<QAbstractButton>(1004)->click(); }
  QTreeWidget* List() { return Control<QTreeWidget>(1009); }
  // The number stored with each row. It has to equal the row's position in Series(), which is why
  // deleting must renumber the rows.
  std::vector<int> ListData() {
    std::vector<int> data;
    for (int r = 0; r < List()->topLevelItemCount(); ++r)
      data.push_back(List()->topLevelItem(r)->data(0, Qt::UserRole).toInt());
    return data;
  }

  // The order of these members matters: the dialog is built from the folder and the service and is
  // destroyed before them.
  TempDir m_dir;
  FocusNotingUi m_ui;
  TestDlg1 m_dlg{ToolCommandLine{}, QString::fromStdString(m_dir / "Library/CompositionWxmix/"),
                 BuildProgramFolder(), &m_ui};
};

// Outside tool mode the case is given as a file, so 1001 and 1013 are visible and 1012 and 1014
// are hidden. View (1007) stays disabled as long as there are no results.
TEST_F(BlendDesk1DlgTest, StartsOutsideToolModeWithTheCaseBoxAndNoView) {
  EXPECT_EQ(m_dlg.windowTitle(), "Divide the wind velocity according to the origin");
  EXPECT_FALSE(Control(1001)->isHidden());
  EXPECT_FALSE(Control(1013)->isHidden());
  EXPECT_TRUE(Control(1012)->isHidden());
  EXPECT_TRUE(Control(1014)->isHidden());
  EXPECT_FALSE(Control(1007)->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(1003)->text(), "50");
  EXPECT_EQ(Control<QLineEdit>(1008)->text(), "7");
  EXPECT_EQ(Control<QLineEdit>(1011)->text(), "6");
  EXPECT_EQ(List()->headerItem()->text(0), "Filename");
  EXPECT_EQ(List()->headerItem()->text(1), "Folder");
  ASSERT_EQ(m_dlg.actions().size(), 1);
  EXPECT_EQ(m_dlg.actions()[0]->text(), "バージョン情報 BlendDesk1(&A)...");
}

TEST_F(BlendDesk1DlgTest, AddSeveralDeleteRenumbersAndTheSameFileTwice) {
  Add({m_dir / "a.csv", m_dir / "b.csv"});
  // The same file may be added a second time. Only RUN refuses it.
  Add({m_dir / "c.csv", m_dir / "a.csv"});
  Add({});  // cancelled
  ASSERT_EQ(List()->topLevelItemCount(), 4);
  EXPECT_EQ(List()->topLevelItem(3)->text(0), "a.csv");
  EXPECT_EQ(List()->topLevelItem(3)->text(1), QString::fromStdString(m_dir.path()));
  EXPECT_EQ(ListData(), (std::vector<int>{0, 1, 2, 3}));

  // Deleting without a selection must leave the list alone.
  Control<QAbstractButton>(1006)->click();  // nothing selected
  EXPECT_EQ(m_dlg.Series().size(), 4u);
  // Rows 0 and 2 go together, so the former rows 1 and 3 remain: b.csv and the second a.csv.
  // Removing by position one after the other must not shift the second one.
  List()->topLevelItem(0)->setSelected(true);
  List()->topLevelItem(2)->setSelected(true);
  Control<QAbstractButton>(1006)->click();
  ASSERT_EQ(m_dlg.Series().size(), 2u);
  EXPECT_EQ(m_dlg.Series()[0].FileName, "b.csv");
  EXPECT_EQ(m_dlg.Series()[1].FileName, "a.csv");
  EXPECT_EQ(List()->topLevelItem(1)->text(0), "a.csv");
  // The stored numbers are 0 and 1 again, not the old 1 and 3.
  EXPECT_EQ(ListData(), (std::vector<int>{0, 1}));
}

// Walks through the checks in the order RUN makes them. A step spoils one input, expects that
// message alone, and mends the input so that the next run gets as far as the next check. New
// checks therefore belong at their place in this order.
TEST_F(BlendDesk1DlgTest, EachRunCheckWithItsMessageAndFocus) {
  m_dlg.show();
  // The test compares the focused control, so the dialog is shown and made the active window
  // first.
  QApplication::setActiveWindow(&m_dlg);
  PrepareRun();
  // Lies outside the database years 2001-2002 and is added only by the last step.
  write_file(m_dir / "obs/1958.csv", "1958,1,1,0,10,90.0,5.0\n");
  struct Step {
    // Empty where the mend of the step before has already set up the next failure: "A/B" mends the
    // blank description and then fails for its slash.
    std::function<void()> change;  // makes the next check fail
    std::string message;
    QString focus;
    std::function<void()> mend;  // lets it pass again
  };
  // Declared before the steps, whose functions hold a reference to it. Each use saves the file in
  // change and restores it in mend.
  std::string kept;  // a file while a step has damaged it
  const Step steps[] = {
      {[this] { SetText(1000, "   "); }, "Please input the [Description].", "1000",
       [this] { SetText(1000, "A/B"); }},
      {[] {}, "The following character cannot be used for the [Description].\n\t\\/:,;*?\"<>|",
       "1000", [this] { SetText(1000, " Site A "); }},
      {[this] { SetText(1001, m_dir / "none/CaseData.tvi"); },
       "File not found.\n[" + m_dir / "none/CaseData.tvi]", "1001",
       [this] { SetText(1001, m_dir / "case/CaseData.tvi"); }},
      // Without the typhoon times TSB_Rirud1 would write 999 maxima.
      {[this] { std::filesystem::remove(m_dir / "case/rsim_time101.txt"); },
       "File not found.\n[" + m_dir / "case/rsim_time101.txt]", "1001",
       [this] { write_file(m_dir / "case/rsim_time101.txt", rirud1_test::kTable); }},
      {[this] {
         // Emptying the list gives the message about missing series. The mend then adds three
         // files with the first one repeated, which is the state the next step needs.
         List()->selectAll();
         Control<QAbstractButton>(1006)->click();
       },
       "The \"Time series data\" not found.", "1009",
       [this] {
         Add({m_dir / "obs/2001.csv", m_dir / "obs/2002.csv", m_dir / "obs/2001.csv"});
       }},
      // A file listed twice would count its year twice: its second row is shown.
      {[] {}, "The same time series file is listed twice.\n[" + m_dir / "obs/2001.csv]", "1009",
       [this] {
         // The run has left the repeated row selected, so pressing Delete removes just that copy
         // and the two different files stay.
         EXPECT_TRUE(List()->topLevelItem(2)->isSelected());
         Control<QAbstractButton>(1006)->click();
       }},
      {[this] { SetText(1002, m_dir / "nowhere"); }, "Folder not found.\n[" + m_dir / "nowhere]",
       "1002", [this] { SetText(1002, m_dir / "out//"); }},
      {[this] { SetText(1003, "1"); }, "The recurrence period must be 2 years or more.", "1003",
       [this] { SetText(1003, "50"); }},
      // A case whose database information file is cut has no period: named
      // with its line, the case file box in focus.
      {[this, &kept] {
         // The cut file keeps its group heading and first value but lacks the closing line, so the
         // message can name both where the group began and where the file ends.
         kept = read_file(m_dir / "case/db.tgdb");
         write_file(m_dir / "case/db.tgdb", "&General\nPeriod_Beginning = 2001\n");
       },
       "file read error!! [" + m_dir /
                                   "case/db.tgdb: the file ends inside the group that begins on "
                                   "line 1 (no '/' line): it is cut, line 2]",
       "1001", [this, &kept] { write_file(m_dir / "case/db.tgdb", kept); }},
      // A series file whose year does not read is named with its line and
      // its row selected.
      {[this, &kept] {
         kept = read_file(m_dir / "obs/2002.csv");
         write_file(m_dir / "obs/2002.csv", "# header\nabc,1,1\n");
       },
       "file read error!! [" +
           m_dir / "obs/2002.csv: the year = abc is not a whole number, line 2]",
       "1009",
       [this, &kept] {
         // Row 1 is the file of 2002, the one that was damaged.
         EXPECT_TRUE(List()->topLevelItem(1)->isSelected());
         write_file(m_dir / "obs/2002.csv", kept);
       }},
      // Database 2001-2002; a series of 1958 is named with its row selected.
      {[this] { Add({m_dir / "obs/1958.csv"}); },
       "There is no period covered.\nThe period of the database of the typhoon case which you "
       "chose is '2001'-'2002'.",
       "1009", [this] { EXPECT_TRUE(List()->topLevelItem(2)->isSelected()); }},
  };
  for (const Step& step : steps) {
    step.change();
    // Exactly one new call per run shows that RUN stops at the first failed check.
    const std::size_t before = m_ui.calls().size();
    m_ui.ExpectMessage();
    Run();
    ASSERT_EQ(m_ui.calls().size(), before + 1) << step.message;
    EXPECT_EQ(m_ui.LastMessage(), step.message);
    // The focus is compared twice: it must be on the control already when the message appears, and
    // still be there after RUN has returned.
    EXPECT_EQ(m_ui.m_focusAtMessage.back(), step.focus) << step.message;
    EXPECT_EQ(ControlId(m_dlg.focusWidget()), step.focus) << step.message;
    step.mend();
  }
  // A refused run must leave nothing behind, neither the control file nor the results folder.
  EXPECT_FALSE(exists(m_dir / "out/Site A_DivideWindVelocity.tvi"));
  EXPECT_FALSE(exists(m_dir / "out/Site A"));
}

// A complete run on the built engines. The expected files come from different stages, so a stage
// that is left out shows as a missing file.
TEST_F(BlendDesk1DlgTest, RunOnTheEnginesWritesMaximaFitsAndClasses) {
  PrepareRun();
  Run();
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  // Each wait cursor that was set has been taken back.
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
  const std::string results = m_dir / "out/Site A/";
  // The first control file lies beside the results folder, not in it.
  EXPECT_TRUE(exists(m_dir / "out/Site A_DivideWindVelocity.tvi"));
  EXPECT_EQ(read_file(results + "ymax.dat"), rirud1_test::kYmax);
  EXPECT_TRUE(exists(results + "ObservationCyclone.csv"));
  EXPECT_TRUE(exists(results + "ExtratropicalCyclone_2point.csv"));
  EXPECT_TRUE(exists(results + "ws_class.dat"));
  const std::string wcd = read_file(results + "TyphoonWCD.tvi");
  // The number of years counts both ends of the period: 2001 to 2002 gives simu_year = 2.
  for (const char* line : {"data_kind = 2", "ws_column = 7", "header_row_num = 0", "simu_year = 2"})
    EXPECT_NE(wcd.find(line), std::string::npos) << line << "\n" << wcd;
  EXPECT_TRUE(Control(1007)->isEnabled());

  // BlendDesk3's U_E on this ymax.dat is TSB_Razez2's U50 of the two-point file.
  blenddesk::YmaxData ymax;
  ASSERT_TRUE(blenddesk::ReadYmaxFile(results + "ymax.dat", ymax));
  std::vector<blenddesk::TwoPointRecord> points;
  ASSERT_TRUE(blenddesk::ReadTwoPointFile(results + "ExtratropicalCyclone_2point.csv", points));
  ASSERT_EQ(points.size(), 3u);
  // Ties the two tools together: the speed computed from the seasonal average and sigma in
  // ymax.dat must agree with the third record of the fit. The period is the dialog's default of
  // 50. Both values come from numbers written as text, hence a tolerance instead of equality.
  EXPECT_NEAR(blenddesk::SeasonalRecurrenceSpeed(ymax.Parameters[1].average_v,
                                                 ymax.Parameters[1].sigma_u, 50),
              points[2].U, 1e-4);
}

TEST_F(BlendDesk1DlgTest, ViewShowsTheRunsGraphWithTheSeasonalDesignPointAndItsList) {
  PrepareRun();
  Run();
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();
  const std::string results = m_dir / "out/Site A/";
  std::vector<blenddesk::TwoPointRecord> points;
  ASSERT_TRUE(blenddesk::ReadTwoPointFile(results + "ExtratropicalCyclone_2point.csv", points));
  ASSERT_EQ(points.size(), 3u);
  // Set inside the handler. Without it the test would pass even if View opened no dialog at all.
  bool shown = false;
  m_dlg.m_exec = [&](QDialog& dialog) {
    auto* graph = dynamic_cast<CDlgViewGraph*>(&dialog);
    EXPECT_NE(graph, nullptr);
    // ASSERT cannot be used in a function returning int, so the handler leaves by hand when the
    // cast fails.
    if (!graph) return 0;
    shown = true;
    EXPECT_EQ(graph->windowTitle(), "View");
    EXPECT_FALSE(graph->CurveRows().empty());
    // Index 1 is the seasonal origin. Speed and Y must equal the third record exactly, since the
    // graph takes them from the same file and does not compute them anew.
    EXPECT_EQ(graph->GuideRun().Points[1].U, points[2].U);
    EXPECT_EQ(graph->GuideRun().Points[1].Y, points[2].Pairs[1].Y);
    // Triggers the menu action that opens the list window.
    graph->findChild<QAction*>("32771")->trigger();
    EXPECT_NE(graph->ListWindow(), nullptr);
    if (graph->ListWindow()) {
      // Two observed years, the first line of the text the headings.
      EXPECT_EQ(graph->ListWindow()->findChild<QTreeWidget*>("1009")->topLevelItemCount(), 2);
      // rfind with position 0 can match only at the start, so the result 0 means the text begins
      // with the heading.
      EXPECT_EQ(graph->ListWindow()->ListText().rfind("\"Year\",", 0), 0u);
    }
    return 0;
  };
  Control<QAbstractButton>(1007)->click();
  EXPECT_TRUE(shown);
}

// A failing engine ends the run, so the steps after it leave no files.
TEST_F(BlendDesk1DlgTest, SeriesWithoutTyphoonMaximaStopBeforeTheClasses) {
  PrepareRun();
  List()->topLevelItem(0)->setSelected(true);
  Control<QAbstractButton>(1006)->click();  // only 2002 is left: no typhoon record
  m_ui.ExpectMessage();
  Run();
  // The exit code is written with five digits: 255 becomes 00255.
  EXPECT_EQ(m_ui.LastMessage(), "Proccess Error. ExitCode=[00255]\n");
  // This control file says nothing about how far the run came, as it is written before the first
  // engine starts. The absence of TyphoonWCD.tvi is what shows the stop.
  EXPECT_TRUE(exists(m_dir / "out/Site A/TSB_Razez2.tvi"));
  EXPECT_FALSE(exists(m_dir / "out/Site A/TyphoonWCD.tvi"));
  EXPECT_FALSE(exists(m_dir / "out/Site A/ws_class.dat"));
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST_F(BlendDesk1DlgTest, DescriptionSiteAWithTheTyphoonDatabaseOf1961To2007) {
  // The oracle's layout: description "Site A" in /out gives the phase-1
  // control file beside the results folder and the classes' file in it.
  WriteCase(m_dir / "case", 1961, 2007);
  write_file(m_dir / "case/rsim_time101.txt", rirud1_test::kTable);
  write_file(m_dir / "obs/2001.csv", rirud1_test::kObs2001);
  std::filesystem::create_directories(m_dir / "out");
  const std::string program =
      MakeStandInProgramFolder(m_dir / "bin", {"TSB_Rirud1", "TSB_Razez2", "TSB_WCD"});
  FocusNotingUi ui;
  // A dialog of its own, because the fixture's one is bound to the build's program folder.
  TestDlg1 dlg(ToolCommandLine{}, QString(), QString::fromStdString(program), &ui);
  dlg.m_choices.push_back({m_dir / "obs/2001.csv"});
  dlg.OnAddSeries();
  dlg.findChild<QLineEdit*>("1000")->setText("Site A");
  dlg.findChild<gui::CEditBrowseCtrl*>("1001")->setText(
      QString::fromStdString(m_dir / "case/CaseData.tvi"));
  dlg.findChild<gui::CEditBrowseCtrl*>("1002")->setText(QString::fromStdString(m_dir / "out"));

  // Each engine ending with a code stops the run there, after its message.
  const std::string out = m_dir / "out/", results = m_dir / "out/Site A/";
  // The expected log of a full run. The first engine works in the output folder, the other two in
  // the results folder, and each gets the full path of its control file.
  const std::vector<std::string> all = {
      "TSB_Rirud1|" + out + "Site A_DivideWindVelocity.tvi|" + out,
      "TSB_Razez2|" + results + "TSB_Razez2.tvi|" + results,
      "TSB_WCD|" + results + "TyphoonWCD.tvi|" + results,
  };
  const char* engines[] = {"TSB_Rirud1", "TSB_Razez2", "TSB_WCD"};
  // With stop at 0, 1 or 2 that engine fails; with 3 none does.
  for (std::size_t stop = 0; stop <= 3; ++stop) {
    std::filesystem::remove(program + "COMMON/calls.log");
    std::filesystem::remove_all(results);
    for (const char* e : engines) std::filesystem::remove(program + "COMMON/" + e + ".code");
    if (stop < 3) {
      write_file(program + "COMMON/" + engines[stop] + ".code", "2");
      ui.ExpectMessage();
    }
    dlg.OnRun();
    const std::vector<std::string> calls = StandInCalls(program);
    // The failing engine itself is logged too, hence stop + 1 lines: stop = 1 expects TSB_Rirud1
    // and TSB_Razez2. The minimum keeps the round without a failure at three.
    EXPECT_EQ(calls, std::vector<std::string>(all.begin(),
                                              all.begin() + std::min<std::size_t>(stop + 1, 3)))
        << stop;
    if (stop < 3) EXPECT_EQ(ui.LastMessage(), "Proccess Error. ExitCode=[00002]\n");
  }
  // One message for each of the three failing rounds and none for the last.
  EXPECT_EQ(ui.calls().size(), 3u);
  // Written by the last round. The years 1961 to 2007, both counted, give simu_year = 47.
  const std::string wcd = read_file(results + "TyphoonWCD.tvi");
  for (const char* line :
       {"data_kind = 2", "ws_column = 7", "header_row_num = 0", "simu_year = 47"})
    EXPECT_NE(wcd.find(line), std::string::npos) << line << "\n" << wcd;
  EXPECT_EQ(dlg.Divide().periodStart, 1961);
  EXPECT_EQ(dlg.Divide().periodEnd, 2007);
}

TEST_F(BlendDesk1DlgTest, ControlFileThatCannotBeWrittenStopsWithItsName) {
  PrepareRun();
  // Writing a file below this path makes TSB_Razez2.tvi a folder, which cannot be opened for
  // writing as a file.
  write_file(m_dir / "out/Site A/TSB_Razez2.tvi/keep", "");
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(m_ui.LastMessage(), "A file does not open.\n[" + m_dir / "out/Site A/TSB_Razez2.tvi]");
  EXPECT_FALSE(exists(m_dir / "out/Site A/ymax.dat"));  // TSB_Rirud1 did not run
}

// A run with a period other than the default leaves files behind, and a second dialog then has to
// recover its inputs from them.
TEST_F(BlendDesk1DlgTest, ImportReadsTheResultsFolderAndABrowseRefillsFromTheSettings) {
  PrepareRun();
  // Differs from the default of 50, so that finding 100 after the import proves it was read.
  SetText(1003, "100");
  Run();
  ASSERT_EQ(m_ui.calls().size(), 0u) << m_ui.LastMessage();

  // Starts with empty inputs and its own settings folder, but shares the service, so its calls are
  // added to the same list.
  TestDlg1 other(ToolCommandLine{}, QString::fromStdString(m_dir / "settings/"),
                 BuildProgramFolder(), &m_ui);
  m_ui.ExpectFileDialog(m_dir / "out/Site A_DivideWindVelocity.tvi");
  other.OnImportSettings();
  // The import suggests the settings folder and the plain file name, not the place the test
  // answers with.
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "settings/");
  EXPECT_EQ(m_ui.calls().back().file_request.file_name, "DivideWindVelocity.tvi");
  EXPECT_EQ(other.findChild<QLineEdit*>("1000")->text(), "Site A");
  EXPECT_EQ(other.findChild<QLineEdit*>("1003")->text(), "100");  // from Site A/TSB_Razez2.tvi
  EXPECT_EQ(other.Series().size(), 2u);
  EXPECT_EQ(other.Divide().caseFile, m_dir / "case/CaseData.tvi");
  // View is enabled although this dialog has not run anything: the imported settings lead to
  // existing results.
  EXPECT_TRUE(other.findChild<QWidget*>("1007")->isEnabled());

  // A browse that puts a case into the box refills the typed description.
  other.findChild<QLineEdit*>("1000")->setText("typed");
  auto* caseBox = other.findChild<gui::CEditBrowseCtrl*>("1001");
  // Emptied first, so that the browse is what puts a case into the box.
  caseBox->setText("");
  m_ui.ExpectFileDialog(m_dir / "case2/CaseData.tvi");
  caseBox->OnBrowse();
  // The typed text is replaced by the description held in the settings, while the case file is the
  // newly chosen one. The test never creates case2, so the browse takes the path as it is given.
  EXPECT_EQ(other.findChild<QLineEdit*>("1000")->text(), "Site A");
  EXPECT_EQ(caseBox->text(), QString::fromStdString(m_dir / "case2/CaseData.tvi"));
  EXPECT_EQ(other.Divide().caseFile, m_dir / "case2/CaseData.tvi");
}

// In tool mode the case is chosen from the project's cases, not typed as a path.
TEST(BlendDesk1ToolMode, RunAsksForACaseAndTakesItsFolderInTheProject) {
  TempDir dir;
  gui::ProjectData project;
  project.TyphoonCases.resize(1);
  project.TyphoonCases[0].CaseName = "T1";
  project.OffshoreCases.resize(1);
  project.OffshoreCases[0].CaseName = "O1";
  ASSERT_TRUE(gui::WriteProjectFile(dir / "proj.tgp", project));
  ToolCommandLine line;
  line.IsToolMode = true;
  line.ProjectFolder = dir.path();
  line.ProjectFileName = "proj.tgp";
  FocusNotingUi ui;
  ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  // The program folder can stay empty, because both runs end at a check before an engine is
  // needed.
  TestDlg1 dlg(line, QString::fromStdString(dir / "Library/CompositionWxmix/"), QString(), &ui);
  ui.m_dialog = &dlg;
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  auto* cases = dlg.findChild<QComboBox*>("1012");
  // One entry for the typhoon case and one for the offshore case, with nothing chosen at the
  // start.
  ASSERT_EQ(cases->count(), 2);
  EXPECT_EQ(cases->currentIndex(), -1);
  EXPECT_TRUE(dlg.findChild<QWidget*>("1001")->isHidden());
  EXPECT_TRUE(dlg.findChild<QWidget*>("1013")->isHidden());
  dlg.findChild<QLineEdit*>("1000")->setText("Site A");
  ui.ExpectMessage();
  dlg.OnRun();
  EXPECT_EQ(ui.LastMessage(), "Please select the \"TALVEN Gale case\".");
  EXPECT_EQ(ui.m_focusAtMessage.back(), "1012");
  // Entry 1 is the offshore case O1. Its folder does not exist, so the message reveals the path
  // built from the project folder, the kind of case and its name.
  cases->setCurrentIndex(1);
  ui.ExpectMessage();
  dlg.OnRun();
  EXPECT_EQ(ui.LastMessage(), "File not found.\n[" + dir / "Project/Offshore/O1/CaseData.tvi]");
  // The focus goes to the case list 1012, since the file box 1001 is hidden in this mode.
  EXPECT_EQ(ui.m_focusAtMessage.back(), "1012");
}

}  // namespace
}  // namespace tg::tools
