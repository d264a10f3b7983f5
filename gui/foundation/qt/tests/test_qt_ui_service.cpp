// The Qt UI service's real dialogs, driven by a timer, and the runner's wait
// that must not run the event loop.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/qt/QtUiService.h"
#include "gui/foundation/qt/tests/modal_driver.h"

namespace tg::gui {
namespace {

using test::WhenModalShows;

// The callback is set up before ShowMessage because that call blocks until the dialog closes. Its
// by-reference captures stay valid, since the locals outlive the blocked call.
TEST(QtUiService, MessageBoxShowsTheTextAndReturnsThePressedButton) {
  QtUiService ui;
  QString shown;
  WhenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      // Closing the unexpected window lets the blocked call return, so the test fails instead of
      // hanging.
      modal->close();
      return;
    }
    shown = box->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(ui.ShowMessage("Does it calculate?", MessageButtons::YesNo, MessageIcon::Question),
            MessageAnswer::No);
  EXPECT_EQ(shown, "Does it calculate?");
}

// The request gives the name "x" and the suffix "tvi" separately, so the accepted path must end in
// "x.tvi" inside the temporary folder.
TEST(QtUiService, FileDialogIsNonNativeOpensInTheRequestedFolderAndReturnsTheFullPath) {
  QTemporaryDir dir;
  QtUiService ui;
  FileDialogRequest request;
  request.open = false;
  request.title = "Save";
  request.filters = {"Case (*.tvi)", "all files (*)"};
  request.folder = dir.path().toStdString();
  request.file_name = "x";
  request.default_suffix = "tvi";
  bool non_native = false;
  QString folder;
  QStringList filters;
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "not a file dialog";
      modal->close();
      return;
    }
    non_native = dialog->testOption(QFileDialog::DontUseNativeDialog);
    folder = dialog->directory().absolutePath();
    filters = dialog->nameFilters();
    // QFileDialog::accept is protected while QDialog::accept is public. The call goes through the
    // base class but, being virtual, still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen = ui.ShowFileDialog(request);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(QString::fromStdString(*chosen), QDir(dir.path()).absoluteFilePath("x.tvi"));
  EXPECT_TRUE(non_native);
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(filters, (QStringList{"Case (*.tvi)", "all files (*)"}));

  // Rejecting the same request must give an empty optional, not an empty path.
  WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(ui.ShowFileDialog(request).has_value());
}

TEST(QtUiService, ClipboardWaitCursorAndDocumentsFolder) {
  QtUiService ui;
  ui.SetClipboardText("風速 m/s");
  EXPECT_EQ(ui.ClipboardText(), "風速 m/s");
  ui.BeginWaitCursor();
  // An ASSERT, because the next line dereferences the cursor pointer.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const std::string docs = ui.DocumentsFolder();
  // Calling back() on an empty string is undefined, so emptiness has to stop the test here.
  ASSERT_FALSE(docs.empty());
  EXPECT_NE(docs.back(), '/');
  SetMyDocumentsFolderFromPlatform();
  EXPECT_EQ(GetMyDocumentsFolder(), docs);
}

TEST(QtUiService, RunProcessAndWaitRunsNoEventLoopWhileItWaits) {
  QtUiService ui;
  ProcessRunner runner(ui);
  bool timer_fired = false;
  // A zero timer is due at the first pass of the event loop, so any event processing during the
  // wait would set the flag.
  QTimer::singleShot(0, [&] { timer_fired = true; });
  const std::string probe = std::string(TALVEN_TEST_BIN_DIR) + "/gui_runner_probe";
  EXPECT_EQ(runner.RunProcessAndWait(probe, {"sleep", "200"}, ""), 0);
  EXPECT_FALSE(timer_fired);  // a run timer must not re-enter during the wait
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Shows that the timer was pending all along; without this step the false flag above could just
  // mean a timer that never worked.
  QApplication::processEvents();
  EXPECT_TRUE(timer_fired);
}

}  // namespace
}  // namespace tg::gui
