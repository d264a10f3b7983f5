// The project lifecycle: opening a project (also from the command line),
// creating one through the real dialog, saving with and without the prompt,
// closing, and the caption.
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <fstream>
#include <map>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/RunControl.h"
#include "gui/talvengale/shell/tests/project_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

// The helpers read and drive the program through its main frame, so they are for use after
// StartProgram(). Command() calls Flush() before it returns, and the checks that follow it see the
// state after that.
class ProjectLifecycleTest : public ProjectFixture {
 protected:
  QStringList OutputLines() {
    QStringList lines;
    COutputList* list = m_app->mainFrame()->outputPane()->list();
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  QString Caption() { return m_app->mainFrame()->windowTitle(); }
  void Command(int id) {
    m_app->mainFrame()->OnCommand(id);
    Flush();
  }
};

TEST_F(ProjectLifecycleTest, CommandLineOpensTheProject) {
  const std::string file = CopySampleProject();
  // Cuts the 10 characters of Sample.tgp off the path and keeps the trailing '/', the form in
  // which the project record holds its folder.
  const std::string folder = file.substr(0, file.size() - std::string("Sample.tgp").size());
  // The sample comes without this folder, so finding it later proves that opening the project made
  // it.
  ASSERT_FALSE(fs::exists(folder + "Library/WS_Ratio"));
  // The database folder that the sample's .tgdb names, so that no note of a
  // missing one joins the output.
  fs::create_directories(folder + "../typhoon-db");
  // The path follows a switch, and the program must still pick it out as the project to open.
  StartProgram({"-x", QString::fromStdString(file)});

  const tg::gui::ProjectData* project = m_app->session().GetCurrentProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Folder, folder);
  EXPECT_TRUE(fs::is_directory(folder + "Library/WS_Ratio"));  // made silently
  EXPECT_EQ(Caption(), "Sample.tgp - TALVEN Gale");
  // The whole list is compared, so one extra note in the pane would fail the test.
  EXPECT_EQ(OutputLines(), QStringList{"The project was opened."});
  ASSERT_EQ(tree().topLevelItemCount(), 1);
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "Sample[Project]");
  // The case sits two levels below the project item, under a group item.
  QTreeWidgetItem* sample = tree().topLevelItem(0)->child(0)->child(0);
  EXPECT_EQ(sample->text(0), "Sample");
  EXPECT_EQ(sample->childCount(), 3);  // its design sites
  EXPECT_EQ(m_app->mainFrame()->currentMenuId(), kMenuProject);
}

TEST_F(ProjectLifecycleTest, StalePathOpensNothingAndShowsNothing) {
  // No gone folder is created, so the path cannot exist. On the command line such a path is passed
  // over in silence, whereas a dropped file that is missing gets a message.
  StartProgram({QString::fromStdString(m_dir.filePath("gone/Old.tgp").toStdString())});
  EXPECT_EQ(m_app->session().GetCurrentProject(), nullptr);
  EXPECT_TRUE(m_ui.calls().empty());
  EXPECT_EQ(Caption(), "TALVEN Gale");
}

TEST_F(ProjectLifecycleTest, UnreadableProjectFileIsReported) {
  const std::string file = Folder("bad") + "Bad.tgp";
  std::ofstream(file) << "not a project file\n";
  StartProgram();
  m_ui.ExpectMessage();
  // Called on the lifecycle directly, not through the command line, so that its return value can
  // be checked.
  EXPECT_FALSE(m_app->lifecycle().OpenProjectPath(file));
  // The message is made of a general line with the path, followed by the reader's own reason with
  // the path again, the cause and the line number.
  EXPECT_EQ(m_ui.calls().at(0).text, "The project file is invalid.\n[" + file +
                                         "]\nfile read error!! [" + file +
                                         ": not a project file, line 1]");
  EXPECT_EQ(m_app->session().GetCurrentProject(), nullptr);
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // Keyed by path, so comparing two snapshots finds added and removed files as well as changed
  // bytes. Directories are not entered, so a new empty folder makes no difference.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return files;
}

