// The comparison tool's dialogs driven through their object names, with a
// scripted UI service answering file dialogs, folder browsers and messages:
// start folder and import, the site list, the site and detail dialogs, the
// basic-folder and typhoon-case imports, View, and one RUN with the built
// comparison engine.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "gui/foundation/qt/UiUtilities.h"
#include "tools/common/tool_command_line.h"
#include "tools/comparetpd/CCompareTPDDlg.h"
#include "tools/comparetpd/CDlgEditSite.h"
#include "tools/comparetpd/CDlgSiteView.h"
#include "tools/comparetpd/compare_control_file.h"
#include "tools/comparetpd/compare_result.h"
#include "tools/comparetpd/tests/ctpd_profiles.h"
#include "tools/comparetpd/tests/site_view_fixture.h"

namespace tg::comparetpd {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;
using Kind = gui::ScriptedUiService::Kind;

// 35° 41′ 22.5″ as decimal degrees.
constexpr double k35_41_22_5 = 35.0 + 41.0 / 60.0 + 22.5 / 3600.0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Finds a widget at any depth under `parent`, its object name being the decimal control id. The
// type has to match as well: an id held by a widget of another class counts as missing. A miss is
// recorded as a failure with the id and null is returned.
template <class T = QWidget>
T* Child(QWidget* parent, int id) {
  T* w = parent->findChild<T*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// Runs `act` on the modal dialog that the next action opens, once it shows.
void OnNextModal(std::function<void(QDialog*)> act) {
  // A zero timer fires in the next pass of an event loop, and the modal dialog's own loop is the
  // one that runs next. So this has to be called before the click that opens the dialog, and `act`
  // has to end by closing it, or that click does not return.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    act(dialog);
  });
}

// click() runs the connected handler before it returns. When the button opens a modal dialog, the
// caller goes on after that dialog has closed.
void Click(QWidget* parent, int id) { Child<QAbstractButton>(parent, id)->click(); }

// The site dialog's fields: name, then degrees, minutes, seconds of the
// latitude and of the longitude.
void FillSite(QDialog* d, const QString& name, const QStringList& lat, const QStringList& lon) {
  // Both lists need three entries. The latitude fills 1023 to 1025 and the longitude 1026 to 1028,
  // so k = 1 writes the minutes into 1024 and 1027.
  Child<QLineEdit>(d, 1021)->setText(name);
  for (int k = 0; k < 3; ++k) {
    Child<QLineEdit>(d, 1023 + k)->setText(lat[k]);
    Child<QLineEdit>(d, 1026 + k)->setText(lon[k]);
  }
}

// Delivers the key straight to the widget, without a window system. A key that the widget does not
// accept goes on to its parents, which is how Return and Escape typed in an edit box reach the
// dialog around it.
void PressKey(QWidget* target, Qt::Key key) {
  target->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// Each test gets its own temporary folder, scripted UI service and dialog. A test queues the
// answers it expects in `m_ui`, clicks, and then compares the controls, the settings and the
// recorded calls.
class CompareDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A file dialog, folder browser or message that no test step queued becomes a test failure.
    // Steps described as showing no message rely on this: they queue nothing.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  // Builds the dialog with `prog/` in the temporary folder as its program folder. A second call in
  // the same test replaces the first dialog, so pointers to the earlier one's controls must not be
  // kept; the helpers below look theirs up at each use.
  CCompareTPDDlg& Make(const tools::ToolCommandLine& commandLine = {},
                       const std::string& settingsFolder = {}) {
    m_dlg =
        std::make_unique<CCompareTPDDlg>(commandLine, Q(settingsFolder), Q(m_dir / "prog/"), &m_ui);
    return *m_dlg;
  }
  template <class T = QWidget>
  T* Control(int id) {
    return Child<T>(m_dlg.get(), id);
  }
  QTreeWidget* List() { return Control<QTreeWidget>(1121); }
  // Columns 0 and 1 of every row: "1 A", "2 B".
  QStringList Rows() {
    // The blank between the columns is added even when the name is empty, so an unlabelled second
    // site reads "2 " with a trailing blank.
    QStringList rows;
    for (int r = 0; r < List()->topLevelItemCount(); ++r)
      rows << List()->topLevelItem(r)->text(0) + " " + List()->topLevelItem(r)->text(1);
    return rows;
  }
  // Row numbers here and in Select count from 0, while column 0 of the list counts from 1: row 1
  // is the site shown as "2 B".
  std::vector<int> Selected() { return gui::GetSelectedListItems(List()); }
  void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
  void AddSite(const QString& name, const QStringList& lat = {"35", "0", "0"},
               const QStringList& lon = {"139", "0", "0"}) {
    // The hook is armed first because the click on Add below returns once the site dialog has
    // closed. The name has to be acceptable and not yet in the list; a refused OK would leave the
    // dialog open and the click waiting.
    OnNextModal([=](QDialog* d) {
      FillSite(d, name, lat, lon);
      Click(d, 1002);
    });
    Click(m_dlg.get(), 1009);
  }
  // Browses the basic folder to `folder` (nothing: cancelled); a message
  // is expected after it when `message` is set.
  void BrowseBasicFolder(std::optional<std::string> folder, bool message = false) {
    // Both answers are queued before the click, since the browse and the reading of the chosen
    // folder happen inside it.
    m_ui.ExpectBrowseForFolder(std::move(folder));
    if (message) m_ui.ExpectMessage();
    Control<gui::CEditBrowseCtrl>(1101)->BrowseButton()->click();
  }
  // Searches the call log from its end, so calls of other kinds made after the message do not hide
  // it. The log is not cleared between steps: without a new message, the text of an older one
  // comes back. Empty when there was none at all.
  std::string LastMessage() const {
    for (auto it = m_ui.calls().rbegin(); it != m_ui.calls().rend(); ++it)
      if (it->kind == Kind::Message) return it->text;
    return {};
  }

  // The order matters at destruction: members go in reverse, so the dialog, which was given a
  // pointer to `m_ui`, is destroyed while the service and the folder still exist.
  TempDir m_dir;
  gui::ScriptedUiService m_ui;
  std::unique_ptr<CCompareTPDDlg> m_dlg;
};

