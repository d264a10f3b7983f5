// The progress window and the folder browser, offscreen, found by object name.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui/foundation/qt/CDlgBrowseForFolder.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/foundation/qt/tests/modal_driver.h"

namespace tg::gui {
namespace {

using test::WhenModalShows;

// Checks the two dialogs through the widgets a user would see. The progress window is modeless, so
// its tests call it and read its labels straight away. The folder browser blocks inside
// BrowseForFolder, so its tests first arm WhenModalShows with a lambda that acts on the window
// once it is up and ends it. What the lambda sees goes into locals captured by reference, which
// the test checks after BrowseForFolder returns. Small subclasses of the browser record which
// hooks ran and in what state or order.
QString Line(const CDlgProgress& d, const char* name) { return d.findChild<QLabel*>(name)->text(); }

TEST(CDlgProgress, CreatedModelessWithNamedControlsAndNoStopButton) {
  CDlgProgress dialog;
  // Set before the window exists: creation has to carry the value over to the bar, which is read
  // back as 30 below.
  dialog.m_nPos = 30;
  dialog.CreateProgressDialog(nullptr);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  auto* bar = dialog.findChild<QProgressBar*>("28001");
  auto* stop = dialog.findChild<QPushButton*>("28004");
  // findChild gives null for an unknown name, so this has to stop the test before the pointers are
  // used.
  ASSERT_TRUE(bar && stop && dialog.findChild<QLabel*>("28002") &&
              dialog.findChild<QLabel*>("28003"));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 30);
  EXPECT_EQ(stop->text(), "&Stop");
  // The window ends at the Stop button's top edge.
  EXPECT_EQ(dialog.height(), stop->y());
  // The button still exists and keeps its place, only outside the window. With its top at y = 80,
  // say, the window's rows are 0 to 79 and the button starts on the first row below them.
  EXPECT_FALSE(dialog.rect().intersects(stop->geometry()));
  ASSERT_NE(dialog.BlinkTimer(), nullptr);
  EXPECT_TRUE(dialog.BlinkTimer()->isActive());
  EXPECT_EQ(dialog.BlinkTimer()->interval(), 1000);
  // With a tick each 1000 ms this makes a cycle of three ticks, the rhythm that the message test
  // below steps through.
  EXPECT_EQ(dialog.m_nBlinkPeriod, 3000);

  // Shown with Stop when asked for by the field.
  CDlgProgress with_stop;
  with_stop.m_bShowStop = true;
  with_stop.Create(nullptr);
  auto* stop2 = with_stop.findChild<QPushButton*>("28004");
  EXPECT_TRUE(with_stop.rect().contains(stop2->geometry()));
}

// The window's frame, not its client area, is centred: with a title bar
// and borders the client size would put it off by half the frame.
TEST(CDlgProgress, CentredFrameTopLeft) {
  // First case by hand: x = 900 - (800 + 300) / 2 = 350 and y = 650 - (600 + 120) / 2 = 290, where
  // 900 and 650 are the owner's position plus its size. In the odd case 601 - 901 / 2 = 601 - 450
  // = 151, while (601 - 300) / 2 would give 150, so the order of the integer steps matters.
  struct Case {
    QRect owner;
    QSize frame;
    QPoint topLeft;  // by hand: owner centre minus half the frame
  } cases[] = {
      {QRect(100, 50, 800, 600), QSize(300, 120), QPoint(350, 290)},
      // The same client area of 292 x 90 with a 30-pixel title bar and 4-pixel borders.
      {QRect(100, 50, 800, 600), QSize(300, 128), QPoint(350, 286)},
      // Odd sizes: x = right - (ownerWidth + width) / 2 in integers.
      {QRect(0, 0, 601, 401), QSize(300, 121), QPoint(151, 140)},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredFrameTopLeft(c.owner, c.frame), c.topLeft);
}

TEST(CDlgProgress, CentredOnTheDesktopOrOnItsOwner) {
  CDlgProgress free_dialog;
  free_dialog.CreateProgressDialog(nullptr);
  // The whole screen counts here, not the area left over by panels. The expected point may come
  // from CentredFrameTopLeft because the test above checks that function against numbers worked
  // out by hand.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(free_dialog.frameGeometry().topLeft(),
            CentredFrameTopLeft(screen, free_dialog.frameGeometry().size()));

  QWidget owner;
  // Odd sizes again, so that a different rounding would show as a shift of one pixel.
  owner.setGeometry(100, 50, 601, 401);
  owner.show();
  CDlgProgress dialog;
  dialog.CreateProgressDialog(&owner);
  EXPECT_EQ(dialog.m_pOwner, &owner);
  // Read after show(), since a window system may add the frame only then. setGeometry sets the
  // client area, so the two rectangles can differ.
  const QRect o = owner.frameGeometry();
  EXPECT_EQ(dialog.frameGeometry().topLeft(),
            QPoint(o.x() + o.width() - (o.width() + dialog.frameGeometry().width()) / 2,
                   o.y() + o.height() - (o.height() + dialog.frameGeometry().height()) / 2));
}