// Changes the first occurrence only. The files are opened in binary so that the rest of the text,
// line ends included, stays as it was.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is opened again below for writing, which truncates it, so the reader must be done
  // with it first.
  in.close();
  const std::size_t at = text.find(from);
  // A fatal failure here leaves this helper but not the test that called it; the file is then
  // unchanged.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// A damaged project file: the project does not open, the message and the
// output pane name the file and the line, and nothing is written.
TEST_F(ProjectLifecycleTest, DamagedProjectFileDoesNotOpenAndStaysAsItIs) {
  const std::string file = CopySampleProject();
  const std::string folder = file.substr(0, file.size() - std::string("Sample.tgp").size());
  Replace(file, "CaseNum = 1,", "CaseNum = abc,");
  // Taken after the damage and before the start, so that writes made while opening would show up
  // too.
  const auto before = Snapshot(folder);
  // Scripted before StartProgram(), because the project is opened, and the message shown, during
  // the start.
  m_ui.ExpectMessage();
  StartProgram({QString::fromStdString(file)});
  EXPECT_EQ(m_app->session().GetCurrentProject(), nullptr);
  ASSERT_EQ(m_ui.calls().size(), 1u);
  const std::string reason = "file read error!! [" + file +
                             ": CaseNum = abc is not a whole "
                             "number, line 5]";
  EXPECT_EQ(m_ui.calls()[0].text, "The project file is invalid.\n[" + file + "]\n" + reason);
  EXPECT_TRUE(OutputLines().contains(QString::fromStdString(reason)));
  // With no project open the command must do nothing; a write would change the snapshot.
  Command(ID_FILE_SAVE_PROJECT);
  EXPECT_EQ(Snapshot(folder), before);
}

// A damaged case file: the project opens, the case is shown as unreadable,
// cannot be edited or run, and a save leaves every file byte for byte.
TEST_F(ProjectLifecycleTest, DamagedCaseIsShownUnreadableAndNeverWritten) {
  const std::string file = CopySampleProject();
  const std::string folder = file.substr(0, file.size() - std::string("Sample.tgp").size());
  const std::string caseFile = folder + "Project/EtV/Sample/CaseData.tvi";
  Replace(caseFile, "Height = 10.0,", "Height = NaN,");
  const auto before = Snapshot(folder);
  m_ui.ExpectMessage();
  StartProgram({QString::fromStdString(file)});
  tg::gui::ProjectData* project = m_app->session().GetCurrentProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->TyphoonCases.size(), 1u);  // the project keeps its entry
  const std::string reason = "file read error!! [" + caseFile +
                             ": Height = NaN is not a "
                             "number, line 9]";
  ASSERT_EQ(m_ui.calls().size(), 1u);
  // Searched for within the text, because the box has other words around the reason for each case.
  EXPECT_NE(m_ui.calls()[0].text.find("Case [Sample]: " + reason), std::string::npos)
      << m_ui.calls()[0].text;
  EXPECT_TRUE(OutputLines().contains(QString::fromStdString("Case [Sample]: " + reason)));

  QTreeWidgetItem* node = Item(project->TyphoonCases[0]);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "Sample (unreadable)");
  // The pane's commands act on the current item, so the unreadable case has to be selected before
  // they are asked about.
  tree().setCurrentItem(node);
  for (int id : {32841, 32842, 32844, 32846})  // edit, copy, two options
    EXPECT_FALSE(pane().IsPaneCommandEnabled(id)) << id;
  m_app->mainFrame()->UpdateCommandUi();
  EXPECT_FALSE(m_app->runControl()->IsCommandEnabled(ID_RUN_START));

  // Save writes even an unmodified project, so this does exercise the writer. The damaged case
  // file must still hold Height = NaN afterwards, and the project file must come out with the same
  // bytes.
  Command(ID_FILE_SAVE_PROJECT);
  Command(ID_FILE_CLOSE_PROJECT);
  EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(ProjectLifecycleTest, SaveWritesFirstAndAsksOnlyWhenModified) {
  const std::string file = CopySampleProject();
  StartProgram({QString::fromStdString(file)});
  ASSERT_NE(m_app->session().GetCurrentProject(), nullptr);

  // The file is deleted so that its return proves the save wrote it; comparing contents could not
  // tell a rewrite from no write.
  fs::remove(file);
  Command(ID_FILE_SAVE_PROJECT);  // unmodified: written, no prompt
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(m_ui.calls().empty());

  // The answer decides only the modified flag: No leaves it at 1, Yes clears it to 0. The file is
  // back on disk in both rounds.
  for (auto answer : {tg::gui::MessageAnswer::No, tg::gui::MessageAnswer::Yes}) {
    m_app->session().GetCurrentProject()->modified = 1;
    fs::remove(file);
    m_ui.ExpectMessage(answer);
    Command(ID_FILE_SAVE_PROJECT);
    EXPECT_TRUE(fs::exists(file));  // written before the question, whatever the answer
    EXPECT_EQ(m_ui.calls().back().text, "Save changes to [Sample]?");
    EXPECT_EQ(m_app->session().GetCurrentProject()->modified,
              answer == tg::gui::MessageAnswer::Yes ? 0 : 1);
  }
}

