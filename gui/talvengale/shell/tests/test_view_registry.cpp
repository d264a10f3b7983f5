// The result-window registry: finding a case's document, opening frames on
// it, closing documents per case, a failing new document, and the refresh
// after the page setup.
#include <QCoreApplication>
#include <QMdiArea>
#include <QSignalSpy>

#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/dummy_views.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/tests/shell_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

class ViewRegistryTest : public ShellFixture {
 protected:
  // Starts the program, makes a project current and registers two kinds of view: kind 3 puts the
  // case in its title and fails for the case "Broken", kind 7 keeps the case out of its title.
  // Every test calls it once, first; the registry it returns belongs to m_app.
  ViewRegistry& Registry() {
    Start();
    tg::gui::ProjectData project;
    project.FileName = "a.tgp";
    m_app->session().SetCurrentProject(project);
    ViewRegistry& views = m_app->views();
    views.RegisterTemplate(DummyTemplate(3, /*titleCarriesCase=*/true, {"Broken"}));
    views.RegisterTemplate(DummyTemplate(7, /*titleCarriesCase=*/false));
    return views;
  }
};

TEST_F(ViewRegistryTest, SameCaseTwiceGivesTwoFramesOnOneDocument) {
  ViewRegistry& views = Registry();
  ResultDocument* first = views.OpenCaseView(3, "Case1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title(), "View 3 - [Case1]");
  auto* dummy = static_cast<DummyDocument*>(first);
  EXPECT_EQ(dummy->m_project, m_app->session().GetCurrentProject());  // the project and the case
  EXPECT_EQ(dummy->m_caseName, "Case1");
  ResultDocument* second = views.OpenCaseView(3, "CASE1");  // letter case does not matter
  EXPECT_EQ(second, first);
  ASSERT_EQ(first->frames().size(), 2u);
  // A single entry means that opening the second frame did not recompute the view of the first.
  EXPECT_EQ(ViewOf(first->frames()[0])->m_recomputes, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(m_app->mainFrame()->mdiArea()->subWindowList().size(), 2);

  views.OpenCaseView(3, "Case2");
  // "case1" matches "[Case1]" whatever the letter case. That document owns two of the three open
  // windows, so both go and only the window of Case2 is left.
  views.CloseResultDocuments(QString("case1"));
  Flush();
  ASSERT_EQ(views.Documents(3).size(), 1u);
  EXPECT_EQ(views.Documents(3)[0]->title(), "View 3 - [Case2]");
  EXPECT_EQ(m_app->mainFrame()->mdiArea()->subWindowList().size(), 1);
}

// Without brackets in the title there is no case name to take out, so the whole title is compared,
// ignoring letter case: "CASE1" finds "Case1", but the beginning "Case" does not. With nullopt the
// case is no condition and the kind's document is found.
TEST_F(ViewRegistryTest, TitleWithoutBracketsIsComparedWhole) {
  ViewRegistry& views = Registry();
  ResultDocument* document = views.OpenCaseView(7, "Case1");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->title(), "");  // kind 7 keeps a title of its own
  document->SetTitle("Case1");
  EXPECT_EQ(views.FindCaseDocument(7, QString("CASE1")), document);
  EXPECT_EQ(views.FindCaseDocument(7, QString("Case")), nullptr);
  EXPECT_EQ(views.FindCaseDocument(7, std::nullopt), document);
}

// Without a case name, documents of both result kinds close. The project document is registered as
// kind 0; it is neither closed nor included in ResultDocumentCount().
TEST_F(ViewRegistryTest, CloseWithoutCaseLeavesTheProjectDocument) {
  ViewRegistry& views = Registry();
  views.OpenCaseView(3, "Case1");
  views.OpenCaseView(7, "Case2");
  views.CloseResultDocuments();
  Flush();
  EXPECT_EQ(views.ResultDocumentCount(), 0);
  ASSERT_EQ(views.Documents(0).size(), 1u);
  EXPECT_EQ(views.Documents(0)[0], m_app->session().projectDocument());
}

TEST_F(ViewRegistryTest, UnregisteredKindOpensNothing) {
  ViewRegistry& views = Registry();
  // Numbers without a template, a negative one included, must give null from both calls and leave
  // no half-made document behind.
  for (int kind : {5, 16, -1}) {
    EXPECT_EQ(views.OpenCaseView(kind, "Case1"), nullptr) << kind;
    EXPECT_EQ(views.GetDocTemplate(kind), nullptr) << kind;
  }
  EXPECT_EQ(views.ResultDocumentCount(), 0);
}

// A failure while opening kind 3 also takes the Case1 document of that kind, which had opened
// well. Of the two windows open before, only that of kind 7 remains.
TEST_F(ViewRegistryTest, FailingNewDocumentDiscardsItsKindsDocuments) {
  ViewRegistry& views = Registry();
  ASSERT_NE(views.OpenCaseView(3, "Case1"), nullptr);
  ASSERT_NE(views.OpenCaseView(7, "Case1"), nullptr);
  EXPECT_EQ(views.OpenCaseView(3, "Broken"), nullptr);
  Flush();
  EXPECT_TRUE(views.Documents(3).empty());
  EXPECT_EQ(views.Documents(7).size(), 1u);  // other kinds stay
  EXPECT_EQ(m_app->mainFrame()->mdiArea()->subWindowList().size(), 1);
}

TEST_F(ViewRegistryTest, DocumentGoesWithItsLastFrame) {
  ViewRegistry& views = Registry();
  QSignalSpy gone(&views, &ViewRegistry::documentClosedWithLastFrame);
  ResultDocument* document = views.OpenCaseView(3, "Case1");
  // Passing the document adds a frame to it, so it now has two.
  views.OpenCaseView(3, "Case1", document);
  document->frames().front()->close();
  Flush();
  EXPECT_EQ(views.Documents(3).size(), 1u);
  EXPECT_EQ(gone.count(), 0);
  // The closed frame has left the list by now, so front() is the remaining one. Closing it ends
  // the document, and the signal comes once, not once per frame.
  document->frames().front()->close();
  Flush();
  EXPECT_TRUE(views.Documents(3).empty());
  EXPECT_EQ(gone.count(), 1);
}

// Case1 and Case2 are both of kind 3, and Case1 was opened first. After the page setup both frames
// of Case1 end with the entry (0, 0), while the view of Case2 still has just the entry from its
// opening.
TEST_F(ViewRegistryTest, PageSetupRefreshesOnlyTheFirstDocumentOfEachKind) {
  ViewRegistry& views = Registry();
  ResultDocument* first = views.OpenCaseView(3, "Case1");
  ResultDocument* second = views.OpenCaseView(3, "Case2");
  views.OpenCaseView(3, "Case1");  // a second frame on the first document
  m_app->OnFilePrintSetupAll();
  EXPECT_EQ(m_printer.m_setupCalls, 1);
  for (ResultFrame* frame : first->frames())
    EXPECT_EQ(ViewOf(frame)->m_recomputes.back(), std::make_pair(0, 0));
  EXPECT_EQ(ViewOf(second->frames()[0])->m_recomputes, (std::vector<std::pair<int, int>>{{1, 0}}));
}

}  // namespace
}  // namespace tg::shell
