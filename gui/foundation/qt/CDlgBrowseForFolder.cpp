#include "gui/foundation/qt/CDlgBrowseForFolder.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <memory>

namespace tg::gui {

// The QFileDialog whose OK and Cancel reach the owner's hooks first.
class CDlgBrowseForFolder::Dialog : public QFileDialog {
 public:
  Dialog(CDlgBrowseForFolder& owner, QWidget* parent, const QString& title)
      : QFileDialog(parent, title), m_owner(owner) {}
  void accept() override {
    m_owner.OnOK();
    QFileDialog::accept();
  }
  void reject() override {
    m_owner.OnCancel();
    QFileDialog::reject();
  }

 private:
  CDlgBrowseForFolder& m_owner;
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
  m_dialog = dialog.get();
  OnInitialized();
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  if (chosen) m_strPath = dialog->selectedFiles().first();
  m_dialog = nullptr;
  return chosen;
}

void CDlgBrowseForFolder::EnableOK(bool enable) {
  if (!m_dialog) return;
  if (auto* box = m_dialog->findChild<QDialogButtonBox*>()) {
    for (QAbstractButton* b : box->buttons()) {
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setEnabled(enable);
    }
  }
}

void CDlgBrowseForFolder::SetSelectionPath(const QString& path) {
  if (!m_dialog || path.isEmpty()) return;
  m_dialog->setDirectory(path);
}

void CDlgBrowseForFolder::OnInitialized() {
  if (!m_strInitialFolder.isEmpty()) SetSelectionPath(m_strInitialFolder);
}

}  // namespace tg::gui