TEST_F(ProjectLifecycleTest, CancelInThePromptKeepsTheProjectOpen) {
  StartProgram({QString::fromStdString(CopySampleProject())});
  m_app->session().GetCurrentProject()->modified = 1;
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Cancel);
  Command(ID_FILE_CLOSE_PROJECT);
  EXPECT_NE(m_app->session().GetCurrentProject(), nullptr);
  // The first Cancel left the project open and still modified, so closing the window asks again
  // and needs an answer of its own.
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Cancel);
  // close() returns false when the window refuses the close event.
  EXPECT_FALSE(m_app->mainFrame()->close());  // Exit stops too
}

TEST_F(ProjectLifecycleTest, FailedSaveIsReportedAndStopsClose) {
  const std::string file = CopySampleProject();
  StartProgram({QString::fromStdString(file)});
  // A folder where the project file belongs: the file cannot be written.
  fs::remove(file);
  // A directory under the file's name makes opening it for writing fail whatever the user's
  // rights. The file has to be removed first, as a directory cannot be created over it.
  fs::create_directory(file);
  m_ui.ExpectMessage();
  Command(ID_FILE_CLOSE_PROJECT);
  // The project is unmodified, so the one box is the write error and not the save question.
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text, "A file does not open.\n[" + file + "]");
  EXPECT_NE(m_app->session().GetCurrentProject(), nullptr);
}

TEST_F(ProjectLifecycleTest, CloseLeavesTheBareTitleAndThePlaceholder) {
  StartProgram({QString::fromStdString(CopySampleProject())});
  Command(ID_FILE_CLOSE_PROJECT);
  EXPECT_EQ(m_app->session().GetCurrentProject(), nullptr);
  EXPECT_EQ(m_app->session().projectDocument(), nullptr);
  EXPECT_EQ(Caption(), "TALVEN Gale");
  // The tree is not left empty: a single item stands in for the missing project.
  ASSERT_EQ(tree().topLevelItemCount(), 1);
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "None[Project]");
  EXPECT_EQ(m_app->mainFrame()->currentMenuId(), kMenuNoProject);
}

TEST_F(ProjectLifecycleTest, ProjectCommandsAreOffWhileRunning) {
  StartProgram({QString::fromStdString(CopySampleProject())});
  m_app->session().SetRunning(true);
  // The actions take their enabled state from this update, so it has to follow each change of the
  // running flag before they are checked.
  m_app->mainFrame()->UpdateCommandUi();
  for (int id : {ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT, ID_FILE_SAVE_PROJECT,
                 ID_FILE_CLOSE_PROJECT, ID_APP_EXIT})
    EXPECT_FALSE(m_app->mainFrame()->action(id)->isEnabled()) << id;
  m_app->session().SetRunning(false);
  m_app->mainFrame()->UpdateCommandUi();
  EXPECT_TRUE(m_app->mainFrame()->action(ID_FILE_CLOSE_PROJECT)->isEnabled());
}

