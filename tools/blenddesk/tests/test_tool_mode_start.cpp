// Both composition tools started as the desktop program's Tools menu starts
// them: argv = program, "/tool", the settings file in the project's
// Library/CompositionWxmix/ folder, "/TGPROJ", the project file.
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/blenddesk/CBlendDesk3Dlg.h"
#include "tools/blenddesk/tests/dlg_test_support.h"
#include "tools/common/ToolApp.h"

namespace {

// Filled in by main before the tests run, since the folder name is known only once mkdtemp has
// made it. The expected paths are built by plain joining, so the '/' at the end is needed.
std::string g_project;  // the project folder of this run, ending in '/'
// Its buffer serves as an entry of the argument vector the application object gets, so it must not
// change while the tests run.
std::string g_settingsFile;

// Parses the arguments, builds the dialog through RunMainDialog and checks what it offers. The
// three strings are Qt object names, looked up with findChild.
template <class Dialog>
void ExpectToolModeStart(const char* caseCombo, const char* caseBox, const char* outputBox) {
  tg::tools::ToolApp* app = tg::tools::ToolApp::Instance();
  ASSERT_NE(app, nullptr);
  // Parsed again in each test, as one application object serves the whole run.
  app->InitInstance();
  ASSERT_TRUE(app->m_CommandLine.IsToolMode);
  EXPECT_EQ(app->m_CommandLine.ProjectFolder, g_project);
  blenddesk_test::FocusNotingUi ui;
  QStringList cases;
  QString output;
  bool boxHidden = false;
  // The dialog is destroyed before RunMainDialog returns, so the factory copies what the checks
  // need into locals.
  const int result = app->RunMainDialog([&](const QString& settingsFolder) {
    auto dialog =
        std::make_unique<Dialog>(app->m_CommandLine, settingsFolder, app->m_ProgramFolder, &ui);
    auto* combo = dialog->template findChild<QComboBox*>(caseCombo);
    for (int i = 0; i < combo->count(); ++i) cases << combo->itemText(i);
    output = dialog->template findChild<tg::gui::CEditBrowseCtrl*>(outputBox)->text();
    // isHidden is true here only for a child hidden explicitly; isVisible would be false for every
    // child, because the dialog is not shown yet.
    boxHidden = dialog->template findChild<QWidget*>(caseBox)->isHidden();
    // A zero timer fires only when exec runs the event loop, so the modal dialog closes itself and
    // the test does not hang.
    QTimer::singleShot(0, dialog.get(), &QDialog::reject);
    return dialog;
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(cases, (QStringList{"T1", "O1"}));
  EXPECT_EQ(output.toStdString(), g_project + "Library/CompositionWxmix/");
  EXPECT_TRUE(boxHidden);
}

// A damaged project file: its coded error is shown, no case is offered.
template <class Dialog>
void ExpectDamagedProjectShown(const char* caseCombo) {
  // The tests share this file, so its text is kept to be written back.
  const std::string projectFile = g_project + "proj.tgp";
  const std::string good = tg::testing::read_file(projectFile);
  std::string damaged = good;
  const std::size_t at = damaged.find("CaseNum = 1");
  // Checked before the file is touched: if the text is missing, the helper returns with the
  // project unchanged.
  ASSERT_NE(at, std::string::npos) << good;
  // "CaseNum = 1" has 11 characters, so the x lands right after the digit and gives "CaseNum =
  // 1x".
  damaged.insert(at + 11, "x");
  tg::testing::write_file(projectFile, damaged);
  const std::size_t line =
      static_cast<std::size_t>(std::count(good.begin(), good.begin() + at, '\n')) + 1;

  tg::tools::ToolApp* app = tg::tools::ToolApp::Instance();
  ASSERT_NE(app, nullptr);
  app->InitInstance();
  blenddesk_test::FocusNotingUi ui;
  ui.ExpectMessage();
  // Stays -1 if the factory never runs, which keeps that apart from an empty combo box.
  int listed = -1;
  app->RunMainDialog([&](const QString& settingsFolder) {
    auto dialog =
        std::make_unique<Dialog>(app->m_CommandLine, settingsFolder, app->m_ProgramFolder, &ui);
    listed = dialog->template findChild<QComboBox*>(caseCombo)->count();
    QTimer::singleShot(0, dialog.get(), &QDialog::reject);
    return dialog;
  });
  // Written back before the checks, since the ASSERT below can leave the function early.
  tg::testing::write_file(projectFile, good);
  EXPECT_EQ(listed, 0);
  // Guards the calls()[0] accesses that follow.
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].icon, tg::gui::MessageIcon::Error);
  const std::string expected =
      fmt::format("{}: CaseNum = 1x is not a whole number, line {}", projectFile, line);
  EXPECT_NE(ui.calls()[0].text.find(expected), std::string::npos) << ui.calls()[0].text;
}

TEST(BlendDeskToolMode, BlendDesk1ShowsADamagedProjectFile) {
  ExpectDamagedProjectShown<tg::tools::CBlendDesk1Dlg>("1012");
}

TEST(BlendDeskToolMode, BlendDesk3ShowsADamagedProjectFile) {
  ExpectDamagedProjectShown<tg::tools::CBlendDesk3Dlg>("1020");
}

// 1012 is the combo box with the cases, 1001 the widget that must be hidden and 1002 the path box
// holding the output folder.
TEST(BlendDeskToolMode, BlendDesk1ListsTheProjectCases) {
  ExpectToolModeStart<tg::tools::CBlendDesk1Dlg>("1012", "1001", "1002");
}

TEST(BlendDeskToolMode, BlendDesk3ListsTheProjectCases) {
  ExpectToolModeStart<tg::tools::CBlendDesk3Dlg>("1020", "1013", "1004");
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object is created, because Qt picks its platform then. A
  // platform already set in the environment is kept.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  testing::InitGoogleTest(&argc, argv);
  // A project with a blank in its folder, one typhoon and one offshore case.
  char pattern[] = "/tmp/blenddesk tool XXXXXX";
  // mkdtemp replaces the X characters inside pattern and returns a pointer to it, so made stays
  // valid until the folder is removed at the end.
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  g_project = std::string(made) + "/";
  tg::gui::ProjectData project;
  project.TyphoonCases.resize(1);
  project.TyphoonCases[0].CaseName = "T1";
  project.OffshoreCases.resize(1);
  project.OffshoreCases[0].CaseName = "O1";
  if (!tg::gui::WriteProjectFile(g_project + "proj.tgp", project)) return 1;
  std::filesystem::create_directories(g_project + "Library/CompositionWxmix");

  std::string program = argv[0];
  std::string tool = "/tool";
  // Only the folder is created above; this file itself is not written here.
  g_settingsFile = g_project + "Library/CompositionWxmix/DivideWindVelocity.tvi";
  std::string projectSwitch = "/TGPROJ";
  std::string projectFile = g_project + "proj.tgp";
  // The tool gets its own vector, so test options never reach its command line. The closing
  // nullptr is not counted in toolArgc.
  char* toolArgv[] = {program.data(),       tool.data(),        g_settingsFile.data(),
                      projectSwitch.data(), projectFile.data(), nullptr};
  int toolArgc = 5;
  int code = 0;
  {
    // QApplication keeps references to the count and the vector, so both are declared outside this
    // block. The block ends the application before the project folder is deleted.
    tg::tools::ToolApp app(toolArgc, toolArgv, QStringLiteral("BlendDesk1"));
    code = RUN_ALL_TESTS();
  }
  std::filesystem::remove_all(made);
  return code;
}