// Angles are written as degrees, minutes and seconds, so the centre is 139.75 and 35 + 41/60 +
// 22.5/3600 = 35.689583. The project name and the centre become the reference site. Sites 2 and 3
// have a label but no position, and still count.
constexpr const char* kBasicCase =
    "&nml_casefile\n project_name = 'Tokyo'\n cent_lon = 139 45 0\n cent_lat = 35 41 22.5\n/\n"
    "&nml_site\n n_site = 3\n"
    " site(1)%label = 'P1'\n site(1)%lon = 139 46 30\n site(1)%lat = 35 42 0\n"
    " site(2)%label = 'P2'\n site(3)%label = 'P3'\n/\n";

// With neither arguments nor a settings folder, the program folder serves as the start folder and
// fills the output box. The basic folder and the reference height stay empty.
TEST_F(CompareDlgTest, StartsInTheProgramFolderWithoutArguments) {
  Make();
  EXPECT_EQ(m_dlg->StartFolder(), Q(m_dir / "prog/"));
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1102)->text(), Q(m_dir / "prog/"));
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1101)->text(), "");
  EXPECT_EQ(Control<QLineEdit>(1021)->text(), "");
  EXPECT_EQ(m_dlg->windowTitle(), "Create Wind Speed Ratio");
}

TEST_F(CompareDlgTest, SettingsFileElsewhereIsTheStartFolderAndReadOnlyOnImport) {
  // The Tools menu's order, and "/TGPROJ" followed by two paths: the first is
  // the project, the second the settings file.
  CompareSettings stored;
  // Positions are stored in decimal degrees and shown as degrees, minutes and seconds: 139.75
  // appears as 139° 45′ 0.0″. The output and basic folders named below are not created, as the
  // import shows their paths without needing them.
  stored.referenceSite = {"Ref", k35_41_22_5, 139.75};
  stored.predictionSites = {{"A", 35.0, 139.0}, {"B", 35.5, 139.5}};
  stored.extract_height_ref = 50.0;
  stored.extract_height_pred = 12.5;
  stored.description = "d1";
  stored.outputFolder = m_dir / "out/";
  stored.basicFolder = m_dir / "basic/";
  std::filesystem::create_directories(m_dir / "lib");
  ASSERT_TRUE(WriteCompareControlFile(m_dir / "lib/CompareTPD.tvi", stored));
  for (const auto& args :
       {std::vector<std::string>{"/tool", m_dir / "lib/CompareTPD.tvi", "/TGPROJ",
                                 m_dir / "p/proj.tgp"},
        std::vector<std::string>{"/TGPROJ", m_dir / "p/proj.tgp", m_dir / "lib/CompareTPD.tvi"}}) {
    const tools::ToolCommandLine line =
        tools::ParseToolCommandLine(args, m_dir / "prog/", m_dir / "");
    EXPECT_EQ(line.ProjectFolder, m_dir / "p/");
    // Each order of arguments gets a new dialog. The imports after the loop work on the one made
    // from the second order.
    Make(line, tools::NormalizeSettingsFolder(line.SettingsFolder));
    EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1102)->text(), Q(m_dir / "lib/"));
    EXPECT_TRUE(m_dlg->Settings().predictionSites.empty());  // not read at start
  }

  // Cancelled: the file dialog opened in the settings folder proposing the
  // settings file; nothing changes.
  m_ui.ExpectFileDialog(std::nullopt);
  Click(m_dlg.get(), 1007);
  // The reference points into the call log, so it is used up before the next click adds to that
  // log.
  const gui::FileDialogRequest& request = m_ui.calls().back().file_request;
  EXPECT_EQ(request.folder, m_dir / "lib/");
  EXPECT_EQ(request.file_name, "CompareTPD.tvi");
  EXPECT_EQ(request.default_suffix, "tvi");
  EXPECT_EQ(List()->topLevelItemCount(), 0);

  // A file that cannot be opened: nothing changes, no message.
  m_ui.ExpectFileDialog(m_dir / "lib/none.tvi");
  Click(m_dlg.get(), 1007);
  EXPECT_EQ(List()->topLevelItemCount(), 0);

  m_ui.ExpectFileDialog(m_dir / "lib/CompareTPD.tvi");
  Click(m_dlg.get(), 1007);
  EXPECT_EQ(Control<QLabel>(1071)->text(), "Ref");
  EXPECT_EQ(Control<QLabel>(1072)->text(), "35° 41′ 22.5″");
  EXPECT_EQ(Control<QLabel>(1073)->text(), "139° 45′ 0.0″");
  EXPECT_EQ(Control<QLineEdit>(1021)->text(), "50.0");
  EXPECT_EQ(Control<QLineEdit>(1022)->text(), "12.5");
  EXPECT_EQ(Control<QLineEdit>(1023)->text(), "d1");
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1102)->text(), Q(m_dir / "out/"));
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1101)->text(), Q(m_dir / "basic/"));
  EXPECT_EQ(Rows(), (QStringList{"1 A", "2 B"}));
  EXPECT_EQ(List()->topLevelItem(1)->text(2), "35° 30′ 0.0″");
  // The next import opens where the last file was chosen.
  m_ui.ExpectFileDialog(std::nullopt);
  Click(m_dlg.get(), 1007);
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "lib/");

  // A file with more sites than a comparison holds is refused with its reason.
  std::string big = tg::testing::read_file(m_dir / "lib/CompareTPD.tvi");
  // The count searched for is exactly 10 characters long, as the control file writer spells it for
  // the two sites above. 1001 is the first value beyond the limit of 1000.
  big.replace(big.find("n_site = 2"), 10, "n_site = 1001");
  write_file(m_dir / "lib/big.tvi", big);
  m_ui.ExpectFileDialog(m_dir / "lib/big.tvi");
  m_ui.ExpectMessage();
  Click(m_dlg.get(), 1007);
  EXPECT_NE(LastMessage().find("n_site = 1001"), std::string::npos) << LastMessage();
  // The refusal leaves the sites of the earlier import in the list.
  EXPECT_EQ(Rows(), (QStringList{"1 A", "2 B"}));
}

