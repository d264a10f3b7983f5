// The design-site view dialog offscreen: modeless and modal life cycles,
// placement, refresh, and Copy from the toolbar.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/designsite/CDesignSiteDoc.h"
#include "gui/talvengale/designsite/CDlgDesignSiteFrame.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/designsite/tests/design_site_fixture.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"

namespace tg::designsite {
namespace {

// Gives each test fresh files in its own temporary folder. Env hands out pointers to the fixture's
// service and printer, so a dialog must not outlive the fixture; those declared in a test body are
// gone before it. The fake printer is passed every time, and the tests without a printer simply
// leave its name and metrics at their defaults.
class DesignSiteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sites = testing::FourSites(m_dir.path());
    m_zonePath = testing::WriteZoneRecordFile(m_dir.path());
  }
  DesignSiteViewEnvironment Env() {
    DesignSiteViewEnvironment env;
    env.ui = &m_ui;
    env.printer = &m_printer;
    return env;
  }
  const std::string& RatioFile(int i) const {
    return m_sites[static_cast<std::size_t>(i)].ratio_file;
  }

  tg::testing::TempDir m_dir;
  std::vector<tg::gui::DesignSite> m_sites;
  std::string m_zonePath;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
};

TEST_F(DesignSiteDialogTest, ModelessWindowOpensRefreshesAndIsRecreatedAfterClose) {
  CDlgToolDesignSiteView dlg(Env());
  EXPECT_EQ(dlg.objectName(), "324");
  // A result of 1 means there was nothing to refresh; once a document exists, the index test below
  // gets 0.
  EXPECT_EQ(dlg.OnRefresh(1, 0), 1) << "no document before the window";
  dlg.SetDesignSiteViewSource(RatioFile(1), m_zonePath, m_sites, 1);
  dlg.ShowModeless(nullptr);
  ASSERT_TRUE(dlg.HasWindow());
  ASSERT_NE(dlg.document(), nullptr);
  EXPECT_EQ(dlg.document()->site()->SiteName, "SiteB");
  EXPECT_EQ(dlg.document()->selectedIndex(), 1);
  EXPECT_EQ(dlg.document()->sites().size(), 4u);
  // The result file holds 16 directions, but the loaded table has 17 rows.
  EXPECT_EQ(dlg.document()->result().rows.size(), 17u);

  // No printer: 800 x 530 at the top-left corner, plus the toolbar.
  const int toolbar = dlg.toolBar()->sizeHint().height();
  EXPECT_GT(toolbar, 0);
  EXPECT_EQ(dlg.pos(), QPoint(0, 0));
  EXPECT_EQ(dlg.size(), QSize(800, 530 + toolbar));
  // 1-pixel margins round the frame under the toolbar.
  EXPECT_EQ(dlg.toolBar()->geometry(), QRect(0, 0, 800, toolbar));
  EXPECT_EQ(dlg.frame()->geometry(), QRect(1, toolbar + 1, 798, 530 - 2));
  dlg.resize(600, 400);
  // The size given to resize includes the toolbar, so the frame gets 400 less the toolbar and the
  // two 1-pixel margins.
  EXPECT_EQ(dlg.frame()->geometry(), QRect(1, toolbar + 1, 598, 400 - toolbar - 2));

  // The close box destroys the window; the object, its document and its
  // source stay.
  CDesignSiteDoc* doc = dlg.document();
  // The document pointer is kept so that the check after reopening can tell that the same object
  // is used again, not a new one.
  dlg.close();
  EXPECT_FALSE(dlg.HasWindow());
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.frame(), nullptr);
  EXPECT_EQ(dlg.toolBar(), nullptr);
  // Viewing another site creates the window again with that site.
  dlg.SetDesignSiteViewSource(RatioFile(3), m_zonePath, m_sites, 3);
  dlg.ShowModeless(nullptr);
  ASSERT_TRUE(dlg.HasWindow());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.document(), doc);
  EXPECT_EQ(dlg.document()->site()->SiteName, "SiteD");
  // Site index 3 has EtV 1.5 + 3 / 10 = 1.8, so the table now comes from the newly set source.
  EXPECT_DOUBLE_EQ(dlg.document()->result().rows[0].Etv, 1.8);
  // Esc closes the modeless window the same way.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.HasWindow());
}