TEST_F(ProjectLifecycleTest, OpenCommandClosesThenOpensTheChosenFile) {
  // Both copies are named Sample.tgp, so the folder is what tells the two projects apart in the
  // checks below.
  const std::string first = CopySampleProject("one");
  const std::string second = CopySampleProject("two");
  fs::create_directories(Folder("two") + "../typhoon-db");  // no note of a missing database
  StartProgram({QString::fromStdString(first)});
  m_ui.ExpectFileDialog(second);
  Command(ID_FILE_OPEN_PROJECT);
  // The first project is unmodified, so closing it asks nothing and the file dialog is the only
  // call.
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text, "Open Project");
  EXPECT_TRUE(m_ui.calls()[0].file_request.open);
  ASSERT_NE(m_app->session().GetCurrentProject(), nullptr);
  EXPECT_EQ(m_app->session().GetCurrentProject()->Folder + "Sample.tgp", second);
  // One project in the session means the first was closed and the second did not simply join it.
  EXPECT_EQ(m_app->session().projects().size(), 1u);
}

// Drags `file` onto the main window and drops it there, as a file manager
// would; true when the window took the drop.
bool DropOnMainWindow(CMainFrame& frame, const std::string& file) {
  // sendEvent() delivers at once and leaves ownership with the caller, so the data can live on the
  // stack as long as it outlasts both events.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  const QPoint at = frame.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &enter);
  // As in a real drag, a window that refuses the enter event gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &drop);
  // Accepted means the window took the file, not that the project opened: a drop that ends in
  // Cancel or in an error message returns true as well.
  return drop.isAccepted();
}

TEST_F(ProjectLifecycleTest, DroppedProjectFileOpensAfterTheSaveQuestion) {
  const std::string first = CopySampleProject("one");
  const std::string second = CopySampleProject("two");
  fs::create_directories(Folder("two") + "../typhoon-db");  // no note of a missing database
  StartProgram({QString::fromStdString(first)});
  CMainFrame& frame = *m_app->mainFrame();

  // Cancel keeps the open project.
  m_app->session().GetCurrentProject()->modified = 1;
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Cancel);
  // The drop is taken although the question is then cancelled; the outcome is checked after
  // Flush().
  ASSERT_TRUE(DropOnMainWindow(frame, second));
  Flush();
  EXPECT_EQ(m_ui.calls().back().text, "Save changes to [Sample]?");
  EXPECT_EQ(m_app->session().GetCurrentProject()->Folder + "Sample.tgp", first);

  // The cancelled drop left the modified flag set, so the second drop asks again. No lets the
  // first project close and the second open.
  m_ui.ExpectMessage(tg::gui::MessageAnswer::No);
  ASSERT_TRUE(DropOnMainWindow(frame, second));
  Flush();
  ASSERT_NE(m_app->session().GetCurrentProject(), nullptr);
  EXPECT_EQ(m_app->session().GetCurrentProject()->Folder + "Sample.tgp", second);
  EXPECT_EQ(m_app->session().projects().size(), 1u);
  EXPECT_EQ(Caption(), "Sample.tgp - TALVEN Gale");
  // Two projects were opened in this run but the pane holds one line, so opening a project starts
  // the pane afresh.
  EXPECT_EQ(OutputLines(), QStringList{"The project was opened."});

  // Any other file: a message, and the project stays.
  const std::string other = Folder("two") + "notes.txt";
  std::ofstream(other) << "text\n";
  m_ui.ExpectMessage();
  ASSERT_TRUE(DropOnMainWindow(frame, other));
  Flush();
  EXPECT_EQ(m_ui.calls().back().text, "The file is not a TALVEN Gale project.\n[" + other + "]");
  EXPECT_EQ(m_app->session().GetCurrentProject()->Folder + "Sample.tgp", second);

  // While a calculation runs, as File > Open, a drop is refused.
  m_app->session().SetRunning(true);
  // The refusal shows in the events themselves, so no message is scripted.
  EXPECT_FALSE(DropOnMainWindow(frame, first));
  m_app->session().SetRunning(false);
}

