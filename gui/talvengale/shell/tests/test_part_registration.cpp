// The application's entries in the design-site dialog factory: the view
// dialog and the site-list dialogs run modally on what the request names.
#include <QApplication>
#include <QTimer>
#include <filesystem>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/designsite/CDesignSiteDoc.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteCreate.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/designsite/tests/design_site_fixture.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectSession.h"

namespace tg::designsite {
namespace {

using testing::WriteTwoLists;

// Gives the view dialog four sites and a zone record file in a temporary folder.
class DesignSiteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sites = testing::FourSites(m_dir.path());
    m_zonePath = testing::WriteZoneRecordFile(m_dir.path());
  }
  // The index counts from zero, so 2 means the third site.
  const std::string& RatioFile(int i) const {
    return m_sites[static_cast<std::size_t>(i)].ratio_file;
  }

  tg::testing::TempDir m_dir;
  std::vector<tg::gui::DesignSite> m_sites;
  std::string m_zonePath;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
};

// Any user interface call that a test did not announce is reported as a failure, so the dialogs
// here have to run without message boxes.
class SiteListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    std::filesystem::create_directories(m_project + "Library/WS_Ratio");
  }

  tg::testing::TempDir m_dir;
  // Initialised from m_dir, so it must stay declared after it. The trailing slash is needed
  // because the subfolders are appended as plain text.
  std::string m_project = m_dir / "proj/";
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
};

TEST_F(DesignSiteDialogTest, ShellCommandRunsTheDialogModallyOnTheRequestedSite) {
  tg::shell::CTalvenGaleApp app(m_ui, m_printer, QString::fromStdString(m_dir.path()));
  // The factory starts out empty, and the entry appears only through the registration call.
  // Without this check an entry filled elsewhere would hide a registration that does nothing.
  ASSERT_FALSE(app.designSiteDialogs().viewSite);
  RegisterDesignSiteViewDialog(app);
  ASSERT_TRUE(app.designSiteDialogs().viewSite);

  tg::docview::DesignSiteViewRequest request;
  request.ratioFile = RatioFile(2);
  request.zoneRecordFile = m_zonePath;
  request.sites = m_sites;
  request.selectedSite = 2;
  std::string shownSite;
  bool modal = false;
  // Capturing locals by reference works because viewSite does not return before the dialog has
  // closed, so they outlive the lambda.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CDlgToolDesignSiteView*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    modal = dlg->isModalRun();
    // The name is copied out before close(), and a missing document or site leaves it empty, which
    // then fails the comparison below.
    if (dlg->document() && dlg->document()->site()) shownSite = dlg->document()->site()->SiteName;
    dlg->close();
  });
  app.designSiteDialogs().viewSite(nullptr, request);
  EXPECT_TRUE(modal);
  // Selected site 2 is the third entry, which shows that the request counts from zero.
  EXPECT_EQ(shownSite, "SiteC");
}

TEST_F(SiteListDialogTest, FactoryEntriesRunTheDialogs) {
  const std::string folder = m_project + "Library/WS_Ratio/";
  WriteTwoLists(folder);
  tg::shell::CTalvenGaleApp app(m_ui, m_printer, QString::fromStdString(m_dir.path()));
  ASSERT_FALSE(app.designSiteDialogs().createSiteList);
  ASSERT_FALSE(app.designSiteDialogs().editSiteList);
  RegisterDesignSiteCreateDialog(app);
  RegisterDesignSiteEditDialog(app);
  ASSERT_TRUE(app.designSiteDialogs().createSiteList);
  ASSERT_TRUE(app.designSiteDialogs().editSiteList);

  std::string startFolder;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CDlgToolDesignSiteCreate*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    startFolder = dlg->GetLastFolder();
    dlg->close();
  });
  // Closing the dialog without creating a list gives no path, which the caller can tell apart from
  // an empty one. The timer above must be queued first, since this call blocks.
  EXPECT_EQ(app.designSiteDialogs().createSiteList(nullptr, "/start/"), std::nullopt);
  EXPECT_EQ(startFolder, "/start/");

  tg::docview::DesignSiteEditRequest request;
  request.folder = folder;
  // A bare file name, looked up in request.folder. It differs in case from the file "One.tvi", and
  // the returned path carries the spelling on disk.
  request.siteListPath = "one.tvi";
  request.selectMode = true;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CDlgToolDesignSiteEdit*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // With selectMode set, this button ends the dialog and hands back the path of the chosen list.
    dlg->OnSave();  // Select
  });
  EXPECT_EQ(app.designSiteDialogs().editSiteList(nullptr, request), folder + "One.tvi");
}

}  // namespace
}  // namespace tg::designsite
