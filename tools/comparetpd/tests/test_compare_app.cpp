// CompareTPD started as the desktop program's Tools menu starts it: argv =
// program, "/tool", the settings file in the project's Library/CompareTPD/
// folder, "/TGPROJ", the project file. The application object is the
// program's QApplication, so this test has a main of its own.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "tools/comparetpd/CCompareTPDApp.h"

namespace {

std::string g_project;  // the project folder of this run, ending in '/'

TEST(CompareTPDApp, StartsAsTheToolsMenuStartsIt) {
  auto* app = static_cast<tg::comparetpd::CCompareTPDApp*>(tg::tools::ToolApp::Instance());
  ASSERT_NE(app, nullptr);
  QString dialogId, output, basic;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialogId = dialog->objectName();
    output = dialog->findChild<tg::gui::CEditBrowseCtrl*>(QStringLiteral("1102"))->text();
    basic = dialog->findChild<tg::gui::CEditBrowseCtrl*>(QStringLiteral("1101"))->text();
    dialog->reject();
  });
  EXPECT_EQ(app->Run(), 0);
  EXPECT_TRUE(app->m_CommandLine.IsToolMode);
  EXPECT_EQ(app->m_CommandLine.ProjectFolder, g_project);
  EXPECT_EQ(app->m_CommandLine.ProjectFileName, "proj.tgp");
  EXPECT_EQ(dialogId, "102");
  // The settings file only names the start folder.
  EXPECT_EQ(output.toStdString(), g_project + "Library/CompareTPD/");
  EXPECT_EQ(basic, "");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  testing::InitGoogleTest(&argc, argv);
  // A project folder with a blank in its name.
  char pattern[] = "/tmp/comparetpd app XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  g_project = std::string(made) + "/";
  std::vector<std::string> args = {argv[0], "/tool",
                                   g_project + "Library/CompareTPD/CompareTPD.tvi", "/TGPROJ",
                                   g_project + "proj.tgp"};
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  int count = static_cast<int>(pointers.size());
  tg::comparetpd::CCompareTPDApp app(count, pointers.data());
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(made);
  return result;
}
