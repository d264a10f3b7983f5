// Start-up and shut-down of the application object: the per-user settings,
// the roughness table, the command line, the printer choice, Help and About.
#include <QDir>

#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CDlgAbout.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/tests/shell_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

using AppSettingsTest = ShellFixture;

// With no current project, exit leaves the stored project path as it was and does not write the
// database folder, although it was changed in memory. Only the printer values are written.
TEST_F(AppSettingsTest, ExitWithoutProjectWritesOnlyPrinter) {
  Profile().setValue("Settings/ProjectPath", "/old/project/");
  Start();
  m_app->folders().typhoonDb = "/db/";
  m_app->ExitInstance();
  // Opened after ExitInstance so that it reads what the exit stored.
  QSettings profile = Profile();
  EXPECT_EQ(profile.value("Settings/ProjectPath").toString(), "/old/project/");
  EXPECT_FALSE(profile.contains("Settings/TDBPath"));
  EXPECT_FALSE(profile.contains("Settings/ProjectName"));
  EXPECT_EQ(profile.value("Printer/DeviceName").toString(), "");
  EXPECT_EQ(profile.value("Printer/Oriantation").toString(), "1");  // no printer: 1
}

TEST_F(AppSettingsTest, ExitWithProjectWritesSettingsAndPrinter) {
  m_printer.m_installed = {"Office"};
  m_printer.m_name = "Office";
  Start();
  tg::gui::ProjectData project;
  project.Folder = "/work/p/";
  project.FileName = "a.tgp";
  // A current project is what makes exit write the Settings group; its folder and file name go
  // into separate keys.
  m_app->session().SetCurrentProject(project);
  m_app->folders().typhoonDb = "/db/";
  m_app->folders().designSite = "/ds/";
  // Changed after start-up, so the stored "2" must come from the printer's state at exit and not
  // from a value read at the start.
  m_printer.m_orientation = kLandscape;
  m_app->ExitInstance();
  QSettings profile = Profile();
  EXPECT_EQ(profile.value("Settings/ProjectPath").toString(), "/work/p/");
  EXPECT_EQ(profile.value("Settings/ProjectName").toString(), "a.tgp");
  EXPECT_EQ(profile.value("Settings/TDBPath").toString(), "/db/");
  EXPECT_EQ(profile.value("Settings/DSPath").toString(), "/ds/");
  EXPECT_EQ(profile.value("Printer/DeviceName").toString(), "Office");
  EXPECT_EQ(profile.value("Printer/Oriantation").toString(), "2");
}

// The profile is filled before Start because InitInstance reads it. The stored "Plotter" wins over
// the default "Office" since it is among the installed printers.
TEST_F(AppSettingsTest, StoredPrinterAndLandscapeApplyAtStartUp) {
  m_printer.m_installed = {"Office", "Plotter"};
  m_printer.m_name = "Office";
  Profile().setValue("Printer/DeviceName", "Plotter");
  Profile().setValue("Printer/Oriantation", "2");
  Profile().setValue("Settings/TDBPath", "/db/");
  Start();
  EXPECT_EQ(m_app->GetDefaultPrinterName(), "Plotter");
  EXPECT_EQ(m_printer.Orientation(), kLandscape);
  EXPECT_EQ(m_app->folders().typhoonDb, "/db/");
}

TEST_F(AppSettingsTest, UninstalledStoredPrinterKeepsTheDefault) {
  m_printer.m_installed = {"Office"};
  m_printer.m_name = "Office";
  Profile().setValue("Printer/DeviceName", "Gone");
  Start();
  EXPECT_EQ(m_app->GetDefaultPrinterName(), "Office");
}

// Both trailing slashes must go, as QDir::currentPath reports a folder without one. The folder is
// created first because a missing one cannot become current; TearDown restores the previous
// folder.
TEST_F(AppSettingsTest, ProjectPathWithTrailingSeparatorsBecomesCurrentFolder) {
  const QString folder = m_dir.filePath("last project");
  ASSERT_TRUE(QDir().mkpath(folder));
  Profile().setValue("Settings/ProjectPath", folder + "//");
  Start();
  EXPECT_EQ(QDir::currentPath(), folder);
}

// The box comes up inside InitInstance, so its answer is queued before Start. Start itself also
// expects InitInstance to return true, which shows that the missing table does not stop the
// program.
TEST_F(AppSettingsTest, MissingRoughnessTableIsReportedAndStartUpGoesOn) {
  m_ui.ExpectMessage();
  Start({}, /*shipTable=*/false);
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text,
            "The \"Loughness Table File\" not found.\n[FlatRoughnessTable.ini]");
  EXPECT_TRUE(m_app->settings().roughnessClasses.empty());
  EXPECT_NE(m_app->mainFrame(), nullptr);
}

