// The main dialog, the station dialog and the mode dialog driven offscreen by
// their controls' object names, over fake volumes and a generated data tree.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/obs_to_series_settings.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/core/surf_case_file.h"
#include "tools/obstoseries/qt/CDlgEditSite.h"
#include "tools/obstoseries/qt/CDlgSelMode.h"
#include "tools/obstoseries/qt/CDlgSelectCase.h"
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace tg::obs {
namespace {

using gui::ScriptedUiService;
using tg::testing::read_file;
using tg::testing::TempDir;

template <class T>
T* Control(QWidget* dialog, const char* id) {
  T* control = dialog->findChild<T*>(QString::fromLatin1(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

QString BoxText(QWidget* dialog, const char* id) {
  return Control<gui::CEditBrowseCtrl>(dialog, id)->text();
}

void SelectRows(QTreeWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int row : rows) list->topLevelItem(row)->setSelected(true);
}

// Runs `fill` on the station dialog once it is open, then presses its OK.
void AnswerSiteDialog(std::function<void(QWidget*)> fill) {
  QTimer::singleShot(0, [fill] {
    auto* dialog = qobject_cast<CDlgEditSite*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    fill(dialog);
    Control<QAbstractButton>(dialog, "1001")->click();
  });
}

struct Fixture {
  TempDir dir;
  std::string cd = dir / "cdrom/";
  std::string tool = dir / "Project/Library/AMeDAS_TS/";
  ScriptedUiService ui;
  Fixture() {
    obs_test::WriteAmedasTree(cd, obs_test::MakeStations(3), {{2005, 1}, {2005, 2}});
    std::filesystem::create_directories(tool);
    EXPECT_TRUE(gui::EnsureObsToSeriesIni(tool));  // as the Tools menu leaves it
  }
  std::vector<VolumeInfo> Volumes() const {
    return {{"/", "ext4", "", true}, {cd, "iso9660", "AMEDAS", true}};
  }
  // As the Tools menu starts the program: "/tool" and the settings file.
  ObsToSeriesStart Start() const {
    const tools::ToolCommandLine line =
        tools::ParseToolCommandLine({"/tool", tool + "ObsToSeries.ini"}, "/opt/tg/", "/");
    return StartFromCommandLine(line, QStringLiteral("/opt/tg/"));
  }
};

TEST(ObsToSeriesDlg, StartLoadAndConvertAsTheToolsMenuStartsIt) {
  Fixture f;
  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  auto* drives = Control<QComboBox>(&dlg, "1032");
  ASSERT_EQ(drives->count(), 3);
  EXPECT_EQ(drives->itemText(1).toStdString(), f.cd + " [ CD-ROM (AMEDAS) ]");
  EXPECT_EQ(drives->itemText(2), QStringLiteral("Browse..."));
  EXPECT_EQ(drives->currentIndex(), 1);  // the CD-ROM
  EXPECT_EQ(dlg.DriveRoots().back(), f.cd);
  // The default file's empty data folder reads as the file's own folder, and
  // the project folder too; the CD-ROM is taken only when the user picks it.
  const std::string toolFolder = f.tool.substr(0, f.tool.size() - 1);
  EXPECT_EQ(BoxText(&dlg, "1021").toStdString(), toolFolder);
  EXPECT_FALSE(Control<QWidget>(&dlg, "1021")->isEnabled());
  EXPECT_EQ(BoxText(&dlg, "1023").toStdString(), f.tool);  // './' of the default file
  EXPECT_FALSE(Control<QWidget>(&dlg, "1004")->isEnabled());
  EXPECT_EQ(dlg.SettingsPath(), f.tool + "ObsToSeries.ini");
  EXPECT_EQ(dlg.ClipSettings().m_projectFolder, toolFolder);
  EXPECT_EQ(BoxText(&dlg, "1022"), QString());  // the default file's empty index folder
  EXPECT_TRUE(Control<QWidget>(&dlg, "1031")->isHidden());
  // The clipping group is offered, unchecked, its case controls disabled.
  for (const char* shown : {"1033", "1101", "1102", "1011"}) {
    EXPECT_FALSE(Control<QWidget>(&dlg, shown)->isHidden()) << shown;
  }
  EXPECT_FALSE(Control<QAbstractButton>(&dlg, "1033")->isChecked());
  EXPECT_FALSE(Control<QWidget>(&dlg, "1011")->isEnabled());

  drives->setCurrentIndex(1);
  dlg.OnDriveChanged();
  EXPECT_EQ(BoxText(&dlg, "1021").toStdString(), f.cd);
  EXPECT_EQ(BoxText(&dlg, "1022"), QString());
  Control<QAbstractButton>(&dlg, "1003")->click();
  auto* months = Control<QTreeWidget>(&dlg, "1026");
  auto* sites = Control<QTreeWidget>(&dlg, "1027");
  ASSERT_EQ(months->topLevelItemCount(), 2);
  EXPECT_EQ(months->selectedItems().size(), 2);  // "All" is checked
  EXPECT_EQ(months->topLevelItem(0)->text(2), QStringLiteral("CD1/am100501/"));
  EXPECT_EQ(months->topLevelItem(0)->text(3), QStringLiteral("3"));
  ASSERT_EQ(sites->topLevelItemCount(), 3);
  EXPECT_EQ(sites->topLevelItem(1)->text(1), QStringLiteral("大手町"));
  EXPECT_EQ(sites->topLevelItem(1)->text(2), QStringLiteral("10002"));
  EXPECT_FALSE(Control<QWidget>(&dlg, "1004")->isEnabled());  // no station chosen

  // Load again keeps the chosen stations chosen.
  SelectRows(sites, {0, 2});
  Control<QAbstractButton>(&dlg, "1003")->click();
  ASSERT_EQ(sites->selectedItems().size(), 2);
  EXPECT_TRUE(sites->topLevelItem(2)->isSelected());
  EXPECT_FALSE(Control<QWidget>(&dlg, "1005")->isEnabled());  // Edit wants exactly one
  EXPECT_TRUE(Control<QWidget>(&dlg, "1008")->isEnabled());
  ASSERT_TRUE(Control<QWidget>(&dlg, "1004")->isEnabled());

  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1004")->click();
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text, "Finished.");
  // No sub-folder per station in the default file; both months in one file.
  const std::string file = read_file(f.tool + "10003_2005.csv");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3 + 52560);
  EXPECT_TRUE(tg::testing::exists(f.tool + "10001_2005.csv"));
  EXPECT_FALSE(tg::testing::exists(f.tool + "10002_2005.csv"));
  const std::string ini = read_file(f.tool + "ObsToSeries.ini");
  EXPECT_NE(ini.find("Output_Folder = './',\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("AMeDAS_Data_Folder = '../../../cdrom/',\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("IsClipTSurf = '.false.',"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Index_Folder = '',"), std::string::npos) << ini;

  // The next start reads the empty index folder back as empty, so Load finds
  // the stations again, and it still offers clipping after it was off.
  {
    ScriptedUiService ui;
    CObsToSeriesDlg again(
        f.Start(), [&f] { return f.Volumes(); }, &ui);
    EXPECT_EQ(BoxText(&again, "1022"), QString());
    Control<QAbstractButton>(&again, "1003")->click();
    EXPECT_EQ(Control<QTreeWidget>(&again, "1027")->topLevelItemCount(), 3);
    auto* clip = Control<QAbstractButton>(&again, "1033");
    EXPECT_FALSE(clip->isHidden());
    EXPECT_FALSE(clip->isChecked());
    clip->click();
    EXPECT_TRUE(Control<QWidget>(&again, "1011")->isEnabled());
  }

  // An output folder that does not exist: Convert disabled, and refused.
  auto* output = Control<gui::CEditBrowseCtrl>(&dlg, "1023");
  output->setText(QString::fromStdString(f.dir / "missing"));
  EXPECT_FALSE(Control<QWidget>(&dlg, "1004")->isEnabled());
  f.ui.ExpectMessage();
  dlg.OnConvert();
  EXPECT_EQ(f.ui.calls().back().text, "The specified folder is not found.");
  output->setText(QString::fromStdString(f.dir.path()));
  EXPECT_TRUE(Control<QWidget>(&dlg, "1004")->isEnabled());
}

// A settings file refused at the start is shown, and a convert afterwards
// leaves it byte for byte: nothing read with errors is saved over it.
TEST(ObsToSeriesDlg, RefusedSettingsFileIsNeverSavedOver) {
  Fixture f;
  const std::string ini = f.tool + "ObsToSeries.ini";
  const std::string damaged = "&AMeDAS_Parameter\nOutput_Folder = './',\nBrowse_Folder = 1x\n/\n";
  tg::testing::write_file(ini, damaged);
  f.ui.ExpectMessage();
  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text,
            "file read error!! [" + ini + ": Browse_Folder = 1x is not a whole number, line 3]");
  auto* drives = Control<QComboBox>(&dlg, "1032");
  drives->setCurrentIndex(1);
  dlg.OnDriveChanged();
  Control<gui::CEditBrowseCtrl>(&dlg, "1023")->setText(QString::fromStdString(f.tool));
  Control<QAbstractButton>(&dlg, "1003")->click();
  SelectRows(Control<QTreeWidget>(&dlg, "1027"), {0});
  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1004")->click();
  EXPECT_EQ(f.ui.calls().back().text, "Finished.");
  dlg.OnCloseDialog();
  EXPECT_EQ(read_file(ini), damaged);
}

// The path of a generated observation file, found without regard to case.
std::string FindTreeFile(const std::string& root, const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (tg::iequals(entry.path().filename().string(), name)) return entry.path().string();
  }
  return {};
}

// A damaged observation file stops Convert before anything is written: the
// coded error is shown, an earlier year file keeps its bytes, no other year
// file is made and the settings file is not rewritten.
TEST(ObsToSeriesDlg, DamagedObservationFileIsShownAndNothingIsWritten) {
  Fixture f;
  const std::string damaged = FindTreeFile(f.cd, ObsInputFileName(2, 2005, 10002));
  ASSERT_FALSE(damaged.empty());
  std::string text = read_file(damaged);
  // The first data line's time code is not a number.
  text.replace(text.find('\n') + 1, 4, "00x1");
  tg::testing::write_file(damaged, text);
  const std::string earlier = f.tool + "10001_2005.csv";
  const std::string earlierText = "# a\n# b\n# c\n2005, 01, 01, 00, 10, 0.0, 1.0, 0.0, 0.0, 0.0\n";
  tg::testing::write_file(earlier, earlierText);
  const std::string ini = read_file(f.tool + "ObsToSeries.ini");

  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  Control<QComboBox>(&dlg, "1032")->setCurrentIndex(1);
  dlg.OnDriveChanged();
  Control<QAbstractButton>(&dlg, "1003")->click();
  SelectRows(Control<QTreeWidget>(&dlg, "1027"), {0, 1, 2});
  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1004")->click();
  ASSERT_EQ(f.ui.calls().size(), 1u);
  const auto& box = f.ui.calls()[0];
  EXPECT_EQ(box.icon, gui::MessageIcon::Error);
  EXPECT_EQ(box.text.rfind("file read error!! [" + damaged +
                               ": the time code = 00x1 is not a whole number, line 2]",
                           0),
            0u)
      << box.text;
  EXPECT_EQ(read_file(earlier), earlierText);
  for (const char* other : {"10002_2005.csv", "10003_2005.csv"})
    EXPECT_FALSE(tg::testing::exists(f.tool + other)) << other;
  EXPECT_EQ(read_file(f.tool + "ObsToSeries.ini"), ini);
}

// Public files as they come: a station index whose last record is cut and
// an observation file cut inside a day block are read; Load and Convert say
// which file was read in part.
TEST(ObsToSeriesDlg, FilesReadInPartAreNamed) {
  Fixture f;
  const std::string index = f.cd + "CD1/idx/idx2005.07";
  tg::testing::write_file(index, read_file(index) + "10009");
  const std::string cut = FindTreeFile(f.cd, ObsInputFileName(2, 2005, 10002));
  ASSERT_FALSE(cut.empty());
  const std::string text = read_file(cut);
  tg::testing::write_file(cut, text.substr(0, text.rfind('\n', text.size() / 2) + 1) + "\x1A");

  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  Control<QComboBox>(&dlg, "1032")->setCurrentIndex(1);
  dlg.OnDriveChanged();
  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1003")->click();
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text.rfind(index + ", line 4: the last record holds 5 of 52 bytes", 0),
            0u)
      << f.ui.calls()[0].text;
  QTreeWidget* sites = Control<QTreeWidget>(&dlg, "1027");
  ASSERT_EQ(sites->topLevelItemCount(), 4);
  SelectRows(sites, {0, 1, 2});
  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1004")->click();
  ASSERT_EQ(f.ui.calls().size(), 2u);
  const std::string& finished = f.ui.calls()[1].text;
  EXPECT_EQ(finished.rfind("Finished.", 0), 0u) << finished;
  EXPECT_NE(finished.find("Observation files read in part (1):\n  " + cut + ", line "),
            std::string::npos)
      << finished;
  EXPECT_NE(finished.find("the lines read are kept"), std::string::npos) << finished;
  EXPECT_TRUE(tg::testing::exists(f.tool + "10002_2005.csv"));
}

TEST(ObsToSeriesDlg, DriveChoiceSetsTheFolders) {
  Fixture f;
  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  auto* drives = Control<QComboBox>(&dlg, "1032");
  drives->setCurrentIndex(2);
  dlg.OnDriveChanged();  // "Browse...": the start entry's root and its idx/
  EXPECT_EQ(BoxText(&dlg, "1022").toStdString(), f.cd + "idx/");
  EXPECT_TRUE(Control<QWidget>(&dlg, "1021")->isEnabled());
  EXPECT_TRUE(Control<QWidget>(&dlg, "1022")->isEnabled());
  drives->setCurrentIndex(0);
  dlg.OnDriveChanged();
  EXPECT_EQ(BoxText(&dlg, "1021"), QStringLiteral("/"));
  EXPECT_EQ(BoxText(&dlg, "1022"), QString());
  EXPECT_FALSE(Control<QWidget>(&dlg, "1022")->isEnabled());

  // A machine without CD-ROM: no start entry, "Browse..." carries "/".
  ScriptedUiService ui;
  CObsToSeriesDlg plain(
      {},
      [] {
        return std::vector<VolumeInfo>{{"/", "ext4", "", true}};
      },
      &ui);
  EXPECT_EQ(Control<QComboBox>(&plain, "1032")->currentIndex(), -1);
  EXPECT_EQ(plain.DriveRoots().back(), "/");
  EXPECT_EQ(BoxText(&plain, "1021"), QString());
  EXPECT_EQ(plain.SettingsPath(), "ObsToSeries.ini");  // program folder unknown here
  // Started without settings: the first CD-ROM's root is the data folder.
  ScriptedUiService ui2;
  CObsToSeriesDlg bare(
      {QString(), QString(), QStringLiteral("/opt/tg/"), false}, [&f] { return f.Volumes(); },
      &ui2);
  EXPECT_EQ(BoxText(&bare, "1021").toStdString(), f.cd);
  EXPECT_EQ(bare.SettingsPath(), "/opt/tg/ObsToSeries.ini");

  // Settings with Browse_Folder 1 select "Browse..." and show their folders.
  gui::ObsToSeriesSettings s;
  s.m_nBrowseFolder = 1;
  s.m_strDataFolder = f.cd;
  s.m_strIndexFolder = f.cd + "CD1/idx/";
  s.m_strOutputFolder = f.tool;
  ASSERT_TRUE(SaveObsToSeriesIni(s, f.tool + "ObsToSeries.ini", nullptr));
  CObsToSeriesDlg browse(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  EXPECT_EQ(Control<QComboBox>(&browse, "1032")->currentIndex(), 2);
  EXPECT_TRUE(Control<QWidget>(&browse, "1022")->isEnabled());
  EXPECT_EQ(BoxText(&browse, "1022").toStdString(), f.cd + "CD1/idx/");
}

TEST(ObsToSeriesDlg, StationTableNewEditDelete) {
  Fixture f;
  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  Control<QComboBox>(&dlg, "1032")->setCurrentIndex(1);
  dlg.OnDriveChanged();
  Control<QAbstractButton>(&dlg, "1003")->click();
  auto* sites = Control<QTreeWidget>(&dlg, "1027");
  // After deleting the second of three stations, the row showing the third
  // station edits the third station.
  SelectRows(sites, {1});
  Control<QAbstractButton>(&dlg, "1008")->click();
  ASSERT_EQ(dlg.Stations().size(), 2u);
  EXPECT_EQ(sites->topLevelItem(1)->text(2), QStringLiteral("10003"));
  SelectRows(sites, {1});
  AnswerSiteDialog([](QWidget* site) {
    EXPECT_EQ(site->windowTitle(), QStringLiteral("Site - Edit"));
    EXPECT_EQ(Control<QLineEdit>(site, "1101")->text(), QStringLiteral("10003"));
    Control<QLineEdit>(site, "1102")->setText(QStringLiteral("新名"));
  });
  Control<QAbstractButton>(&dlg, "1005")->click();
  EXPECT_EQ(dlg.Stations()[1].m_number, 10003);
  EXPECT_EQ(dlg.Stations()[1].m_nameKanji, "新名");
  EXPECT_EQ(sites->topLevelItem(1)->text(1), QStringLiteral("新名"));

  AnswerSiteDialog([](QWidget* site) {
    EXPECT_EQ(site->windowTitle(), QStringLiteral("Site - New"));
    EXPECT_EQ(Control<QLineEdit>(site, "1101")->text(), QString());
    Control<QLineEdit>(site, "1101")->setText(QStringLiteral("47662"));
  });
  Control<QAbstractButton>(&dlg, "1007")->click();
  ASSERT_EQ(sites->topLevelItemCount(), 3);
  EXPECT_EQ(sites->topLevelItem(2)->text(2), QStringLiteral("47662"));
  EXPECT_EQ(sites->topLevelItem(2)->text(0), QStringLiteral("3"));
}

TEST(CDlgEditSite, FieldsReadAsTheStationTableStoresThem) {
  struct Case {
    const char* id;
    const char* minutes;
    bool accepted;
    int number, tenths;
  } cases[] = {
      {"12345", "12.25", true, 12345, 123},  // 122.5 rounds away from zero
      {"12345", "-0.25", true, 12345, -3},   // -2.5 -> -3
      {"abc", "x", true, 0, 0},              // letters only: station 0, minutes 0
      {"12ab", "7", true, 12, 70},
      {"", "1", false, 0, 0},
      {"-5", "1", false, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedUiService ui;
    CDlgEditSite site(QStringLiteral("New"), StationRecord{}, &ui);
    Control<QLineEdit>(&site, "1101")->setText(QString::fromLatin1(c.id));
    Control<QLineEdit>(&site, "1106")->setText(QString::fromLatin1(c.minutes));
    if (!c.accepted) ui.ExpectMessage();
    site.OnOkClicked();
    EXPECT_EQ(site.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << c.id;
    if (c.accepted) {
      EXPECT_EQ(site.Station().m_number, c.number) << c.id;
      EXPECT_EQ(site.Station().m_latitudeMinutes10, c.tenths) << c.minutes;
    } else {
      ASSERT_EQ(ui.calls().size(), 1u);
      EXPECT_EQ(ui.calls()[0].text, "[Site ID] is not right.");
    }
  }
  // Shown again: minutes as "%.1f"; texts limited to display columns.
  StationRecord s;
  s.m_number = 5;
  s.m_latitudeMinutes10 = 123;
  ScriptedUiService ui;
  CDlgEditSite site(QStringLiteral("Edit"), s, &ui);
  EXPECT_EQ(Control<QLineEdit>(&site, "1101")->text(), QStringLiteral("00005"));
  EXPECT_EQ(Control<QLineEdit>(&site, "1106")->text(), QStringLiteral("12.3"));
  auto* kanji = Control<QLineEdit>(&site, "1102");
  kanji->setText(QString());
  kanji->insert(QStringLiteral("東京都千代田区大"));  // 8 full-width = 16 columns > 14
  EXPECT_TRUE(kanji->text().isEmpty());
  kanji->insert(QStringLiteral("東京都千代田区"));  // 14 columns
  EXPECT_EQ(kanji->text(), QStringLiteral("東京都千代田区"));
}

TEST(CDlgSelMode, OnlyFromCdRomLeadsOn) {
  CDlgSelMode mode;
  EXPECT_FALSE(Control<QWidget>(&mode, "1010")->isEnabled());
  QTimer::singleShot(0, [&mode] { Control<QAbstractButton>(&mode, "1009")->click(); });
  EXPECT_EQ(mode.exec(), CDlgSelMode::kFromCdRom);
}

// A sibling-edition project in the main program's project folder (the
// folder above Library/AMeDAS_TS/): three cases, two of whose labels match
// "CASE1" without regard to case.
std::string WriteSurfProject(const std::string& projectFolder) {
  tg::testing::write_file(
      projectFolder + "surf.tsp",
      "=== TALVEN Surf Project File ===\n&General\nTitle = 'Bay'\nCaseNum = 3\n/\n"
      "&WaveCase\nCase(1).Label = 'case1'\nCase(2).Label = 'Case1'\n"
      "Case(3).Label = 'Other'\n/\n");
  tg::testing::write_file(projectFolder + "Project/EtV/case1/CaseData.tvi",
                          "&General\nDescription = 'first'\n/\n&TDB_List\n/\n");
  tg::testing::write_file(projectFolder + "Project/EtV/Case1/CaseData.tvi",
                          "&General\nDescription = 'second'\n/\n&Option\nZ0 = 0.3\n/\n"
                          "&TDB_List\n1, 1, 0501, 2005, 01, 10, 00, 00, 2005, 01, 10, 06, 00\n"
                          "2, 0, 0407, 2004, 08, 01, 00, 00, 2004, 08, 02, 00, 00\n/\n");
  return projectFolder + "Project/EtV/Case1/CaseData.tvi";
}

TEST(SelectCaseDlg, LastMatchingLabelDetailRowsAndOkState) {
  TempDir dir;
  const std::string project = dir / "P/";
  WriteSurfProject(project);
  SurfClipSettings clip;
  clip.m_projectFolder = project;
  clip.m_projectFileName = "surf.tsp";
  clip.m_caseName = "CASE1";
  CDlgSelectCase dlg(clip);
  auto* cases = Control<QTreeWidget>(&dlg, "1026");
  auto* detail = Control<QTreeWidget>(&dlg, "1027");
  EXPECT_EQ(Control<QLineEdit>(&dlg, "1101")->text(), QStringLiteral("Bay"));
  ASSERT_EQ(cases->topLevelItemCount(), 3);
  EXPECT_EQ(cases->topLevelItem(1)->text(1), QStringLiteral("second"));
  ASSERT_EQ(cases->selectedItems().size(), 1);
  EXPECT_EQ(cases->selectedItems()[0], cases->topLevelItem(1));  // the later match
  ASSERT_EQ(detail->topLevelItemCount(), 2);
  const QStringList want[] = {{"2005", "01", "o"}, {"2004", "07", ""}};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(detail->topLevelItem(row)->text(col), want[row][col]) << row << col;
  }
  EXPECT_TRUE(Control<QWidget>(&dlg, "1001")->isEnabled());

  // Another case: its (empty) list replaces the detail; it can be chosen.
  SelectRows(cases, {0});
  EXPECT_EQ(detail->topLevelItemCount(), 0);
  cases->clearSelection();  // clicking empty space keeps the case
  EXPECT_TRUE(Control<QWidget>(&dlg, "1001")->isEnabled());
  Control<QAbstractButton>(&dlg, "1001")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Result().m_caseName, "case1");
  EXPECT_EQ(dlg.Result().m_caseIndex, 0);
  EXPECT_EQ(dlg.Result().m_projectTitle, "Bay");

  // No matching label, or no project: nothing selected, OK disabled.
  for (const char* file : {"surf.tsp", "missing.tsp"}) {
    clip.m_caseName = "nomatch";
    clip.m_projectFileName = file;
    CDlgSelectCase none(clip);
    EXPECT_TRUE(Control<QTreeWidget>(&none, "1026")->selectedItems().isEmpty()) << file;
    EXPECT_EQ(Control<QTreeWidget>(&none, "1027")->topLevelItemCount(), 0) << file;
    EXPECT_FALSE(Control<QWidget>(&none, "1001")->isEnabled()) << file;
  }

  // A damaged file of the project (here an event file of its parameter
  // database) is shown with its coded error; no case is listed.
  const std::string event = project + "Library/TVWD/TC/g1/e1.dat";
  std::filesystem::create_directories(project + "Library/TVWD/TC/g1/");
  tg::testing::write_file(project + "Library/TVWD/tvwd.tvi",
                          "&General\nTC_Num = 1\n/\n&TC_Parameters\nGroup(1).ID = g1\n/\n");
  tg::testing::write_file(event, "&WV_Parameters\nX_Num = 1e\n/\n");
  clip.m_projectFileName = "surf.tsp";
  ScriptedUiService ui;
  ui.ExpectMessage();
  CDlgSelectCase damaged(clip, &ui);
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text,
            "file read error!! [" + event + ": X_Num = 1e is not a whole number, line 2]");
  EXPECT_EQ(Control<QTreeWidget>(&damaged, "1026")->topLevelItemCount(), 0);
  EXPECT_FALSE(Control<QWidget>(&damaged, "1001")->isEnabled());
}

// Settings with clipping on, as the Tools menu leaves them after a case was chosen.
void SaveClipSettings(const Fixture& f, const std::string& caseName) {
  gui::ObsToSeriesSettings s;
  s.m_nBrowseFolder = 1;
  s.m_strDataFolder = f.cd;
  s.m_strIndexFolder = f.cd + "CD1/idx/";
  s.m_strOutputFolder = f.tool;
  s.m_nNoneCreateSiteFolder = 1;
  SurfClipSettings clip;
  clip.m_projectFolder = f.dir / "Project/";
  clip.m_projectFileName = "surf.tsp";
  clip.m_projectTitle = "Bay";
  clip.m_caseName = caseName;
  clip.m_clip = true;
  ASSERT_TRUE(SaveObsToSeriesIni(s, f.tool + "ObsToSeries.ini", &clip));
}

TEST(ObsToSeriesDlg, ClippedConvertInToolMode) {
  Fixture f;
  const std::string caseFile = WriteSurfProject(f.dir / "Project/");
  SaveClipSettings(f, "CASE1");
  CObsToSeriesDlg dlg(
      f.Start(), [&f] { return f.Volumes(); }, &f.ui);
  // Clipping on: the group is shown so that the user can switch it off.
  for (const char* shown : {"1033", "1101", "1102", "1011"}) {
    EXPECT_FALSE(Control<QWidget>(&dlg, shown)->isHidden()) << shown;
  }
  EXPECT_TRUE(Control<QAbstractButton>(&dlg, "1033")->isChecked());
  EXPECT_TRUE(Control<QWidget>(&dlg, "1011")->isEnabled());
  EXPECT_EQ(dlg.ClipSettings().m_caseIndex, 1);  // the last label matching "CASE1"
  EXPECT_EQ(dlg.SelectedCase().m_description, "second");

  Control<QAbstractButton>(&dlg, "1003")->click();
  SelectRows(Control<QTreeWidget>(&dlg, "1027"), {1});
  f.ui.ExpectMessage();
  Control<QAbstractButton>(&dlg, "1004")->click();
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text, "Finished.");
  // 10 January 00:00 to 06:00: 37 slots; no year file.
  const std::string file = read_file(f.tool + "10002_Y0501.csv");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3 + 37);
  EXPECT_FALSE(tg::testing::exists(f.tool + "10002_2005.csv"));
  SurfCaseData back;
  ASSERT_TRUE(ReadSurfCaseFile(caseFile, back, {}));
  ASSERT_EQ(back.m_typhoons.size(), 2u);
  EXPECT_EQ(back.m_typhoons[0].m_obsFiles[0], "10002_y0501.csv");
  EXPECT_EQ(back.m_z0, 0.3);  // the Option group carried over

  // Without a case: the message, focus on Select, nothing written.
  SaveClipSettings(f, "");
  ScriptedUiService ui;
  CObsToSeriesDlg noCase(
      f.Start(), [&f] { return f.Volumes(); }, &ui);
  Control<QAbstractButton>(&noCase, "1003")->click();
  SelectRows(Control<QTreeWidget>(&noCase, "1027"), {0});
  ui.ExpectMessage();
  noCase.OnConvert();
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "The case of the \"TALVEN Surf\" project does not selected.");
  EXPECT_FALSE(tg::testing::exists(f.tool + "10001_Y0501.csv"));
}

}  // namespace
}  // namespace tg::obs