TEST_F(CompareDlgTest, RunStopsAtAMissingFolderWithTheFocusThere) {
  Make();
  std::filesystem::create_directories(m_dir / "basic");
  // Only `basic` exists here. In the first case the output folder is missing too, so the focus on
  // 1101 also shows that the basic folder is checked first. An empty path appears in the message
  // as empty brackets.
  struct Case {
    std::string basic;
    std::string output;
    int focused;
    std::string message;
  } cases[] = {
      {"", m_dir / "out", 1101, "Folder not found.\n[]"},
      {m_dir / "basic", m_dir / "none", 1102, "Folder not found.\n[" + m_dir / "none]"},
  };
  for (const Case& c : cases) {
    Control<gui::CEditBrowseCtrl>(1101)->setText(Q(c.basic));
    Control<gui::CEditBrowseCtrl>(1102)->setText(Q(c.output));
    m_ui.ExpectMessage();
    Click(m_dlg.get(), 1001);
    EXPECT_EQ(LastMessage(), c.message);
    // The focus belongs to the edit box inside the browse control, not to the control itself. The
    // dialog's focusWidget() gives the child that last took the focus even though the window is
    // not shown or active.
    EXPECT_EQ(m_dlg->focusWidget(), Control<gui::CEditBrowseCtrl>(c.focused)->Edit()) << c.focused;
  }
  // A stopped RUN leaves nothing behind: the missing output folder is not created, and no control
  // file is written into the basic folder.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "none"));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "basic/CompareTPD.tvi"));
}

