/*
 * Puts a line edit and a browse button into one widget and turns a press of the button into a
 * dialog for the current mode. OnBrowse reads the box and passes its text to BrowseFile or
 * BrowseFolder, which ask the user through the UiService held in m_ui. Only a path that differs
 * from the box's text reaches TakeBrowsedPath, and OnAfterUpdate runs from there. Until a mode is
 * enabled the button stays hidden.
 */
#include "gui/foundation/qt/CEditBrowseCtrl.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/qt/QtUiService.h"

namespace tg::gui {

CEditBrowseCtrl::CEditBrowseCtrl(QWidget* parent, UiService* ui) : QWidget(parent) {
  // m_ownUi owns the fallback service, while a service passed in is only borrowed and must outlive
  // this control. Passing `this` makes the control the owner of the fallback's dialogs.
  if (!ui) {
    m_ownUi = std::make_unique<QtUiService>(this);
    ui = m_ownUi.get();
  }
  m_ui = ui;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("edit");
  m_button = new QToolButton(this);
  m_button->setObjectName("browse");
  m_button->setText(QStringLiteral("..."));
  m_button->setFocusPolicy(Qt::NoFocus);
  m_button->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(m_edit, 1);
  layout->addWidget(m_button);
  // Focus given to the control as a whole lands in the line edit, since the button takes none.
  setFocusProxy(m_edit);
  connect(m_button, &QToolButton::clicked, this, [this] { OnBrowse(); });
}

// Defined here because the header only forward-declares UiService, and unique_ptr needs the
// complete type to delete it.
CEditBrowseCtrl::~CEditBrowseCtrl() = default;

QString CEditBrowseCtrl::text() const { return m_edit->text(); }

void CEditBrowseCtrl::setText(const QString& text) { m_edit->setText(text); }

void CEditBrowseCtrl::EnableFileBrowseButton(const QString& defaultExtension,
                                             const QString& filter) {
  m_mode = BrowseMode::File;
  m_defaultExtension = defaultExtension;
  m_filter = filter;
  m_button->show();
}

void CEditBrowseCtrl::EnableFolderBrowseButton() {
  m_mode = BrowseMode::Folder;
  m_button->show();
}

// The stored extension and filter survive; only the mode and the button change.
void CEditBrowseCtrl::DisableBrowseButton() {
  m_mode = BrowseMode::None;
  m_button->hide();
}

void CEditBrowseCtrl::OnBrowse() {
  switch (m_mode) {
    case BrowseMode::File: {
      // Works on a copy, so clearing or mending the proposal leaves the box as the user typed it.
      QString text = m_edit->text();
      if (!text.isEmpty()) {
        // A text without a file name proposes none.
        if (QFileInfo(QString(text).replace('\\', '/')).completeBaseName().trimmed().isEmpty())
          text.clear();
        // The hook runs only when a character matches, and it gets `text` by reference, so an
        // override can mend the name and return true. Drive colons and slashes are not in the set.
        if (text.contains(QRegularExpression(QStringLiteral("[*?<>|]"))) &&
            !OnIllegalFileName(text)) {
          m_edit->setFocus();
          return;
        }
      }
      BrowseFile(text);
      m_edit->setFocus();
      break;
    }
    case BrowseMode::Folder:
      BrowseFolder(m_edit->text());
      m_edit->setFocus();
      break;
    case BrowseMode::None:
      break;
  }
}

bool CEditBrowseCtrl::OnIllegalFileName(QString& fileName) {
  m_ui->ShowMessage(tr("Invalid file name.\n[%1]").arg(fileName).toStdString(), MessageButtons::Ok,
                    MessageIcon::Warning);
  return false;
}

bool CEditBrowseCtrl::BrowseFile(const QString& text) {
  FileDialogSpec spec;
  QString filter = m_filter;
  // Every '|' becomes a NUL: "Data|*.dat||" turns into "Data", NUL, "*.dat", NUL, NUL. toStdString
  // keeps embedded NULs, and m_filter stays unchanged because `filter` is a copy.
  spec.filter = filter.replace('|', QChar(u'\0')).toStdString();
  spec.default_extension = m_defaultExtension.toStdString();
  std::string path = text.toStdString();
  if (!ShowFileDialog(*m_ui, /*open=*/true, spec, path)) return false;
  const QString chosen = QString::fromStdString(path);
  // Choosing the path already shown counts as no change: no modified flag, no OnAfterUpdate.
  if (chosen == m_edit->text()) return false;
  TakeBrowsedPath(chosen);
  return true;
}

bool CEditBrowseCtrl::BrowseFolder(const QString& start) {
  const auto chosen = m_ui->BrowseForFolder(QGuiApplication::applicationDisplayName().toStdString(),
                                            start.trimmed().toStdString());
  if (!chosen) return false;
  const QString folder = QString::fromStdString(*chosen);
  if (folder == m_edit->text()) return false;
  TakeBrowsedPath(folder);
  return true;
}

void CEditBrowseCtrl::TakeBrowsedPath(const QString& path) {
  m_edit->setText(path);
  // Must follow setText, which clears the modified flag. OnAfterUpdate comes last so that it sees
  // both the new text and the flag.
  m_edit->setModified(true);
  OnAfterUpdate();
}

}  // namespace tg::gui
