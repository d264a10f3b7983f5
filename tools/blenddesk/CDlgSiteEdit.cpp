/*
 * Shows one site in a small form and lets the user change a single field of the dialog's own copy,
 * the annual-maximum file. The constructor creates and connects the controls, and OnInitDialog
 * then fills them from the copy. OK writes the box's text into the copy before it closes the
 * dialog, while Cancel closes it with the copy unchanged; the caller reads the outcome through
 * Site().
 */
#include "tools/blenddesk/CDlgSiteEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "tools/blenddesk/case_choice_and_messages.h"
#include "tools/common/CMyEditBrowseCtrl.h"

namespace tg::tools {

using namespace blenddesk_dialog;

CDlgSiteEdit::CDlgSiteEdit(const blenddesk::CompositionSiteEntry& site,
                           const QString& settingsFolder, gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_Site(site), m_SettingsFolder(settingsFolder) {
  setObjectName(QStringLiteral("132"));
  setWindowTitle(tr("Site edit"));
  m_label = Named(new QLineEdit(this), 1001);
  m_label->setReadOnly(true);
  m_simulation = Named(new QLineEdit(this), 1009);
  m_simulation->setReadOnly(true);
  m_ymaxFile = Named(new CMyEditBrowseCtrl(this, ui), 1013);
  m_ymaxFile->setMinimumWidth(360);
  auto* ok = Button(tr("OK"), 1, this);
  ok->setDefault(true);
  auto* cancel = Button(QStringLiteral("キャンセル"), 2, this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Site name"), this), 0, 0);
  grid->addWidget(m_label, 0, 1);
  grid->addWidget(new QLabel(tr("Tropical cyclone file"), this), 1, 0);
  grid->addWidget(m_simulation, 1, 1);
  grid->addWidget(new QLabel(tr("Annual maximum wind speed file"), this), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("(ymax.dat)"), this), 3, 0);
  // The box spans grid rows 2 and 3, beside both of its labels.
  grid->addWidget(m_ymaxFile, 2, 1, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CDlgSiteEdit::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  OnInitDialog();
}

void CDlgSiteEdit::OnInitDialog() {
  std::error_code error;
  // With an error_code, exists() reports a failed lookup as false instead of throwing, so such a
  // path is treated like a missing file.
  const bool ymaxExists =
      !m_Site.YmaxFile.empty() && std::filesystem::exists(m_Site.YmaxFile, error);
  // The folder is joined without a separator and must end in '/': "C:/case/" gives
  // "C:/case/ymax.dat". Only the default path falls back like this; the box below still shows the
  // recorded name.
  m_ymaxFile->m_DefaultPath =
      ymaxExists ? FromStd(m_Site.YmaxFile) : m_SettingsFolder + QStringLiteral("ymax.dat");
  m_ymaxFile->EnableFileBrowseButton(QStringLiteral("dat"),
                                     QStringLiteral("ymax files (*.dat)|*.dat||"));
  m_label->setText(FromStd(m_Site.Label));
  // Only the file name is shown; the full path stays in m_Site, since this box is never read back.
  m_simulation->setText(FromStd(gui::SplitFolderAndFileName(m_Site.SimulationResultFile).fileName));
  m_ymaxFile->setText(FromStd(m_Site.YmaxFile));
}

void CDlgSiteEdit::OnOK() {
  // Must come before accept(), which ends the dialog, so that a caller acting on the result finds
  // the new name.
  m_Site.YmaxFile = ToStd(m_ymaxFile->text());
  accept();
}

int CDlgSiteEdit::exec() { return QDialog::exec(); }

}  // namespace tg::tools