TEST_F(CompareDlgTest, AddEditDeleteWithRenumbering) {
  Make();
  // With a minus in the degrees and the minutes, the longitude is -(139 + 45/60) = -139.75. The
  // latitude is positive and shows the same site with mixed signs.
  AddSite("A", {"35", "41", "22.5"}, {"-139", "-45", "-0"});
  EXPECT_EQ(Rows(), (QStringList{"1 A"}));
  EXPECT_EQ(List()->topLevelItem(0)->text(2), "35° 41′ 22.5″");
  EXPECT_EQ(m_dlg->Settings().predictionSites[0].longitude, -139.75);  // sign kept
  // A newly added site becomes the selected row, here the first and below, after three additions,
  // row 2.
  EXPECT_EQ(Selected(), std::vector<int>{0});
  AddSite("B");
  AddSite("C");
  EXPECT_EQ(Selected(), std::vector<int>{2});

  // Answered No: nothing happens.
  Select(0);
  m_ui.ExpectMessage(gui::MessageAnswer::No);
  Click(m_dlg.get(), 1012);
  EXPECT_EQ(LastMessage(), "The site [A] is deleted. Are you all right?");
  EXPECT_EQ(Rows().size(), 3);

  // Deleting the first renumbers the other two as 1 and 2.
  m_ui.ExpectMessage(gui::MessageAnswer::Yes);
  Click(m_dlg.get(), 1012);
  EXPECT_EQ(Rows(), (QStringList{"1 B", "2 C"}));
  // The item's user data is its index into the prediction sites, counted from 0. C stood in row 2
  // before the deletion, so its value has to follow it to 1, or a later edit would address the
  // wrong site.
  EXPECT_EQ(List()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 1);
  // The selection stays at the deleted row's number, which now holds B. When the deleted row was
  // the last, as below with row 2, it moves up to the new last row.
  EXPECT_EQ(Selected(), std::vector<int>{0});
  AddSite("D");

  // Deleting the last of three selects the new last.
  Select(2);
  m_ui.ExpectMessage(gui::MessageAnswer::Yes);
  Click(m_dlg.get(), 1012);
  EXPECT_EQ(Rows(), (QStringList{"1 B", "2 C"}));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  ASSERT_EQ(m_dlg->Settings().predictionSites.size(), 2u);
  EXPECT_EQ(m_dlg->Settings().predictionSites[1].label, "C");

  // Edit: the site's own name is not in use; the other one is.
  Select(0);
  OnNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Create Wind Speed Ratio - Edit Site - Edit site");
    EXPECT_EQ(Child<QLineEdit>(d, 1021)->text(), "B");
    Child<QLineEdit>(d, 1021)->setText("c");
    Click(d, 1002);  // refused: "c" is C
    Child<QLineEdit>(d, 1021)->setText("b");
    Click(d, 1002);
  });
  // The message is queued after the hook but still in time, because the hook runs inside the click
  // below. The first OK leaves the dialog open, which lets one hook try "c", be refused, and then
  // succeed with "b". Names are compared without regard to case.
  m_ui.ExpectMessage();
  Click(m_dlg.get(), 1011);
  EXPECT_EQ(LastMessage(), "This site name already exists.");
  EXPECT_EQ(Rows(), (QStringList{"1 b", "2 C"}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_F(CompareDlgTest, AddThenCancelAndButtonsWithoutASelection) {
  Make();
  AddSite("A");
  List()->clearSelection();
  OnNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Create Wind Speed Ratio - Edit Site - Add site");
    Click(d, 1003);
  });
  Click(m_dlg.get(), 1009);
  // Cancel restores what was there before Add: no selection here, row 0 in the next step.
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Rows().size(), 1);

  // With the row selected, Cancel selects it again.
  Select(0);
  OnNextModal([](QDialog* d) { Click(d, 1003); });
  Click(m_dlg.get(), 1009);
  EXPECT_EQ(Selected(), std::vector<int>{0});

  // Edit, Delete and View without a selection: no dialog, no message.
  List()->clearSelection();
  // clearSelection() leaves row 0 as the current item, so this also shows that the three buttons
  // go by the selection and not by the current row.
  for (int id : {1011, 1012, 1006}) Click(m_dlg.get(), id);
  // The log covers the whole test, so neither adding the site nor the two cancelled dialogs asked
  // the user anything.
  EXPECT_TRUE(m_ui.calls().empty());
  EXPECT_FALSE(m_dlg->LastSiteView());
  EXPECT_EQ(Rows(), (QStringList{"1 A"}));
}

