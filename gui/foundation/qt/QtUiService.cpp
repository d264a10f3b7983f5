/*
 * Carries out the core's user-interface requests with Qt widgets and converts between std::string
 * and QString at the border. The three dialog calls find their owner through Owner, block until
 * the user is done, and report a dismissed file or folder dialog as nullopt. The clipboard, cursor
 * and documents calls go to Qt's application-wide services and need no owner.
 */
#include "gui/foundation/qt/QtUiService.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/qt/CDlgBrowseForFolder.h"

namespace tg::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Looked up for each dialog, so without a parent the owner is whichever window is active at that
// moment; it is null when none is.
QWidget* QtUiService::Owner() const { return m_parent ? m_parent : QApplication::activeWindow(); }

MessageAnswer QtUiService::ShowMessage(const std::string& text, MessageButtons buttons,
                                       MessageIcon icon) {
  QMessageBox box(Owner());
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setText(Q(text));
  switch (icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // Cancel and any other way of closing the box end in the default case, which maps to an answer
  // fitting the buttons: Ok for a lone OK button, No for Yes/No, Cancel for the two sets that
  // contain it.
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
             : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                : MessageAnswer::Cancel;
  }
}

std::optional<std::string> QtUiService::ShowFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(Owner(), Q(request.title), Q(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Opening demands a file that exists, while saving must allow a name that doesn't exist yet.
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& f : request.filters) filters << Q(f);
  // An empty list is not passed on, so the dialog keeps its own default filter.
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(Q(request.default_suffix));
  if (!request.file_name.empty()) dialog.selectFile(Q(request.file_name));
  // An accepted dialog with no file is treated like a cancelled one, which also keeps first()
  // below from running on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtUiService::BrowseForFolder(const std::string& title,
                                                        const std::string& initial_folder) {
  CDlgBrowseForFolder browser(Owner());
  // The path is read from `browser` only after a confirmed choice.
  if (!browser.BrowseForFolder(Q(title), Q(initial_folder))) return std::nullopt;
  return browser.GetFolderPath().toStdString();
}

void QtUiService::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(Q(text));
}

std::string QtUiService::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

// Qt keeps override cursors on a stack, so calls may nest, but each BeginWaitCursor needs its own
// EndWaitCursor or the wait cursor stays.
void QtUiService::BeginWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void QtUiService::EndWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

std::string QtUiService::DocumentsFolder() {
  // Trailing slashes are cut below, so "/home/docs/" becomes "/home/docs"; the size test keeps a
  // lone "/" whole.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder.toStdString();
}

// A temporary service without a parent is enough, since reading the folder shows no dialog.
void SetMyDocumentsFolderFromPlatform() { SetMyDocumentsFolder(QtUiService().DocumentsFolder()); }

}  // namespace tg::gui
