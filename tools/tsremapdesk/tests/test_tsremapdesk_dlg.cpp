// TsRemapDesk's dialog driven offscreen through its controls' object names,
// with a scripted UI service that notes where the focus stands at each
// message; RUN goes through the real runner and the built TsRemap.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "tools/tsremapdesk/CTsRemapDeskDlg.h"

namespace tg::tools {
namespace {

using gui::ScriptedUiService;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// The control id (object name) of the control that holds `widget`.
QString ControlId(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    bool isNumber = false;
    widget->objectName().toInt(&isNumber);
    if (isNumber) return widget->objectName();
  }
  return {};
}

// Notes the focused control of the dialog when each message is shown.
class FocusNotingUi : public ScriptedUiService {
 public:
  QWidget* m_dialog = nullptr;
  std::vector<QString> m_focusAtMessage;
  gui::MessageAnswer ShowMessage(const std::string& text, gui::MessageButtons buttons,
                                 gui::MessageIcon icon) override {
    m_focusAtMessage.push_back(ControlId(m_dialog ? m_dialog->focusWidget() : nullptr));
    return ScriptedUiService::ShowMessage(text, buttons, icon);
  }
};

// The program folder of the build: the engines lie in its "COMMON/".
QString BuildProgramFolder() {
  std::string engine = tg::testing::engine_path("TsRemap");
  return QString::fromStdString(
      engine.substr(0, engine.size() - std::string("COMMON/TsRemap").size()));
}

// A comparison result with 16 direction sectors at 0, 22.5, ...: sector 0
// ratio 1.1, change 20, gust 1.5; the others 1.0, 0, 1.3.
std::string RatioCsv(const std::string& firstLine = fmt::format("{:10d}", 16)) {
  std::string s = firstLine + "\n";
  s += "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
       "winddirection(pickup),\n";
  for (int i = 0; i < 16; ++i) {
    const double r = i == 0 ? 1.1 : 1.0, c = i == 0 ? 20.0 : 0.0, g = i == 0 ? 1.5 : 1.3;
    s += fmt::format("{:3d},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},\n", i + 1,
                     22.5 * i, 12.0, r, c, g, 22.5 * i);
  }
  return s;
}

// Three header lines, then two records (speed column 7, direction column 8).
const char* kSeries =
    "# station 101\n"
    "\n"
    "year,month,day,hour,minute,flag,ws,wd,\n"
    "2001,1,1,0,10,ok,10.0,350.0,\n"
    "2001,1,1,0,20,ok,10.0,180.0,\n";

class TsRemapDeskDlgTest : public ::testing::Test {
 protected:
  TsRemapDeskDlgTest() {
    m_ui.m_dialog = &m_dlg;
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  template <class T = QWidget>
  T* Control(int id) {
    T* widget = m_dlg.findChild<T*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  void SetText(int id, const std::string& text) {
    if (auto* box = m_dlg.findChild<gui::CEditBrowseCtrl*>(QString::number(id)))
      box->setText(QString::fromStdString(text));
    else
      Control<QLineEdit>(id)->setText(QString::fromStdString(text));
  }
  void AddFile(const std::string& path) {
    m_ui.ExpectFileDialog(path);
    Control<QAbstractButton>(1015)->click();
  }
  // A run's inputs: a series, the ratio file and an output folder.
  void PrepareRun(const std::string& ratio = RatioCsv()) {
    write_file(m_dir / "obs/2001.csv", kSeries);
    write_file(m_dir / "ratio/extract_S1_result.csv", ratio);
    write_file(m_dir / "out/keep", "");
    AddFile(m_dir / "obs/2001.csv");
    SetText(1102, m_dir / "ratio/extract_S1_result.csv");
    SetText(1008, m_dir / "out");
    SetText(1005, "8");
  }
  std::string LastMessage() const {
    return m_ui.calls().empty() ? std::string() : m_ui.calls().back().text;
  }
  void Run() { Control<QAbstractButton>(1009)->click(); }

  TempDir m_dir;
  FocusNotingUi m_ui;
  CTsRemapDeskDlg m_dlg{QString::fromStdString(m_dir / "settings/"), BuildProgramFolder(), &m_ui};
};

TEST_F(TsRemapDeskDlgTest, StartsAtTheDefaultsWithTheSettingsFolderAsOutput) {
  EXPECT_EQ(m_dlg.windowTitle(), "Convert TimeSeries");
  EXPECT_EQ(Control<QLineEdit>(1000)->text(), "4");
  EXPECT_EQ(Control<QLineEdit>(1002)->text(), "3");
  EXPECT_TRUE(Control<QRadioButton>(1012)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(1001)->text(), "");
  EXPECT_EQ(Control<QLineEdit>(1007)->text(), "100.0");
  EXPECT_EQ(Control<QLineEdit>(1017)->text(), "360.0");
  EXPECT_EQ(Control<QLineEdit>(1022)->text(), "_conv");
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1008)->text(),
            QString::fromStdString(m_dir / "settings/"));
  EXPECT_FALSE(Control(1024)->isEnabled());
  ASSERT_EQ(m_dlg.actions().size(), 1);
  EXPECT_EQ(m_dlg.actions()[0]->text(), "バージョン情報 TsRemapDesk(&A)...");