TEST_F(DesignSiteDialogTest, IndexOutsideTheListKeepsTheTableButLoadsTheMap) {
  CDlgToolDesignSiteView dlg(Env());
  dlg.SetDesignSiteViewSource(RatioFile(2), m_zonePath, m_sites, 2);
  dlg.ShowModeless(nullptr);
  ASSERT_EQ(dlg.document()->result().rows.size(), 17u);
  // Painting once first settles the redraw counter, so the later comparison counts just the redraw
  // caused by the refresh.
  dlg.view()->grab();
  const int redraws = dlg.view()->redrawCount();

  // Index 4 is one past the last of the four sites. The result file passed with it has EtV 1.5, so
  // a table loaded by mistake would differ from the 1.7 kept from the third site.
  dlg.SetDesignSiteViewSource(RatioFile(0), m_dir / "none.dat", m_sites, 4);
  EXPECT_EQ(dlg.OnRefresh(1, 0), 0);
  EXPECT_DOUBLE_EQ(dlg.document()->result().rows[0].Etv, 1.7) << "table as it was";
  EXPECT_EQ(dlg.document()->site()->SiteName, "SiteC");
  EXPECT_TRUE(dlg.document()->zoneMap().grid.empty()) << "map reloaded";
  EXPECT_EQ(dlg.document()->selectedIndex(), 4);
  dlg.view()->grab();
  EXPECT_EQ(dlg.view()->redrawCount(), redraws + 1) << "and redrawn";
  dlg.DestroyWindow();
}

TEST_F(DesignSiteDialogTest, ModalRunIsExactly800By530WithoutPrinter) {
  CDlgToolDesignSiteView dlg(Env());
  dlg.SetDesignSiteViewSource(RatioFile(0), m_zonePath, m_sites, 0);
  QSize shown;
  bool hadSite = false;
  // Queued before DoModal because that call blocks: the lambda runs inside its event loop, records
  // the state and closes the dialog, which ends the loop with Rejected. The captured locals stay
  // alive since DoModal returns before the test does.
  QTimer::singleShot(0, [&] {
    shown = dlg.size();
    hadSite = dlg.document() && dlg.document()->site().has_value();
    dlg.close();
  });
  EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
  // The modal size has no toolbar height added, unlike the modeless window's 530 + toolbar.
  EXPECT_EQ(shown, QSize(800, 530));
  EXPECT_TRUE(hadSite) << "the modal dialog refreshes itself";
  EXPECT_FALSE(dlg.HasWindow());
}

TEST_F(DesignSiteDialogTest, PrinterPageFitsLandscape) {
  tg::docview::PageMetrics portrait;
  portrait.physicalWidth = 2000;
  portrait.physicalHeight = 2828;
  // 2828 x 2000 fitted into 800 x 530: height-limited, 530 * 2828 / 2000 = 749.4.
  EXPECT_EQ(CDlgToolDesignSiteView::FitLandscapePage(portrait), QRect(0, 0, 749, 530));

  m_printer.m_name = "office";
  m_printer.m_metrics = portrait;
  CDlgToolDesignSiteView dlg(Env());
  // For the same metrics the starting rectangle is two pixels narrower than the fitted page, 747
  // against 749.
  EXPECT_EQ(dlg.InitialRect(false), QRect(0, 0, 747, 530));
}

TEST_F(DesignSiteDialogTest, CopyButtonEqualsCtrlC) {
  CDlgToolDesignSiteView dlg(Env());
  dlg.SetDesignSiteViewSource(RatioFile(1), m_zonePath, m_sites, 1);
  dlg.ShowModeless(nullptr);
  // The action is found by its resource id, which serves as its object name.
  QAction* copy = dlg.toolBar()->findChild<QAction*>("57634");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->toolTip(), "Copy");

  // Emptying the clipboard before each copy ensures that the data examined comes from that copy
  // and not from an earlier one.
  QApplication::clipboard()->clear();
  copy->trigger();
  const QMimeData* byButton = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(byButton && byButton->hasImage());
  // Image and SVG are copied out here because the clipboard owns the mime data, and the next
  // clear() may destroy it.
  const QImage buttonImage = qvariant_cast<QImage>(byButton->imageData());
  const QByteArray buttonSvg = byButton->data("image/svg+xml");
  // 800 wide at 297 : 210 gives 565.7, cut to 565.
  EXPECT_EQ(buttonImage.size(), QSize(800, 565));

  QApplication::clipboard()->clear();
  // The key goes to the view, not the dialog, so this exercises the view's own shortcut against
  // the toolbar's action.
  QTest::keyClick(dlg.view(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* byKey = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(byKey && byKey->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(byKey->imageData()), buttonImage);
  EXPECT_EQ(byKey->data("image/svg+xml"), buttonSvg);
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace tg::designsite
