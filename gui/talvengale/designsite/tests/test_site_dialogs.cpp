// The site dialog (335) and the ratio dialog (336) offscreen, through their
// controls' object names.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatioEdit.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {
namespace {

// The lookup matches the widget type as well as the object name, so a control of another type
// under the same number counts as missing; the failure prints the number.
template <class W>
W* Find(QWidget& dialog, int id) {
  W* w = dialog.findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}
QString Text(QWidget& dialog, int id) { return Find<QLineEdit>(dialog, id)->text(); }
void SetText(QWidget& dialog, int id, const char* text) {
  Find<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text));
}
// Sends real mouse events, so a disabled button does not react as it would to a direct click() on
// a slot.
void Click(QWidget& dialog, int id) {
  QTest::mouseClick(Find<QPushButton>(dialog, id), Qt::LeftButton);
}

// The angles are chosen to split evenly: 35.5 is 35° 30′ 0″ and 139.75 is 139° 45′ 0″.
tg::gui::DesignSite Pier() {
  tg::gui::DesignSite s;
  s.SiteName = "Pier";
  s.Latitude = 35.5;
  s.Longitude = 139.75;
  s.Height = 10.0;
  s.DesignWs.rows = DefaultDirectionRows();
  return s;
}

// The dialog keeps using the scripted service it is built with, so m_ui is declared first and
// destroyed last. SetUp fills in the site but leaves OnInitDialog to each test, which can then
// change the site or viewOnly before the controls are filled.
class SiteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dlg.site = Pier();
    m_dlg.otherSiteNames = {"SiteA", "Tower"};
    m_dlg.titleSuffix = " Edit site ";
  }
  tg::gui::ScriptedUiService m_ui;
  CDlgToolDesignSiteRatio m_dlg{m_ui};
};

TEST_F(SiteDialogTest, ShowsTheSiteAndItsDirections) {
  m_dlg.OnInitDialog();
  EXPECT_EQ(m_dlg.objectName(), "335");
  EXPECT_EQ(m_dlg.windowTitle(), "Design site & Speed up ratio - Edit site");
  EXPECT_EQ(Text(m_dlg, 1000), "Pier");
  // Controls 1002 to 1004 hold the latitude as degrees, minutes and seconds, and 1005 to 1007 the
  // longitude.
  const char* expected[6] = {"35", "30", "0.0", "139", "45", "0.0"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(m_dlg, 1002 + i), expected[i]) << 1002 + i;
  EXPECT_EQ(Text(m_dlg, 1011), "10.0");
  auto* table = Find<QTreeWidget>(m_dlg, 1023);
  ASSERT_EQ(table->topLevelItemCount(), 16);
  // The first column counts from 1 and the directions step by 22.5 degrees, so index 1 reads "2"
  // and "22.5".
  EXPECT_EQ(table->topLevelItem(1)->text(0), "2");
  EXPECT_EQ(table->topLevelItem(1)->text(1), "22.5");
  EXPECT_EQ(table->topLevelItem(1)->text(2), "-99999.99");
  EXPECT_EQ(table->currentItem(), table->topLevelItem(0));
}

TEST_F(SiteDialogTest, NameChecksKeepTheDialogOpen) {
  m_dlg.OnInitDialog();
  m_dlg.show();
  // "tower" clashes with the "Tower" of SetUp, so names are compared without regard to case.
  const struct {
    const char* name;
    const char* message;
  } refused[] = {
      {"   ", "Please input the site name."},
      {"a;b", "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|"},
      {"a,b", "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|"},
      {"tower", "This site name already exists."},
  };
  for (const auto& c : refused) {
    m_ui.ExpectMessage();
    SetText(m_dlg, 1000, c.name);
    Click(m_dlg, 1009);
    ASSERT_FALSE(m_ui.calls().empty());
    EXPECT_EQ(m_ui.calls().back().text, c.message) << c.name;
    // Rejected is also the result a dialog starts with, so it is the visibility check that shows
    // the dialog stayed open.
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dlg.isVisible());
  }
  // The fields were stored all the same; the name is stored trimmed.
  EXPECT_EQ(m_dlg.site.SiteName, "tower");
}