  // The ratio file box proposes the comparison results of the settings folder.
  m_ui.ExpectFileDialog(std::nullopt);
  Control<gui::CEditBrowseCtrl>(1102)->OnBrowse();
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "settings/");
  EXPECT_EQ(m_ui.calls().back().file_request.file_name, "extract_*_result.csv");
  EXPECT_EQ(m_ui.calls().back().file_request.filters,
            std::vector<std::string>{"Wind speed ratio files (*.csv)"});
}

TEST_F(TsRemapDeskDlgTest, EnablingRulesAndDefaultHeaderRows) {
  auto enabled = [this](std::initializer_list<int> ids) {
    std::string s;
    for (int id : ids) s += Control(id)->isEnabled() ? '1' : '0';
    return s;
  };
  //                      1001 1020 1021 1002 1003
  EXPECT_EQ(enabled({1001, 1020, 1021, 1002, 1003}), "01110");
  Control<QAbstractButton>(1013)->click();
  Control<QAbstractButton>(1019)->click();  // cleared
  EXPECT_EQ(enabled({1001, 1020, 1021, 1002, 1003}), "10000");
  Control<QAbstractButton>(1019)->click();  // ticked again
  Control<QAbstractButton>(1021)->click();
  EXPECT_EQ(enabled({1001, 1020, 1021, 1002, 1003}), "11101");
  Control<QAbstractButton>(1012)->click();
  EXPECT_FALSE(Control(1001)->isEnabled());

  const std::pair<const char*, const char*> rows[] = {
      {"1", "0"}, {"10", "9"}, {"0", "0"}, {"x", "0"}, {"7abc", "6"}};
  for (const auto& [first, header] : rows) {
    SetText(1000, first);
    EXPECT_EQ(Control<QLineEdit>(1002)->text(), header) << first;
  }
}

