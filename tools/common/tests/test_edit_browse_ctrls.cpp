// The tools' edit-browse rules on the path-edit widget, dialogs answered by
// a scripted UI service.
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/common/CMyEditBrowseCtrl_Local.h"
#include "tools/common/CMyEditBrowseFolderCtrl_Local.h"

namespace tg::tools {
namespace {

using gui::ScriptedUiService;

TEST(CMyEditBrowseCtrl, FileBrowseCases) {
  ScriptedUiService ui;
  CMyEditBrowseCtrl_Local box(nullptr, &ui);
  box.EnableFileBrowseButton("csv", "Wind speed ratio files (*.csv)|*.csv||");
  box.m_DefaultPath = "/p/ymax.dat";
  int browsed = 0;
  QObject::connect(&box, &CMyEditBrowseCtrl::pathBrowsed, [&browsed] { ++browsed; });

  // An empty box proposes the default path.
  ui.ExpectFileDialog("/p/ymax.dat");
  box.BrowseButton()->click();
  EXPECT_EQ(ui.calls().at(0).file_request.folder, "/p/");
  EXPECT_EQ(ui.calls().at(0).file_request.file_name, "ymax.dat");
  EXPECT_EQ(box.text(), "/p/ymax.dat");
  EXPECT_EQ(box.m_Browsed, 1);
  EXPECT_EQ(browsed, 1);

  // The same file again: nothing changes, no notification.
  box.Edit()->setModified(false);
  ui.ExpectFileDialog("/p/ymax.dat");
  box.OnBrowse();
  EXPECT_EQ(box.m_Browsed, 0);
  EXPECT_FALSE(box.Edit()->isModified());
  EXPECT_EQ(browsed, 1);

  // A folder without a file name proposes no name.
  box.setText("/data/");
  ui.ExpectFileDialog(std::nullopt);
  box.OnBrowse();
  EXPECT_EQ(ui.calls().back().file_request.file_name, "");
  EXPECT_EQ(box.m_Browsed, 0);

  // A name with a wildcard: the framework's report, no dialog, box unchanged.
  box.setText("/data/a?b.dat");
  ui.ExpectMessage();
  box.OnBrowse();
  EXPECT_EQ(ui.calls().back().kind, ScriptedUiService::Kind::Message);
  EXPECT_EQ(ui.calls().back().text, "The file name is not valid.\n[/data/a?b.dat]");
  EXPECT_EQ(box.text(), "/data/a?b.dat");
  EXPECT_EQ(ui.pending(), 0u);
  EXPECT_EQ(browsed, 1);
}

TEST(CMyEditBrowseFolderCtrl, SystemBrowserNotifiesEvenWhenCancelledFallbackDoesNot) {
  ScriptedUiService ui;
  CMyEditBrowseFolderCtrl_Local box(nullptr, &ui);
  box.EnableFolderBrowseButton();
  box.m_DefaultPath = "/p/";
  int browsed = 0;
  QObject::connect(&box, &CMyEditBrowseFolderCtrl::pathBrowsed, [&browsed] { ++browsed; });

  box.setText("/data");
  ui.ExpectBrowseForFolder(std::nullopt);
  box.BrowseButton()->click();
  EXPECT_EQ(ui.calls().at(0).initial_folder, "/data");
  EXPECT_EQ(box.text(), "/data");
  EXPECT_EQ(box.m_Browsed, 1);
  EXPECT_EQ(browsed, 1);

  ui.ExpectBrowseForFolder("/other");
  box.OnBrowse();
  EXPECT_EQ(box.text(), "/other");
  EXPECT_TRUE(box.Edit()->isModified());
  EXPECT_EQ(browsed, 2);

  // The fallback browser: an empty box starts at the default path; cancelled,
  // nothing is reported; chosen, the text is replaced without the modified mark.
  box.m_ShellBrowser = false;
  box.setText("  ");
  ui.ExpectBrowseForFolder(std::nullopt);
  box.OnBrowse();
  EXPECT_EQ(ui.calls().back().initial_folder, "/p/");
  EXPECT_EQ(box.m_Browsed, 0);
  EXPECT_EQ(browsed, 2);
  box.Edit()->setModified(false);
  ui.ExpectBrowseForFolder("/q");
  box.OnBrowse();
  EXPECT_EQ(box.text(), "/q");
  EXPECT_FALSE(box.Edit()->isModified());
  EXPECT_EQ(box.m_Browsed, 1);
  EXPECT_EQ(browsed, 3);
}

TEST(CMyEditBrowseCtrl, PlainVariantsDoNotNotify) {
  ScriptedUiService ui;
  CMyEditBrowseFolderCtrl box(nullptr, &ui);
  box.EnableFolderBrowseButton();
  int browsed = 0;
  QObject::connect(&box, &CMyEditBrowseFolderCtrl::pathBrowsed, [&browsed] { ++browsed; });
  ui.ExpectBrowseForFolder("/x");
  box.OnBrowse();
  EXPECT_EQ(box.m_Browsed, 1);
  EXPECT_EQ(browsed, 0);
}

}  // namespace
}  // namespace tg::tools