TEST_F(SiteDialogTest, OkStoresTheFieldsAndMakesTheSiteType0) {
  // Starts from a type other than 0, so the 0 checked below must come from OK.
  m_dlg.site.ratio_file_type = 1;
  m_dlg.OnInitDialog();
  m_dlg.show();
  SetText(m_dlg, 1000, "  Pier 2 ");
  SetText(m_dlg, 1004, "12.34567");  // seconds taken as 12.346
  SetText(m_dlg, 1007, "x");         // not a number: 0
  SetText(m_dlg, 1011, "25.5");
  Click(m_dlg, 1009);
  EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
  const tg::gui::DesignSite site = m_dlg.GetSiteRatioResult();
  EXPECT_EQ(site.SiteName, "Pier 2");
  // Degrees, minutes and rounded seconds add up: 35 + 30/60 + 12.346/3600. The longitude keeps 139
  // + 45/60 because its unreadable seconds count as 0.
  EXPECT_DOUBLE_EQ(site.Latitude, 35.5 + 12.346 / 3600.0);
  EXPECT_DOUBLE_EQ(site.Longitude, 139.75);
  EXPECT_DOUBLE_EQ(site.Height, 25.5);
  EXPECT_EQ(site.ratio_file_type, 0);
  EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(SiteDialogTest, EditedRatioShowsAtOnce) {
  m_dlg.OnInitDialog();
  auto* table = Find<QTreeWidget>(m_dlg, 1023);
  // Index 4 is the direction 4 × 22.5 = 90 degrees.
  table->setCurrentItem(table->topLevelItem(4));
  std::string shownDirection;
  // The runner stands in for the modal loop: it drives the ratio dialog itself and returns its
  // result, which the site dialog takes as the outcome. If it were not called, shownDirection
  // would stay empty and fail the check below.
  m_dlg.SetRatioDialogRunner([&](CDlgToolDesignSiteRatioEdit& edit) {
    edit.OnInitDialog();
    edit.show();
    EXPECT_EQ(edit.objectName(), "336");
    shownDirection = Find<QLineEdit>(edit, 1000)->text().toStdString();
    EXPECT_TRUE(Find<QLineEdit>(edit, 1000)->isReadOnly());
    SetText(edit, 1001, "1.2");
    SetText(edit, 1002, "-3.5");
    SetText(edit, 1003, "0.45");
    Click(edit, 1);
    return edit.result();
  });
  Click(m_dlg, 1051);
  EXPECT_EQ(shownDirection, "90.0");
  EXPECT_EQ(table->topLevelItem(4)->text(2), "1.2");
  EXPECT_EQ(table->topLevelItem(4)->text(3), "-3.5");
  EXPECT_DOUBLE_EQ(m_dlg.site.DesignWs.rows[4].Ets, 0.45);
  EXPECT_EQ(m_dlg.site.DesignWs.rows[4].KD, tg::gui::kMissingValue);  // other columns stay
}

TEST_F(SiteDialogTest, ViewOnlyChangesNothing) {
  m_dlg.viewOnly = 1;
  m_dlg.OnInitDialog();
  m_dlg.show();
  EXPECT_TRUE(Find<QLineEdit>(m_dlg, 1000)->isReadOnly());
  EXPECT_TRUE(Find<QLineEdit>(m_dlg, 1011)->isReadOnly());
  EXPECT_FALSE(Find<QTreeWidget>(m_dlg, 1023)->isEnabled());
  EXPECT_TRUE(Find<QTreeWidget>(m_dlg, 1023)->selectedItems().empty());
  // isVisible is also false for children of a dialog not yet shown, so this check means something
  // only after show().
  EXPECT_FALSE(Find<QPushButton>(m_dlg, 1009)->isVisible());
  EXPECT_FALSE(Find<QPushButton>(m_dlg, 1051)->isVisible());
  EXPECT_EQ(Find<QPushButton>(m_dlg, 1010)->text(), "&Close");
  Click(m_dlg, 1010);
  EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(m_dlg.isVisible());
}

TEST_F(SiteDialogTest, EnterAndEscapeCloseNothingButTheRatioDialogsDo) {
  m_dlg.OnInitDialog();
  m_dlg.show();
  // Each key goes to an edit field and to the dialog itself, because a key the field leaves
  // unhandled travels up to the dialog, where QDialog would by default press a button or reject.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(Find<QLineEdit>(m_dlg, 1000), key);
    QTest::keyClick(&m_dlg, key);
  }
  EXPECT_TRUE(m_dlg.isVisible());
  m_dlg.close();  // the close box
  EXPECT_EQ(m_dlg.result(), QDialog::Rejected);

  CDlgToolDesignSiteRatioEdit edit;
  edit.row.WINDDIR = 22.5;
  edit.OnInitDialog();
  edit.show();
  SetText(edit, 1001, "1.1");
  // In the ratio dialog Enter works as OK, and the typed value must reach the row before the
  // dialog is accepted.
  QTest::keyClick(Find<QLineEdit>(edit, 1001), Qt::Key_Return);
  EXPECT_EQ(edit.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(edit.row.Etv, 1.1);
  CDlgToolDesignSiteRatioEdit other;
  other.OnInitDialog();
  other.show();
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(other.result(), QDialog::Rejected);
  EXPECT_FALSE(other.isVisible());
}

}  // namespace
}  // namespace tg::designsite