TEST_F(TsRemapDeskDlgTest, IdentifiersAfterAddDeleteAndImport) {
  auto* list = Control<QListWidget>(1014);
  for (const char* name : {"a.csv", "b.csv", "c.csv"}) AddFile(m_dir / name);
  m_ui.ExpectFileDialog(std::nullopt);  // a cancelled Add adds nothing
  Control<QAbstractButton>(1015)->click();
  ASSERT_EQ(list->count(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list->item(row)->data(Qt::UserRole).toInt(), row);
  EXPECT_EQ(list->item(1)->text(), QString::fromStdString(m_dir / "b.csv"));

  Control<QAbstractButton>(1016)->click();  // no selection: nothing
  EXPECT_EQ(list->count(), 3);
  list->setCurrentRow(1);
  Control<QAbstractButton>(1016)->click();
  ASSERT_EQ(m_dlg.Settings().Files.size(), 2u);
  EXPECT_EQ(m_dlg.Settings().Files[1].FileName, "c.csv");
  EXPECT_EQ(list->count(), 2);

  // Import proposes TsRemapDesk.tvi in the settings folder, then in the
  // folder of the last import; identifiers are renumbered from 1.
  write_file(m_dir / "imp/TsRemapDesk.tvi",
             "&General\ntimeseries_file_num = 2\ntimeseries_file(1) = 'x.csv'\n"
             "timeseries_file(2) = 'y.csv'\nDescription = 'Site B'\nrow_last = 20\n"
             "read_to_end = .false.\n/\n");
  m_ui.ExpectFileDialog(m_dir / "imp/TsRemapDesk.tvi");
  Control<QAbstractButton>(1010)->click();
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "settings/");
  EXPECT_EQ(m_ui.calls().back().file_request.file_name, "TsRemapDesk.tvi");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(list->item(1)->text(), QString::fromStdString(m_dir / "imp/y.csv"));
  EXPECT_EQ(Control<QLineEdit>(1023)->text(), "Site B");
  EXPECT_TRUE(Control<QRadioButton>(1013)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(1001)->text(), "20");
  EXPECT_TRUE(Control(1001)->isEnabled());
  m_ui.ExpectFileDialog(std::nullopt);
  Control<QAbstractButton>(1010)->click();
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "imp/");
  AddFile(m_dir / "z.csv");
  EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 3);
}

// A hand-edited logical: the engine's forms read as it reads them, other text
// reads as false and the import says so in one warning naming file and line.
TEST_F(TsRemapDeskDlgTest, ImportTellsALogicalThatIsNoLogicalValue) {
  const std::string path = m_dir / "imp/TsRemapDesk.tvi";
  write_file(path,
             "&General\ntimeseries_file_num = 0\nread_to_end = F\nIsExtractHeader = maybe\n/");
  const std::size_t before = m_ui.calls().size();
  m_ui.ExpectFileDialog(path);
  m_ui.ExpectMessage();
  Control<QAbstractButton>(1010)->click();
  ASSERT_EQ(m_ui.calls().size(), before + 2) << LastMessage();  // the file dialog, the warning
  EXPECT_EQ(m_ui.calls().back().icon, gui::MessageIcon::Warning);
  EXPECT_EQ(LastMessage(), path +
                               ", line 4: IsExtractHeader = maybe is not a logical value (T, "
                               "F, .TRUE., .FALSE.): read as false");
  EXPECT_FALSE(m_dlg.Settings().ReadToEnd);
  EXPECT_FALSE(m_dlg.Settings().ExtractHeader);
}

TEST_F(TsRemapDeskDlgTest, EnterKeepsTheDialogOpen) {
  m_dlg.show();
  for (int id : {1000, 1023, 1022}) {
    Control(id)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Control(id), &enter);
    EXPECT_TRUE(m_dlg.isVisible()) << id;
  }
  Control<QAbstractButton>(2)->click();
  EXPECT_FALSE(m_dlg.isVisible());
  EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
}