TEST(CDlgProgress, MessagesShowAtOnceBlankAtTheThirdTickAndReturnAtTheFourth) {
  CDlgProgress dialog;
  dialog.CreateProgressDialog(nullptr);
  dialog.SetProgressText("Calculating...");
  dialog.SetMessage2Text("Case [A]");
  EXPECT_EQ(Line(dialog, "28002"), "Calculating...");
  EXPECT_EQ(Line(dialog, "28003"), "Case [A]");
  const char* expected[] = {"Calculating...", "Calculating...", "",
                            "Calculating...", "Calculating...", ""};
  for (const char* e : expected) {
    // The tick is called by hand, which spares the test six seconds of waiting. Ticks 1 and 2
    // leave the text, tick 3 blanks it, and tick 4 starts the next cycle.
    dialog.OnTimer();
    EXPECT_EQ(Line(dialog, "28002"), e);
    // Both lines blank and return on the same tick, so an empty expected string stands for both.
    EXPECT_EQ(Line(dialog, "28003"), *e ? "Case [A]" : "");
  }
}

class RecordingBrowser : public CDlgBrowseForFolder {
 public:
  using CDlgBrowseForFolder::CDlgBrowseForFolder;
  bool m_initialized = false;
  bool m_okWhileVisible = false;
  bool m_cancelled = false;
  void OnInitialized() override {
    // Sampled before the base class runs, which shows that Browser() is already set when the hook
    // is called.
    m_initialized = Browser() != nullptr;
    CDlgBrowseForFolder::OnInitialized();
  }
  // One flag proves two things: it stays false if the hook is not called, and also if it is called
  // after the window has gone.
  void OnOK() override { m_okWhileVisible = Browser() && Browser()->isVisible(); }
  void OnCancel() override { m_cancelled = true; }
};

TEST(CDlgBrowseForFolder, OpensAtTheInitialFolderAndOkCallsOnOkBeforeClosing) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("db/1961");
  const QString initial = root.path() + "/db";
  RecordingBrowser browser;
  QString shown_title;
  QString shown_folder;
  bool dirs_only = false;
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // Another window still has to be closed here. BrowseForFolder waits in the dialog's event
    // loop, and the timer has already stopped, so returning without closing would leave the test
    // hanging.
    if (!dialog) {
      ADD_FAILURE() << "the modal window is no file dialog";
      modal->close();
      return;
    }
    shown_title = dialog->windowTitle();
    shown_folder = dialog->directory().absolutePath();
    dirs_only = dialog->fileMode() == QFileDialog::Directory &&
                dialog->testOption(QFileDialog::ShowDirsOnly) &&
                dialog->testOption(QFileDialog::DontUseNativeDialog);
    // QFileDialog makes its accept() protected. Called through QDialog it is accessible, and being
    // virtual it still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(browser.BrowseForFolder("Select Database directory", initial));
  EXPECT_TRUE(browser.m_initialized);
  EXPECT_TRUE(browser.m_okWhileVisible);
  EXPECT_EQ(shown_title, "Select Database directory");
  EXPECT_EQ(shown_folder, QDir(initial).absolutePath());
  EXPECT_TRUE(dirs_only);
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link, which would make two spellings of the same folder differ.
  EXPECT_EQ(QDir(browser.GetFolderPath()).canonicalPath(), QDir(initial).canonicalPath());
  EXPECT_EQ(browser.Browser(), nullptr);
}

TEST(CDlgBrowseForFolder, CancelLeavesThePathAsItWas) {
  QTemporaryDir root;
  RecordingBrowser browser;
  // A path from an earlier choice, so that a cancel which cleared or replaced it would be noticed.
  browser.m_strPath = "/earlier/choice";
  WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(browser.BrowseForFolder("Select Database directory", root.path()));
  EXPECT_TRUE(browser.m_cancelled);
  EXPECT_EQ(browser.GetFolderPath(), "/earlier/choice");
  // The starting folder is stored even though the user cancelled; only the chosen path is left
  // alone.
  EXPECT_EQ(browser.m_strInitialFolder, root.path());
}

QString StatusLine(QWidget* browser) { return browser->findChild<QLabel*>("StatusText")->text(); }

// Types `text` into the browser's name field and presses OK.
void TypeAndPressOk(QWidget* modal, const QString& text) {
  modal->findChild<QLineEdit*>("fileNameEdit")->setText(text);
  static_cast<QDialog*>(modal)->accept();
}