// A dropped project file that is missing or damaged is read before anything
// closes: the open project stays open, unasked and unsaved, and the message
// says why the dropped file was not opened.
TEST_F(ProjectLifecycleTest, DroppedProjectThatCannotBeOpenedKeepsTheOpenOne) {
  const std::string first = CopySampleProject("one");
  const std::string damaged = CopySampleProject("two");
  std::string text = tt::read_file(damaged);
  // The replaced text is 12 characters long. The file now announces two cases but describes one,
  // so reading it fails at the label of the second, Case(2).Label.
  text.replace(text.find("CaseNum = 1,"), 12, "CaseNum = 2,");
  tt::write_file(damaged, text);
  // No file is written under this name, so the path is missing when it is dropped.
  const std::string missing = Folder("gone") + "Gone.tgp";
  StartProgram({QString::fromStdString(first)});
  CMainFrame& frame = *m_app->mainFrame();
  // With the flag set, closing the project would bring up the save question, so its absence shows
  // that the dropped file was read first.
  m_app->session().GetCurrentProject()->modified = 1;  // no save question may come

  struct Row {
    std::string file;
    std::string message;  // the start of the box's text
    std::string pane;     // a part of the output pane's last line; empty: unchanged
  };
  // A missing file changes nothing in the output pane, while a damaged one adds the reader's
  // reason there.
  const Row rows[] = {
      {missing, "The project file does not exist.\n[" + missing + "]", ""},
      {damaged, "The project file is invalid.\n[" + damaged + "]\n", "Case(2).Label"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const QStringList before = OutputLines();
    const std::size_t calls = m_ui.calls().size();
    m_ui.ExpectMessage();
    ASSERT_TRUE(DropOnMainWindow(frame, row.file));
    Flush();
    ASSERT_EQ(m_ui.calls().size(), calls + 1);  // the one box, no save question
    // rfind() with start position 0 can match only at the beginning, so this checks that the text
    // starts with the expected message.
    EXPECT_EQ(m_ui.calls().back().text.rfind(row.message, 0), 0u) << m_ui.calls().back().text;
    ASSERT_NE(m_app->session().GetCurrentProject(), nullptr);
    EXPECT_EQ(m_app->session().GetCurrentProject()->Folder + "Sample.tgp", first);
    // Still 1, so the open project was neither saved nor reloaded along the way.
    EXPECT_EQ(m_app->session().GetCurrentProject()->modified, 1);
    EXPECT_EQ(Caption(), "Sample.tgp - TALVEN Gale");
    EXPECT_EQ(tree().topLevelItemCount(), 1);
    if (row.pane.empty()) {
      EXPECT_EQ(OutputLines(), before);
    } else {
      EXPECT_TRUE(OutputLines().back().contains(QString::fromStdString(row.pane)))
          << OutputLines().join('\n').toStdString();
    }
  }
}

TEST_F(ProjectLifecycleTest, NewProjectThroughTheDialog) {
  const std::string parent = Folder("projects");
  // Folder() returns the path with a trailing '/', which is cut off because the documents folder
  // is set without one.
  tg::gui::SetMyDocumentsFolder(parent.substr(0, parent.size() - 1));
  StartProgram();
  bool filled = false;
  // The command below blocks in the modal dialog's event loop until it closes. The timer is
  // therefore started first, and its function runs inside that loop to fill in the dialog and
  // press Create.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDlgProjectCreateNew*>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda ends the lambda only, not the test. The filled flag stays false
    // then, and the check after the command stops the test.
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("1001")->setText("Kanto");
    dialog->findChild<QCheckBox*>("1061")->click();
    dialog->findChild<QLineEdit*>("1000")->setText("Kanto coast");
    dialog->findChild<QPushButton*>("1009")->click();
    filled = true;
  });
  Command(ID_FILE_NEW_PROJECT);
  ASSERT_TRUE(filled);
  const tg::gui::ProjectData* project = m_app->session().GetCurrentProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Folder, parent + "Kanto/");
  EXPECT_EQ(project->Title, "Kanto coast");
  // The dialog makes only the folders; the project file itself is written by the command once the
  // dialog has been accepted.
  EXPECT_TRUE(fs::exists(parent + "Kanto/Kanto.tgp"));
  EXPECT_TRUE(fs::is_directory(parent + "Kanto/Library/Typhoon_DB"));
  EXPECT_EQ(Caption(), "Kanto.tgp - TALVEN Gale");
  EXPECT_EQ(OutputLines(), QStringList{"The project was created."});
  // The tree shows the project's title, while the caption shows its file name.
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "Kanto coast[Project]");
}

}  // namespace
}  // namespace tg::shell