TEST_F(TsRemapDeskDlgTest, EachRunCheckWithItsMessageAndFocus) {
  m_dlg.show();
  QApplication::setActiveWindow(&m_dlg);
  PrepareRun();
  write_file(m_dir / "obs/2002.csv", kSeries);
  AddFile(m_dir / "obs/2002.csv");
  AddFile(m_dir / "obs/gone.csv");
  struct Step {
    std::function<void()> change;  // makes the next check fail
    std::string message;
    QString focus;
    std::function<void()> mend;  // lets it pass again
  };
  // The eleven characters without blanks between them, as every dialog writes them.
  const std::string chars = "\n\t\\/:,;*?\"<>|";
  const Step steps[] = {
      {[] {}, "File not found.\n[" + m_dir / "obs/gone.csv]", "1014",
       [this] {
         Control<QListWidget>(1014)->setCurrentRow(2);
         Control<QAbstractButton>(1016)->click();
       }},
      {[this] { SetText(1102, m_dir / "ratio/none.csv"); },
       "File not found.\n[" + m_dir / "ratio/none.csv]", "1102",
       [this] { SetText(1102, " " + m_dir / "ratio/extract_S1_result.csv "); }},
      {[this] { SetText(1023, "a/b"); },
       "The following character cannot be used for the [Output file - Description]." + chars,
       "1023", [this] { SetText(1023, ""); }},
      {[this] { SetText(1008, m_dir / "nowhere"); }, "Folder not found.\n[" + m_dir / "nowhere]",
       "1008", [this] { SetText(1008, m_dir / "out//"); }},
      {[this] { SetText(1018, "<h>"); },
       "The following character cannot be used for the [Output file - Header]." + chars, "1018",
       [this] { SetText(1018, ""); }},
      // A footer with a question mark is refused with an empty header.
      {[this] { SetText(1022, "?"); },
       "The following character cannot be used for the [Output file - Footer]." + chars, "1022",
       [this] { SetText(1022, "_conv"); }},
      // The rows TsRemap would refuse: an empty first row reads as 0, and a
      // last row before the first reads no line.
      {[this] { SetText(1000, ""); }, "The first row must be 1 or more.", "1000",
       [this] { SetText(1000, "4"); }},
      {[this] {
         Control<QAbstractButton>(1013)->click();
         SetText(1001, "3");
       },
       "The last row must not come before the first row.", "1001",
       [this] { Control<QAbstractButton>(1012)->click(); }},
  };
  for (const Step& step : steps) {
    step.change();
    const std::size_t before = m_ui.calls().size();
    m_ui.ExpectMessage();
    Run();
    ASSERT_EQ(m_ui.calls().size(), before + 1) << step.message;
    EXPECT_EQ(LastMessage(), step.message);
    EXPECT_EQ(m_ui.m_focusAtMessage.back(), step.focus) << step.message;
    EXPECT_EQ(ControlId(m_dlg.focusWidget()), step.focus) << step.message;
    step.mend();
  }
  EXPECT_EQ(Control<QListWidget>(1014)->count(), 2);
  EXPECT_EQ(m_ui.wait_cursor_uses(), 0);
  EXPECT_FALSE(tg::testing::exists(m_dir / "out/TsRemapDesk.tvi"));
}

TEST_F(TsRemapDeskDlgTest, OutputThatWouldReplaceAnInputOrAnotherOutputIsRefused) {
  m_dlg.show();
  QApplication::setActiveWindow(&m_dlg);
  PrepareRun();
  // Empty header and footer, output folder = the series' folder.
  SetText(1008, m_dir / "obs/");
  SetText(1022, "");
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(LastMessage(),
            "The output file would overwrite a time series file.\n[" + m_dir / "obs/2001.csv]");
  EXPECT_EQ(m_ui.m_focusAtMessage.back(), "1022");

  // Two inputs of one name write one output.
  SetText(1022, "_conv");
  write_file(m_dir / "obs2/2001.csv", kSeries);
  AddFile(m_dir / "obs2/2001.csv");
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(LastMessage(),
            "Two time series files give the same output file.\n[" + m_dir / "obs/2001_conv.csv]");
  EXPECT_EQ(m_ui.m_focusAtMessage.back(), "1014");
  EXPECT_EQ(Control<QListWidget>(1014)->currentRow(), 1);
  EXPECT_FALSE(tg::testing::exists(m_dir / "obs/TsRemapDesk.tvi"));
}