TEST_F(CompareDlgTest, EnterKeepsTheMainDialogEscapeClosesIt) {
  Make();
  // The dialog has to be shown first, since isVisible() is what tells whether a key closed it.
  m_dlg->show();
  for (int id : {1021, 1022, 1023}) {
    PressKey(Control(id), Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible()) << id;
  }
  PressKey(Control(1023), Qt::Key_Escape);
  EXPECT_FALSE(m_dlg->isVisible());
  // Escape in an edit box rejects the dialog. It is then shown again so that the button with id 2
  // can be seen to close it as well.
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  m_dlg->show();
  Click(m_dlg.get(), 2);
  EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(CompareDlgTest, SiteDialogChecksAndReadsItsFields) {
  // This dialog is driven without a modal loop: its members are set, OnInitDialog() copies them
  // into the fields, and show() returns at once. The members therefore have to be set before
  // OnInitDialog().
  CDlgEditSite dialog(m_ui);
  dialog.m_SiteName = "Old";
  dialog.m_Latitude = k35_41_22_5;
  dialog.m_NamesInUse = {"A1"};
  dialog.m_SubTitle = "  ";
  dialog.OnInitDialog();
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Create Wind Speed Ratio - Edit Site");  // blank sub-title
  EXPECT_EQ(Child<QLineEdit>(&dialog, 1023)->text(), "35");
  EXPECT_EQ(Child<QLineEdit>(&dialog, 1024)->text(), "41");
  EXPECT_EQ(Child<QLineEdit>(&dialog, 1025)->text(), "22.5");
  // The longitude was not set, so its seconds read as zero. Seconds are shown with one decimal,
  // degrees and minutes as whole numbers.
  EXPECT_EQ(Child<QLineEdit>(&dialog, 1028)->text(), "0.0");
  QStringList units;
  for (int id = 1071; id <= 1076; ++id) units << Child<QLabel>(&dialog, id)->text();
  EXPECT_EQ(units, (QStringList{"°", "′", "″", "°", "′", "″"}));

  // Enter and Escape do nothing.
  PressKey(Child<QLineEdit>(&dialog, 1021), Qt::Key_Return);
  PressKey(Child<QLineEdit>(&dialog, 1021), Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());

  struct Refusal {
    const char* name;
    const char* message;
  } refusals[] = {
      {"  ", "Please input the site name."},
      {"a/b", "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|"},
      {"a1", "This site name already exists."},
  };
  for (const Refusal& r : refusals) {
    FillSite(&dialog, r.name, {"10", "30.5", "0"}, {"139", "0", "12.34567"});
    m_ui.ExpectMessage();
    Click(&dialog, 1002);
    EXPECT_EQ(LastMessage(), r.message) << r.name;
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is 0 as well, so this line rules out acceptance, while the visibility check above
    // shows that the dialog was not cancelled either.
    EXPECT_EQ(dialog.result(), 0);
  }
  // The position was stored all the same: minutes 30.5, seconds to 12.346.
  EXPECT_DOUBLE_EQ(dialog.m_Latitude, 10.0 + 30.5 / 60.0);
  // The seconds are rounded to three decimals before the conversion: 12.34567 becomes 12.346, and
  // 12.346/3600 adds about 0.00343 degrees.
  EXPECT_DOUBLE_EQ(dialog.m_Longitude, 139.0 + 12.346 / 3600.0);

  FillSite(&dialog, " A1 x ", {"10", "0", "0"}, {"139", "0", "0"});
  // Replaces the name that FillSite has just entered; the position stays. The blanks around the
  // name are removed, so the label is "A2", which differs from the "A1" in use.
  Child<QLineEdit>(&dialog, 1021)->setText(" A2 ");
  Click(&dialog, 1002);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetSite().label, "A2");

  // The close box cancels.
  dialog.OnInitDialog();
  dialog.show();
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CompareDlgTest, DetailSetsOnlyTheDeflectionFlags) {
  Make();
  // The site is there to show that accepting the detail dialog, which changes the settings, leaves
  // the list of sites alone.
  AddSite("A");
  OnNextModal([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "132");
    EXPECT_TRUE(Child<QCheckBox>(d, 1061)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(d, 1062)->isChecked());
    Child<QCheckBox>(d, 1061)->setChecked(false);
    PressKey(Child<QCheckBox>(d, 1062), Qt::Key_Escape);  // nothing
    Click(d, 1002);
  });
  Click(m_dlg.get(), 1005);
  EXPECT_FALSE(m_dlg->Settings().is_df_ref);
  EXPECT_TRUE(m_dlg->Settings().is_df_pred);
  EXPECT_EQ(m_dlg->Settings().predictionSites.size(), 1u);

  OnNextModal([](QDialog* d) {
    // The flag cleared before is shown as cleared. The change made next is then dropped by Cancel,
    // so the prediction flag stays set.
    EXPECT_FALSE(Child<QCheckBox>(d, 1061)->isChecked());
    Child<QCheckBox>(d, 1062)->setChecked(false);
    Click(d, 1003);
  });
  Click(m_dlg.get(), 1005);
  EXPECT_TRUE(m_dlg->Settings().is_df_pred);
}

TEST_F(CompareDlgTest, BasicFolderReplacesTheSites) {
  write_file(m_dir / "basic/talven.tvi", kBasicCase);
  Make();
  // Four old sites against three in the case file: a row left over from the old list would show up
  // as a fourth.
  AddSite("Old1");
  AddSite("Old2");
  AddSite("Old3");
  AddSite("Old4");
  BrowseBasicFolder(m_dir / "basic//");
  EXPECT_EQ(Rows(), (QStringList{"1 P1", "2 P2", "3 P3"}));
  // The doubled slash of the browsed path is reduced to one, and a path without a slash, as in the
  // next step, gets one.
  EXPECT_EQ(m_dlg->Settings().basicFolder, m_dir / "basic/");
  EXPECT_EQ(Control<QLabel>(1071)->text(), "Tokyo");
  EXPECT_EQ(Control<QLabel>(1072)->text(), "35° 41′ 22.5″");
  EXPECT_DOUBLE_EQ(m_dlg->Settings().referenceSite.latitude, k35_41_22_5);
  EXPECT_EQ(List()->topLevelItem(0)->text(3), "139° 46′ 30.0″");

  // A folder without talven.tvi: the folder changes, the sites stay.
  std::filesystem::create_directories(m_dir / "empty");
  BrowseBasicFolder(m_dir / "empty", /*message=*/true);
  EXPECT_EQ(LastMessage(), "The file does not read.\n[talven.tvi]");
  // The folder is taken over before the case file is read, so it changes even though reading
  // fails.
  EXPECT_EQ(m_dlg->Settings().basicFolder, m_dir / "empty/");
  EXPECT_EQ(Rows().size(), 3);

  // Too many sites for a comparison: refused, named with its line.
  write_file(m_dir / "big/talven.tvi", "&nml_site\n n_site = 1001\n/\n");
  BrowseBasicFolder(m_dir / "big", /*message=*/true);
  EXPECT_EQ(LastMessage(), "file read error!! [" + m_dir / "big/talven.tvi" +
                               ": n_site = 1001 outside 0..1000, line 2]");
  EXPECT_EQ(Rows().size(), 3);

  // A cancelled browse still reads the folder in the box.
  BrowseBasicFolder(std::nullopt, /*message=*/true);
  // Nothing pending means that the queued message was really shown: the folder `big` was read a
  // second time and refused again.
  EXPECT_EQ(m_ui.pending(), 0u);
  EXPECT_EQ(m_dlg->Settings().basicFolder, m_dir / "big/");
}