// A damaged table names its file and line in the box and the output pane;
// start-up goes on without classes, none of the damaged file's taken.
TEST_F(AppSettingsTest, DamagedRoughnessTableShowsTheCodedErrorWithItsLine) {
  ASSERT_TRUE(QDir().mkpath(programFolder()));
  {
    // The inner block closes the file, so its text is on disk before Start reads it.
    QFile table(programFolder() + "FlatRoughnessTable.ini");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(
        "&FlatRoughness\nRoughnessNum = 2,\nRoughness(1)%Z0 = 0.01,\n"
        "Roughness(2)%Z0 = 0.0x,\n/\n");
  }
  m_ui.ExpectMessage();
  Start({}, /*shipTable=*/false);
  ASSERT_EQ(m_ui.calls().size(), 1u);
  const std::string& text = m_ui.calls()[0].text;
  EXPECT_NE(text.find("FlatRoughnessTable.ini: Roughness(2)%Z0 = 0.0x is not a number, line 4"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("goes on without roughness classes"), std::string::npos) << text;
  EXPECT_EQ(m_ui.calls()[0].icon, tg::gui::MessageIcon::Error);
  EXPECT_TRUE(m_app->settings().roughnessClasses.empty());
  ASSERT_NE(m_app->mainFrame(), nullptr);
}

TEST_F(AppSettingsTest, ShippedRoughnessTableIsLoaded) {
  Start();
  EXPECT_TRUE(m_ui.calls().empty());
  // gui/foundation/data/FlatRoughnessTable.ini: five classes, entry 2 Z0 0.01.
  ASSERT_EQ(m_app->settings().roughnessClasses.size(), 5u);
  EXPECT_DOUBLE_EQ(m_app->settings().roughnessClasses[1].Z0, 0.01);
}

// The arguments reach the openProjectPath hook that Start installs before InitInstance. It only
// records the path, so /p/a.tgp need not exist.
TEST_F(AppSettingsTest, CommandLineOpensTheLastNonSwitchArgument) {
  struct Case {
    QStringList args;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {{"-x", "/p/a.tgp"}, {"/p/a.tgp"}},
      {{"-x"}, {}},
      {{}, {}},  // never opens, even with a stored project path
  };
  Profile().setValue("Settings/ProjectPath", m_dir.path());
  for (const auto& c : cases) {
    // The hook appends, so paths from the previous case have to be cleared.
    m_opened.clear();
    Start(c.args);
    EXPECT_EQ(m_opened, c.opened) << c.args.join(' ').toStdString();
    // Destroyed here because Start builds the new application before it replaces the old one, and
    // two would otherwise exist at once.
    m_app.reset();
  }
}

TEST_F(AppSettingsTest, CoastlineComesThroughTheReaderScaled) {
  Start();
  // The failed call must not be remembered: once a reader is set, the next call has to load the
  // data.
  EXPECT_FALSE(m_app->LoadMapData());  // no reader yet: empty, as for a missing file
  EXPECT_TRUE(m_app->coastline().polylines.empty());
  std::string readPath;
  m_app->SetCoastlineReader([&](const std::string& path, MapLayer& layer) {
    readPath = path;
    // File coordinates are divided by 10000: 1400000 becomes the 140.0 expected below.
    layer.polylines.push_back({{{1400000.0, 360000.0}}});
    return true;
  });
  EXPECT_TRUE(m_app->LoadMapData());
  EXPECT_EQ(readPath, programFolder().toStdString() + "map/japan.con");
  EXPECT_DOUBLE_EQ(m_app->coastline().polylines[0].points[0].x, 140.0);
  EXPECT_TRUE(m_app->LoadMapData());  // already filled
}

TEST_F(AppSettingsTest, HelpCommandsReportWhatCannotOpen) {
  Start();
  std::vector<QString> urls;
  // Captured by reference, so setting it to true further down makes the same opener succeed.
  bool opens = false;
  m_app->SetUrlOpener([&](const QString& url) {
    urls.push_back(url);
    return opens;
  });
  m_ui.ExpectMessage();
  m_app->OnHelpManual();  // no manual in the program folder
  EXPECT_EQ(m_ui.calls().back().text, "The manual of \"TALVEN GAle\" is not found.");
  EXPECT_TRUE(urls.empty());

  // An empty file is enough here, since the manual only has to exist before its address is passed
  // to the opener.
  QFile manual(programFolder() + "TalvenReef_Manual.pdf");
  ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
  manual.close();
  m_ui.ExpectMessage();
  m_app->OnHelpManual();
  EXPECT_EQ(m_ui.calls().back().text, "Acrobat reader is not installed or not found.");
  m_ui.ExpectMessage();
  m_app->OnHelpWebsite();
  EXPECT_EQ(m_ui.calls().back().text, "Web browser could not open.");
  // Two attempts, the manual and then the web page; the first OnHelpManual stopped at the missing
  // file and never reached the opener.
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_TRUE(urls[0].endsWith("/TalvenReef_Manual.pdf"));
  EXPECT_EQ(urls[1].toStdString(), m_app->settings().productWebPage);

  opens = true;
  // A successful opening shows no box, so the number of recorded calls must stay the same.
  const auto before = m_ui.calls().size();
  m_app->OnHelpWebsite();
  EXPECT_EQ(m_ui.calls().size(), before);
}

// The third number counts letters from a = 1. Zero, or a number past z such as 32, adds no letter.
TEST(ShellAboutBox, ShowsTheBuildVersion) {
  // The build is 1.1.14.1: the third number 14 is the letter n.
  EXPECT_EQ(CDlgAbout().versionText(), "TALVEN Gale, Version 1.1n");
  EXPECT_EQ(CDlgAbout(1, 1, 0).versionText(), "TALVEN Gale, Version 1.1");
  EXPECT_EQ(CDlgAbout(1, 1, 32).versionText(), "TALVEN Gale, Version 1.1");
}

}  // namespace
}  // namespace tg::shell