TEST_F(TsRemapDeskDlgTest, MoreSeriesThanTheEngineReadsAreRefusedBeforeTheRun) {
  PrepareRun();
  for (int i = 0; i < 1000; ++i) {
    m_ui.ExpectFileDialog(m_dir / "obs/2001.csv");
    m_dlg.OnAddSeries();
  }
  // 1001 rows of one file: the count is refused before the names.
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(LastMessage(), "The number of time series files is over the upper limit. [max: 1000]");
  EXPECT_EQ(m_ui.m_focusAtMessage.back(), "1014");
}

TEST_F(TsRemapDeskDlgTest, RunWritesTheControlFileAndTsRemapCorrectsTheSeries) {
  PrepareRun();
  SetText(1023, "S1");
  Run();
  EXPECT_EQ(m_ui.calls().size(), 1u) << LastMessage();  // the Add dialog only
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
  const std::string control = read_file(m_dir / "out/S1_TsRemapDesk.tvi");
  EXPECT_NE(control.find("timeseries_file(1) = '../obs/2001.csv'\n"), std::string::npos);
  EXPECT_NE(control.find("output_folder = './'\n"), std::string::npos);
  EXPECT_NE(control.find("col_wd = 8\t"), std::string::npos);
  // The results go to the description's sub-folder of the output folder.
  // 10.0 m/s from 350 lies in the sector at 0: ratio 1.1, change 20, gust
  // 1.5 (the engine's own tests give these figures).
  const std::string result = read_file(m_dir / "out/S1/2001_conv.csv");
  EXPECT_NE(result.find("2001,1,1,0,10,ok,10.0,350.0,    11.00000,    16.50000,    10.00000,"
                        "     1.10000,    20.00000,     1.50000,     0.00000,\n"),
            std::string::npos)
      << result;
}

TEST_F(TsRemapDeskDlgTest, EngineFailureAndUnwritableControlFileAreShown) {
  // The ratio file's first line is not a count: TsRemap stops with 255.
  PrepareRun(RatioCsv("   abc"));
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(LastMessage(), "Proccess Error. ExitCode=[00255]\n");

  // The control file's place is taken by a folder.
  std::filesystem::remove(m_dir / "out/TsRemapDesk.tvi");
  write_file(m_dir / "out/TsRemapDesk.tvi/keep", "");
  m_ui.ExpectMessage();
  Run();
  EXPECT_EQ(LastMessage(), "A file does not open.\n[" + m_dir / "out/TsRemapDesk.tvi]");
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST(TsRemapDeskDlg, MissingEngineGivesTheRunnersMessageThenItsCode) {
  TempDir dir;
  FocusNotingUi ui;
  CTsRemapDeskDlg dlg(QString(), QString::fromStdString(dir / "bin/"), &ui);
  write_file(dir / "r.csv", RatioCsv());
  dlg.findChild<gui::CEditBrowseCtrl*>("1102")->setText(QString::fromStdString(dir / "r.csv"));
  dlg.findChild<gui::CEditBrowseCtrl*>("1008")->setText(QString::fromStdString(dir.path()));
  ui.ExpectMessage();
  ui.ExpectMessage();
  dlg.OnRun();
  ASSERT_EQ(ui.calls().size(), 2u);
  EXPECT_EQ(ui.calls()[0].text, "Error. The process not created.\n[" + dir / "bin/COMMON/TsRemap]");
  EXPECT_EQ(ui.calls()[1].text, "Proccess Error. ExitCode=[-0001]\n");
  // An empty list is no refusal: the control file names no series.
  EXPECT_NE(read_file(dir / "TsRemapDesk.tvi").find("timeseries_file_num = 0\n"),
            std::string::npos);
  // Without a settings folder the program folder stands in.
  EXPECT_EQ(dlg.SettingsFolder(), QString::fromStdString(dir / "bin/"));
}

}  // namespace
}  // namespace tg::tools