TEST_F(CompareDlgTest, TypedTextsStayWhenSitesChange) {
  write_file(m_dir / "basic/talven.tvi", kBasicCase);
  Make();
  BrowseBasicFolder(m_dir / "basic");
  // These three texts stand in the controls alone. Editing the reference site has to refresh the
  // site labels without writing the stored settings back over them.
  Control<QLineEdit>(1021)->setText("7");
  Control<QLineEdit>(1023)->setText("typed");
  Control<gui::CEditBrowseCtrl>(1102)->setText("/typed/out");
  OnNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Create Wind Speed Ratio - Edit Site - Edit reference site");
    EXPECT_EQ(Child<QLineEdit>(d, 1021)->text(), "Tokyo");
    Child<QLineEdit>(d, 1021)->setText("Ref2");
    Click(d, 1002);
  });
  Click(m_dlg.get(), 1010);
  EXPECT_EQ(Control<QLabel>(1071)->text(), "Ref2");
  EXPECT_EQ(Control<QLineEdit>(1021)->text(), "7");
  EXPECT_EQ(Control<QLineEdit>(1023)->text(), "typed");
  EXPECT_EQ(Control<gui::CEditBrowseCtrl>(1102)->text(), "/typed/out");
}

// A typhoon case at `caseFolder` with design sites named `names`.
std::string WriteTyphoonCase(const std::string& caseFolder, const std::vector<std::string>& names) {
  // `caseFolder` has to end with a slash, since the file names are appended to it directly.
  std::filesystem::create_directories(caseFolder);
  // The sites go into the list file through a case of their own. The case file itself is written
  // from a second, otherwise empty case that refers to the list by its path.
  gui::CaseData listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    gui::DesignSite& d = listed.Sites.emplace_back();
    d.SiteName = names[i];
    // Sites lie half a degree apart, so the second one is at 35.5, shown as 35° 30′ 0.0″.
    d.Latitude = 35.0 + 0.5 * static_cast<double>(i);
    d.Longitude = 139.0;
  }
  EXPECT_TRUE(gui::WriteDesignSiteList(caseFolder + "DesignSite.lst", listed));
  gui::CaseData c;
  c.DesignSite_list_file = caseFolder + "DesignSite.lst";
  EXPECT_TRUE(gui::WriteCaseFile(caseFolder + "CaseData.tvi", c, 0));
  return caseFolder + "CaseData.tvi";
}

TEST_F(CompareDlgTest, AddFromACaseFileChosenByHand) {
  const std::string caseFile = WriteTyphoonCase(m_dir / "cases/T1/", {"S1", "S2"});
  // "/tool" without "/TGPROJ" asks for the file too.
  tools::ToolCommandLine line;
  // Tool mode alone is not enough to offer the project's cases: without a project folder and file
  // name, the file dialog is used, and it first opens in the start folder.
  line.IsToolMode = true;
  Make(line);
  Control<QLineEdit>(1023)->setText("typed");
  m_ui.ExpectFileDialog(caseFile);
  Click(m_dlg.get(), 1008);
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "prog/");
  EXPECT_EQ(m_ui.calls().back().file_request.file_name, "CaseData.tvi");
  // The same case twice: its sites twice; the next dialog opens in its folder.
  m_ui.ExpectFileDialog(caseFile);
  Click(m_dlg.get(), 1008);
  EXPECT_EQ(m_ui.calls().back().file_request.folder, m_dir / "cases/T1/");
  // The names in use are not checked on this path, unlike in the site dialog. The sites are
  // appended behind the present ones and numbered on.
  EXPECT_EQ(Rows(), (QStringList{"1 S1", "2 S2", "3 S1", "4 S2"}));
  EXPECT_EQ(List()->topLevelItem(1)->text(2), "35° 30′ 0.0″");
  EXPECT_EQ(Control<QLineEdit>(1023)->text(), "typed");

  // Cancelled, or a case file that does not read: nothing is added.
  m_ui.ExpectFileDialog(std::nullopt);
  Click(m_dlg.get(), 1008);
  m_ui.ExpectFileDialog(m_dir / "cases/none/CaseData.tvi");
  m_ui.ExpectMessage();
  Click(m_dlg.get(), 1008);
  EXPECT_NE(LastMessage().find("cases/none/CaseData.tvi"), std::string::npos);
  EXPECT_EQ(Rows().size(), 4);
}

