// BlendDesk3's small dialogs: the detail dialogs' number rules and the site
// dialog's proposal and cancel.
#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <string>

#include <gtest/gtest.h>

#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "tools/blenddesk/CDlgDetail.h"
#include "tools/blenddesk/CDlgSiteEdit.h"
#include "tools/blenddesk/MovingAverageRangeDialog.h"
#include "tools/blenddesk/tests/dlg_test_support.h"

namespace tg::tools {
namespace {

// Drives the dialogs without showing them: controls are found by their numeric object names, text
// is typed in, and a click on button "1" accepts while "2" rejects. For the detail dialogs
// OnInitDialog carries members into controls and the accepting click carries them back, so members
// are set before the first and read after the second. The site dialog is given its site by
// constructor and hands back the result through Site(). Its file box asks the scripted UI for a
// path, so an answer is queued before browsing.
TEST(CDlgDetail, LIsRoundedHalfAwayFromZeroAndTheKindIsTheCheckedButton) {
  // The -2.5 case rules out both truncation and rounding half to even, which would each give -2;
  // 100.4 rules out always rounding up. Text without a number stores 0 and the dialog is still
  // accepted.
  const std::pair<const char*, double> cases[] = {
      {"99.5", 100.0}, {"-2.5", -3.0}, {"100.4", 100.0}, {"abc", 0.0}};
  for (const auto& [typed, stored] : cases) {
    CDlgDetail dlg;
    dlg.m_L = 42.0;
    dlg.m_WindSpeedKind = 2;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.findChild<QLineEdit*>("1001")->text(), "42");
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1031")->isChecked());
    // Typed after OnInitDialog, which fills this field from m_L and would overwrite earlier text.
    dlg.findChild<QLineEdit*>("1001")->setText(typed);
    dlg.findChild<QRadioButton*>("1034")->setChecked(true);
    dlg.findChild<QAbstractButton*>("1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_L, stored) << typed;
    EXPECT_EQ(dlg.m_WindSpeedKind, 5);
  }
}

TEST(CDlgDetail2, UmShowsShortAndReadsItsLeadingNumber) {
  const std::pair<double, const char*> shown[] = {{1.0, "1.0"}, {2.25, "2.25"}};
  for (const auto& [um, text] : shown) {
    CDlgDetail2 dlg;
    dlg.m_MovingAverageRange = um;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.findChild<QLineEdit*>("1001")->text(), text);
  }
  const std::pair<const char*, double> typed[] = {{"abc", 0.0}, {"3.5", 3.5}, {"-2", -2.0}};
  for (const auto& [text, um] : typed) {
    CDlgDetail2 dlg;
    // A marker value: accepting writes the range read from the field and must leave m_L alone.
    dlg.m_L = 7.0;
    dlg.findChild<QLineEdit*>("1001")->setText(text);
    dlg.findChild<QAbstractButton*>("1")->click();
    EXPECT_EQ(dlg.m_MovingAverageRange, um) << text;
    EXPECT_EQ(dlg.m_L, 7.0);
  }
}

TEST(CDlgSiteEdit, EmptyFileProposesTheSettingsFolderAndCancelKeepsTheSite) {
  tg::testing::TempDir dir;
  blenddesk_test::FocusNotingUi ui;
  blenddesk::CompositionSiteEntry site;
  site.Label = "A";
  site.SimulationResultFile = dir / "case/A_result_ymxV_S.txt";
  CDlgSiteEdit dlg(site, QString::fromStdString(dir / "settings/"), &ui);
  EXPECT_EQ(dlg.findChild<QLineEdit*>("1001")->text(), "A");
  EXPECT_EQ(dlg.findChild<QLineEdit*>("1009")->text(), "A_result_ymxV_S.txt");
  auto* box = dlg.findChild<gui::CEditBrowseCtrl*>("1013");
  EXPECT_EQ(box->text(), "");
  ui.ExpectFileDialog(dir / "y/ymax.dat");
  box->OnBrowse();
  // The box was empty, so the settings folder is proposed, not the folder of the site's result
  // file.
  EXPECT_EQ(ui.calls().back().file_request.folder, dir / "settings/");
  EXPECT_EQ(ui.calls().back().file_request.file_name, "ymax.dat");
  EXPECT_EQ(ui.calls().back().file_request.filters, std::vector<std::string>{"ymax files (*.dat)"});
  dlg.findChild<QAbstractButton*>("2")->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.Site(), site);

  // OK takes the box's text as it stands, blanks and all.
  CDlgSiteEdit ok(site, QString::fromStdString(dir / "settings/"), &ui);
  ok.findChild<gui::CEditBrowseCtrl*>("1013")->setText(" /x/ymax.dat");
  ok.findChild<QAbstractButton*>("1")->click();
  EXPECT_EQ(ok.Site().YmaxFile, " /x/ymax.dat");
}

}  // namespace
}  // namespace tg::tools
