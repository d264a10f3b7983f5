// The tools' application object, started as the desktop program's Tools
// menu starts a tool: argv = program, "/tool", the settings file in the
// project's Library folder, "/TGPROJ", the project file.
#include <QDialog>
#include <QTimer>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tools/common/ToolApp.h"

namespace tg::tools {
namespace {

TEST(ToolApp, StartedFromTheToolsMenuRunsInToolMode) {
  ToolApp* app = ToolApp::Instance();
  ASSERT_NE(app, nullptr);
  app->InitInstance();
  EXPECT_TRUE(app->m_ProgramFolder.endsWith('/'));
  EXPECT_EQ(app->m_ProgramFolder, QCoreApplication::applicationDirPath() + "/");
  EXPECT_TRUE(app->m_CommandLine.IsToolMode);
  EXPECT_EQ(app->m_CommandLine.SettingsFolder, "/p q/Library/TsRemapDesk/");
  EXPECT_EQ(app->m_CommandLine.SettingsFileName, "TsRemapDesk.tvi");
  EXPECT_EQ(app->m_CommandLine.ProjectFolder, "/p q/");
  EXPECT_EQ(app->m_CommandLine.ProjectFileName, "proj.tgp");
  EXPECT_EQ(QCoreApplication::organizationName(), "QUORVEL");
  EXPECT_EQ(app->m_GraphImageWidth, 800);
  EXPECT_EQ(app->m_GraphImageHeight, 600);
  EXPECT_EQ(app->m_GraphImageDpi, 96);

  // The main dialog gets the settings folder and runs modally.
  QString seen;
  const int result = app->RunMainDialog([&seen](const QString& folder) {
    seen = folder;
    auto dialog = std::make_unique<QDialog>();
    QTimer::singleShot(0, dialog.get(), &QDialog::reject);
    return dialog;
  });
  EXPECT_EQ(seen, "/p q/Library/TsRemapDesk/");
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ToolApp, NoArgumentsLeaveTheSettingsFolderEmpty) {
  ToolApp* app = ToolApp::Instance();
  app->InitInstance({}, "/opt/tg/bin", "/home/u");
  EXPECT_FALSE(app->m_CommandLine.IsToolMode);
  EXPECT_EQ(app->m_ProgramFolder, "/opt/tg/bin/");
  EXPECT_EQ(app->DialogSettingsFolder(), "");
}

}  // namespace
}  // namespace tg::tools

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  testing::InitGoogleTest(&argc, argv);
  // The Tools menu's argument vector for TsRemapDesk of the project
  // "/p q/proj.tgp" (a blank in the folder arrives inside one argument).
  std::string program = argv[0];
  std::string tool = "/tool";
  std::string settings = "/p q/Library/TsRemapDesk/TsRemapDesk.tvi";
  std::string projectSwitch = "/TGPROJ";
  std::string project = "/p q/proj.tgp";
  char* toolArgv[] = {program.data(),       tool.data(),    settings.data(),
                      projectSwitch.data(), project.data(), nullptr};
  int toolArgc = 5;
  tg::tools::ToolApp app(toolArgc, toolArgv, QStringLiteral("TsRemapDesk"));
  return RUN_ALL_TESTS();
}