TEST_F(CompareDlgTest, AddFromACaseOfTheProject) {
  const std::string project = m_dir / "proj/";
  // The case is found by its name below the project folder: `Project/EtV/` followed by the case
  // name, so this folder has to match the "T1" entered in the project file.
  WriteTyphoonCase(project + "Project/EtV/T1/", {"S1"});
  gui::ProjectData data;
  data.TyphoonCases.resize(1);
  data.TyphoonCases[0].CaseName = "T1";
  data.OffshoreCases.resize(1);
  data.OffshoreCases[0].CaseName = "O1";
  ASSERT_TRUE(gui::WriteProjectFile(project + "p.tgp", data));
  tools::ToolCommandLine line;
  line.IsToolMode = true;
  line.ProjectFolder = project;
  line.ProjectFileName = "p.tgp";
  Make(line);

  OnNextModal([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), "133");
    EXPECT_EQ(Child<QLineEdit>(d, 1021)->text(), Q(project + "p.tgp"));
    auto* cases = Child<QListWidget>(d, 1121);
    ASSERT_EQ(cases->count(), 1);  // typhoon cases only
    EXPECT_EQ(cases->item(0)->text(), "T1");
    PressKey(cases, Qt::Key_Escape);  // nothing
    cases->setCurrentRow(0);
    // Emits the list's signal in place of a mouse double click. The signal does not move the
    // current row, so that is set beforehand. The dialog accepts, and no click on OK is needed.
    Q_EMIT cases->itemDoubleClicked(cases->item(0));
  });
  Click(m_dlg.get(), 1008);
  EXPECT_EQ(Rows(), (QStringList{"1 S1"}));

  // Offshore cases only: an empty list, and OK asks for a case.
  data.TyphoonCases.clear();
  // The project file is rewritten while the main dialog stays open. The next list comes up empty,
  // so the project is read anew when the button is pressed.
  ASSERT_TRUE(gui::WriteProjectFile(project + "p.tgp", data));
  OnNextModal([](QDialog* d) {
    EXPECT_EQ(Child<QListWidget>(d, 1121)->count(), 0);
    Click(d, 1002);
    EXPECT_TRUE(d->isVisible());
    Click(d, 1003);
  });
  m_ui.ExpectMessage();
  Click(m_dlg.get(), 1008);
  EXPECT_EQ(LastMessage(), "Please select the \"TALVEN Gale case\".");
  EXPECT_EQ(Rows().size(), 1);
}

TEST_F(CompareDlgTest, ViewHandsOverOneSite) {
  CompareSettings stored;
  stored.basicFolder = m_dir / "basic/";
  stored.outputFolder = m_dir / "out/";
  stored.description = "d1";
  stored.extract_height_pred = 12.5;
  stored.predictionSites = {{"A", 35.0, 139.0}, {"B", 35.001, 139.0}};
  std::filesystem::create_directories(m_dir / "basic");
  std::filesystem::create_directories(m_dir / "out/d1");
  ASSERT_TRUE(WriteCompareControlFile(m_dir / "CompareTPD.tvi", stored));
  // View builds this path from the stored settings: output folder, description as subfolder, then
  // the site's label with `_Ratio.txt`.
  testing::WriteRatio(m_dir / "out/d1/B_Ratio.txt", 1.2, 3.0);
  testing::WriteMap(m_dir / "basic/view-map.dat", [](double, double) { return 10.0; });
  Make();
  m_ui.ExpectFileDialog(m_dir / "CompareTPD.tvi");
  Click(m_dlg.get(), 1007);
  // Texts typed since the import are not what View uses.
  Control<QLineEdit>(1023)->setText("other");

  Select(1);
  OnNextModal([](QDialog* d) { d->reject(); });
  Click(m_dlg.get(), 1006);
  ASSERT_TRUE(m_dlg->LastSiteView());
  const SiteViewRequest& view = *m_dlg->LastSiteView();
  EXPECT_EQ(view.ratioFile, m_dir / "out/d1/B_Ratio.txt");
  EXPECT_EQ(view.mapFile, m_dir / "basic/view-map.dat");
  // The site number counts from 1, as in the list: row 1 gives 2.
  EXPECT_EQ(view.site.Index, 2);
  EXPECT_EQ(view.site.SiteName, "B");
  EXPECT_EQ(view.site.Height, 12.5);
  EXPECT_EQ(view.site.ratio_file_type, 0);
  // Directions run from 0 to 360 degrees in steps of 22.5, both ends included: 360/22.5 + 1 = 17
  // rows.
  EXPECT_EQ(m_dlg->SiteView().siteData().rows.size(), 17u);
  EXPECT_NEAR(m_dlg->SiteView().siteData().rows[0].Etv, 1.2, 1e-4);

  // A double click on a row is View too.
  OnNextModal([](QDialog* d) { d->reject(); });
  Q_EMIT List()->itemDoubleClicked(List()->topLevelItem(1), 0);
  EXPECT_EQ(m_dlg->LastSiteView()->site.Index, 2);
}

