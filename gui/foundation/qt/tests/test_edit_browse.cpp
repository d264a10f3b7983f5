// The path-edit widget: line edit and browse button, dialogs through a
// scripted UI service.
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"

namespace tg::gui {
namespace {

// Drives the widget through its browse button or OnBrowse while a scripted service answers in
// place of real dialogs. An answer is queued with an Expect call before the browse, and calls()
// afterwards holds the requests in order. A newly chosen path goes into the text, marks the edit
// as modified and reaches OnAfterUpdate, which this subclass counts.
class CountingEditBrowse : public CEditBrowseCtrl {
 public:
  using CEditBrowseCtrl::CEditBrowseCtrl;
  int m_updates = 0;
  void OnAfterUpdate() override { ++m_updates; }
};

TEST(CEditBrowseCtrl, FileBrowseProposesTheTextAndTakesAnotherChosenPath) {
  ScriptedUiService ui;
  CountingEditBrowse box(nullptr, &ui);
  EXPECT_TRUE(box.BrowseButton()->isHidden());
  box.EnableFileBrowseButton(".dat", "Data (*.dat)|*.dat|All files|*.*||");
  EXPECT_FALSE(box.BrowseButton()->isHidden());
  box.setText("/p/old.dat");

  ui.ExpectFileDialog("/q/new.dat");
  box.BrowseButton()->click();
  EXPECT_EQ(box.text(), "/q/new.dat");
  EXPECT_TRUE(box.Edit()->isModified());
  EXPECT_EQ(box.m_updates, 1);
  const FileDialogRequest& r = ui.calls().at(0).file_request;
  EXPECT_TRUE(r.open);
  // The text is split after its last separator: "/p/old.dat" gives the folder "/p/" and the name
  // "old.dat".
  EXPECT_EQ(r.folder, "/p/");
  EXPECT_EQ(r.file_name, "old.dat");
  EXPECT_EQ(r.default_suffix, "dat");
  // The filter string holds pairs of label and pattern split by "|". A label that already shows
  // its pattern stays as it is, while "All files" with "*.*" becomes "All files (*)".
  EXPECT_EQ(r.filters, (std::vector<std::string>{"Data (*.dat)", "All files (*)"}));

  // The same path again: nothing changes.
  box.Edit()->setModified(false);
  ui.ExpectFileDialog("/q/new.dat");
  box.OnBrowse();
  // The flag was cleared beforehand, so setting the same text again as an edit would show here.
  EXPECT_FALSE(box.Edit()->isModified());
  EXPECT_EQ(box.m_updates, 1);
  // Cancelled: nothing changes.
  ui.ExpectFileDialog(std::nullopt);
  box.OnBrowse();
  EXPECT_EQ(box.text(), "/q/new.dat");
  EXPECT_EQ(box.m_updates, 1);
}

TEST(CEditBrowseCtrl, FileBrowseOfAnIllegalNameOpensNoDialogAndOfAFolderProposesNoName) {
  ScriptedUiService ui;
  CountingEditBrowse box(nullptr, &ui);
  box.EnableFileBrowseButton();
  box.setText("C:\\data\\a?b.dat");
  ui.ExpectMessage();
  box.OnBrowse();  // the file dialog would be an unexpected call
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].kind, ScriptedUiService::Kind::Message);
  EXPECT_NE(ui.calls()[0].text.find("a?b.dat"), std::string::npos);
  EXPECT_EQ(box.text(), "C:\\data\\a?b.dat");

  box.setText("C:\\data\\");
  ui.ExpectFileDialog(std::nullopt);
  box.OnBrowse();
  // Index 1, because the refused browse left its message at index 0.
  EXPECT_EQ(ui.calls().at(1).file_request.file_name, "");
}

TEST(CEditBrowseCtrl, FolderBrowseStartsAtTheTextAndNoModeDoesNothing) {
  ScriptedUiService ui;
  CountingEditBrowse box(nullptr, &ui);
  box.EnableFolderBrowseButton();
  box.setText("  /data/db  ");
  ui.ExpectBrowseForFolder("/data/db2");
  box.BrowseButton()->click();
  // The blanks around the typed path are trimmed before it is used as the starting folder.
  EXPECT_EQ(ui.calls().at(0).initial_folder, "/data/db");
  EXPECT_EQ(box.text(), "/data/db2");
  EXPECT_EQ(box.m_updates, 1);
  ui.ExpectBrowseForFolder(std::nullopt);
  box.OnBrowse();
  EXPECT_EQ(box.text(), "/data/db2");

  box.DisableBrowseButton();
  EXPECT_TRUE(box.BrowseButton()->isHidden());
  box.OnBrowse();  // no dialog: the scripted service would fail
  // Two calls from the chosen and the cancelled browse, and none added after the button was
  // disabled.
  EXPECT_EQ(ui.calls().size(), 2u);
}

}  // namespace
}  // namespace tg::gui
