#include "gui/foundation/qt/CDlgBrowseForFolder.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace tg::gui {

// The QFileDialog whose OK and Cancel reach the owner's hooks first. A typed
// folder that does not exist goes to OnValidateFailed instead of the file
// dialog's own message box. The file dialog greys its OK button while the
// typed name is no folder, which would keep a click from ever reaching
// OnOK and OnValidateFailed: the button follows EnableOK alone.
class CDlgBrowseForFolder::Dialog : public QFileDialog {
 public:
  Dialog(CDlgBrowseForFolder& owner, QWidget* parent, const QString& title)
      : QFileDialog(parent, title), m_owner(owner) {}

  // The OK button, once the dialog has built it.
  QAbstractButton* OkButton() const {
    const auto* box = findChild<QDialogButtonBox*>();
    if (!box) return nullptr;
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
    return nullptr;
  }
  void SetOkWanted(bool enable) {
    m_okWanted = enable;
    if (QAbstractButton* ok = OkButton()) ok->setEnabled(enable);
  }
  // Watches the OK button: whatever the file dialog sets, it shows m_okWanted.
  void HoldOkButton() {
    if (QAbstractButton* ok = OkButton()) {
      ok->installEventFilter(this);
      ok->setEnabled(m_okWanted);
    }
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) {
      auto* button = qobject_cast<QAbstractButton*>(watched);
      if (button && button == OkButton() && button->isEnabled() != m_okWanted)
        button->setEnabled(m_okWanted);
    }
    return QFileDialog::eventFilter(watched, event);
  }

  void accept() override {
    m_owner.OnOK();
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir()) {
      const auto* edit = findChild<QLineEdit*>("fileNameEdit");
      const QString typed = edit ? edit->text() : chosen.value(0);
      if (!m_owner.OnValidateFailed(typed)) QDialog::reject();
      return;
    }
    QFileDialog::accept();
  }
  void reject() override {
    m_owner.OnCancel();
    QFileDialog::reject();
  }

 private:
  CDlgBrowseForFolder& m_owner;
  bool m_okWanted = true;
};

CDlgBrowseForFolder::~CDlgBrowseForFolder() = default;

bool CDlgBrowseForFolder::BrowseForFolder(const QString& title, const QString& initialFolder) {
  if (!initialFolder.isEmpty()) m_strInitialFolder = initialFolder;
  auto dialog = std::make_unique<Dialog>(*this, m_pParent, title);
  dialog->setObjectName("BrowseForFolder");
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setFileMode(QFileDialog::Directory);
  connect(dialog.get(), &QFileDialog::currentChanged, this,
          [this](const QString& path) { OnSelChanged(path); });
  auto* status = new QLabel(dialog.get());
  status->setObjectName("StatusText");
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
  }
  m_dialog = dialog.get();
  m_status = status;
  dialog->HoldOkButton();
  OnInitialized();
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  if (chosen) m_strPath = dialog->selectedFiles().first();
  m_dialog = nullptr;
  return chosen;
}

void CDlgBrowseForFolder::EnableOK(bool enable) {
  if (auto* dialog = static_cast<Dialog*>(m_dialog.data())) dialog->SetOkWanted(enable);
}

void CDlgBrowseForFolder::SetSelectionPath(const QString& path) {
  if (!m_dialog || path.isEmpty()) return;
  m_dialog->setDirectory(path);
}

void CDlgBrowseForFolder::SetStatusText(const QString& text) {
  if (m_status) m_status->setText(text);
}

bool CDlgBrowseForFolder::OnValidateFailed(const QString& text) {
  SetStatusText(tr("The folder \"%1\" does not exist.").arg(text));
  return true;
}

void CDlgBrowseForFolder::OnInitialized() {
  if (!m_strInitialFolder.isEmpty()) SetSelectionPath(m_strInitialFolder);
}

}  // namespace tg::gui