TEST_F(CompareDlgTest, RunWithTheComparisonEngine) {
  // A basic folder whose case file gives the reference site at its centre and
  // two prediction sites, the second without a label (written as site2).
  std::string caseFile =
      "&NML_CASEFILE\n PROJECT_NAME = 'Ref'\n CENT_LON = 139 45 0\n CENT_LAT = 35 41 22.5\n"
      " N_WIND_DIRECTION = 16\n WIND_DIRECTION_ANGLE =";
  // Writes the 16 directions from 0 to 337.5 degrees, separated by commas; the first is preceded
  // by a blank alone.
  for (int i = 0; i < 16; ++i) caseFile += (i ? ", " : " ") + std::to_string(22.5 * i);
  caseFile +=
      "\n/\n&NML_SITE\n N_SITE = 2\n SITE(1)%LABEL = 'A'\n SITE(1)%LAT = 35 42 0\n"
      " SITE(1)%LON = 139 46 30\n SITE(2)%LAT = 35 39 0\n SITE(2)%LON = 139 42 0\n/\n";
  write_file(m_dir / "basic/talven.tvi", caseFile);
  const ctpd::location_spec ref = testing::At({35, 41, 22.5f}, {139, 45, 0});
  const ctpd::location_spec a = testing::At({35, 42, 0}, {139, 46, 30});
  const ctpd::location_spec s2 = testing::At({35, 39, 0}, {139, 42, 0});
  for (int i = 0; i < 16; ++i) {
    // The profile file names are made from the direction tag and the position, so the three
    // positions above have to agree with those in the case file. 16 directions at 3 positions give
    // 48 files.
    const std::string tag = ctpd::direction_tag(float(22.5 * i));
    write_file(m_dir / ("basic/" + ctpd::tpd_file_name(tag, ref)), testing::Profile(1.0, 0.0));
    write_file(m_dir / ("basic/" + ctpd::tpd_file_name(tag, a)), testing::Profile(1.25, 0.0));
    write_file(m_dir / ("basic/" + ctpd::tpd_file_name(tag, s2)), testing::Profile(0.9, 0.0));
  }
  std::filesystem::create_directories(m_dir / "out");

  const std::string engine = tg::testing::engine_path("CTPD");
  // Keeps what stands before the last "COMMON/", with its closing slash: `/x/COMMON/CTPD` would
  // give `/x/`. Make() is not used here because it passes the temporary `prog/`, which holds no
  // engine.
  const std::string programFolder = engine.substr(0, engine.rfind("COMMON/"));
  m_dlg = std::make_unique<CCompareTPDDlg>(tools::ToolCommandLine{}, QString(), Q(programFolder),
                                           &m_ui);
  BrowseBasicFolder(m_dir / "basic");
  ASSERT_EQ(Rows(), (QStringList{"1 A", "2 "}));
  Control<QLineEdit>(1021)->setText("10");
  Control<QLineEdit>(1022)->setText("10");
  Control<QLineEdit>(1023)->setText("run1");
  Control<gui::CEditBrowseCtrl>(1102)->setText(Q(m_dir / "out"));
  // The click returns when the engine is done, so the files can be examined right after it. RUN
  // takes the typed texts into the settings, as the height of 10 checked at the end shows.
  Click(m_dlg.get(), 1001);
  EXPECT_EQ(m_ui.pending(), 0u);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "out/run1_CompareTPD.tvi"));
  for (const char* label : {"A", "site2"}) {
    SCOPED_TRACE(label);
    gui::DesignWindSpeedResult table;
    ASSERT_TRUE(ReadRatioFile(table, m_dir / ("out/run1/" + std::string(label) + "_Ratio.txt")));
    // The prediction speed over the reference speed of the profiles above.
    EXPECT_NEAR(table.rows[3].Etv, label[0] == 'A' ? 1.25 : 0.9, 1e-4);
  }
  EXPECT_EQ(m_dlg->Settings().extract_height_pred, 10.0);

  // View of the second site finds the file RUN wrote for it.
  Select(1);
  // View reports the missing map through the UI service, which the fixture's handler would turn
  // into a failure. From here on such calls are ignored.
  m_ui.SetUnexpectedCallHandler([](const std::string&) {});  // the map is not there
  OnNextModal([](QDialog* d) { d->reject(); });
  Click(m_dlg.get(), 1006);
  EXPECT_EQ(m_dlg->LastSiteView()->ratioFile, m_dir / "out/run1/site2_Ratio.txt");
}

}  // namespace
}  // namespace tg::comparetpd