TEST(CDlgBrowseForFolder, StatusLineAndATypedMissingFolderKeepTheBrowserOpenByDefault) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("db");
  CDlgBrowseForFolder browser;
  QString status_set, status_after_missing;
  bool open_after_missing = false;
  WhenModalShows([&](QWidget* modal) {
    browser.SetStatusText("Choose the database folder");
    status_set = StatusLine(modal);
    // The first of two attempts in the same window. accept() returns with the dialog still open,
    // so its visibility and status line can be read directly afterwards.
    TypeAndPressOk(modal, "no_such_folder");
    open_after_missing = modal->isVisible();
    status_after_missing = StatusLine(modal);
    // Empty text clears the line, here removing the message left by the failed attempt.
    browser.SetStatusText({});
    EXPECT_EQ(StatusLine(modal), "");
    // This attempt must succeed, since it is what closes the dialog and lets BrowseForFolder
    // return.
    TypeAndPressOk(modal, root.path() + "/db");
  });
  ASSERT_TRUE(browser.BrowseForFolder("Select Database directory", root.path()));
  EXPECT_EQ(status_set, "Choose the database folder");
  EXPECT_TRUE(open_after_missing);
  EXPECT_TRUE(status_after_missing.contains("no_such_folder"));
  EXPECT_EQ(QDir(browser.GetFolderPath()).canonicalPath(),
            QDir(root.path() + "/db").canonicalPath());
  browser.SetStatusText("closed");  // no browser open: nothing happens
}

QAbstractButton* OkButton(QWidget* browser) {
  auto* box = browser->findChild<QDialogButtonBox*>();
  // The button is found by its role, so its caption and language do not matter. Without a button
  // box the loop runs over an empty list and the result is null.
  for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>())
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
  return nullptr;
}

class ValidatingBrowser : public CDlgBrowseForFolder {
 public:
  QStringList m_events;
  void OnOK() override { m_events << "ok"; }
  bool OnValidateFailed(const QString& text) override {
    m_events << "failed:" + text;
    // The base class's answer is passed on, so the default of staying open still applies while the
    // call is recorded.
    return CDlgBrowseForFolder::OnValidateFailed(text);
  }
};

// A click on OK, not only Enter, reaches OnOK and OnValidateFailed with a
// typed folder that does not exist: the file dialog's own rule never greys
// the button; only EnableOK does.
TEST(CDlgBrowseForFolder, ClickOnOkWithAMissingFolderReachesOnValidateFailed) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("db");
  ValidatingBrowser browser;
  bool enabledWhileMissing = false, openAfterClick = false, greyedByOwner = true;
  QString status;
  WhenModalShows([&](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
    QAbstractButton* ok = OkButton(modal);
    if (!edit || !ok) {
      ADD_FAILURE() << "no name field or OK button";
      static_cast<QDialog*>(modal)->reject();
      return;
    }
    // Real key events, unlike setText, take the same way as a user's typing. Events are then
    // processed so that any queued change to the button is done before its state is read.
    QTest::keyClicks(edit, "no_such_folder");
    QApplication::processEvents();
    enabledWhileMissing = ok->isEnabled();
    QTest::mouseClick(ok, Qt::LeftButton);
    openAfterClick = modal->isVisible();
    status = StatusLine(modal);
    // The owner's EnableOK(false) holds whatever is typed.
    browser.EnableOK(false);
    edit->setText(root.path() + "/db");
    QApplication::processEvents();
    greyedByOwner = !ok->isEnabled();
    // Needed before the last click: a disabled button ignores the mouse, and the dialog would stay
    // open with BrowseForFolder waiting.
    browser.EnableOK(true);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  ASSERT_TRUE(browser.BrowseForFolder("Select Database directory", root.path()));
  EXPECT_TRUE(enabledWhileMissing);
  EXPECT_TRUE(openAfterClick);
  EXPECT_TRUE(greyedByOwner);
  // OnOK comes before the check of the folder. The first click gives "ok" and then the failure,
  // and the second, with an existing folder, gives "ok" alone.
  EXPECT_EQ(browser.m_events, (QStringList{"ok", "failed:no_such_folder", "ok"}));
  EXPECT_TRUE(status.contains("no_such_folder")) << status.toStdString();
  EXPECT_EQ(QDir(browser.GetFolderPath()).canonicalPath(),
            QDir(root.path() + "/db").canonicalPath());
}

class ClosingBrowser : public CDlgBrowseForFolder {
 public:
  QString m_failedText;
  bool OnValidateFailed(const QString& text) override {
    m_failedText = text;
    // False ends the dialog, but as a cancel does: BrowseForFolder returns false and the earlier
    // path stays.
    return false;
  }
};

TEST(CDlgBrowseForFolder, AHookThatAnswersFalseClosesTheBrowserWithNoChoice) {
  QTemporaryDir root;
  ClosingBrowser browser;
  browser.m_strPath = "/earlier/choice";
  WhenModalShows([](QWidget* modal) { TypeAndPressOk(modal, "no_such_folder"); });
  EXPECT_FALSE(browser.BrowseForFolder("Select Database directory", root.path()));
  EXPECT_EQ(browser.m_failedText, "no_such_folder");
  EXPECT_EQ(browser.GetFolderPath(), "/earlier/choice");
  EXPECT_EQ(browser.Browser(), nullptr);
}

}  // namespace
}  // namespace tg::gui
