// CDlgOkCancel: the comparison tool's small dialogs, whose OK (1002) and
// Cancel (1003) buttons are the only way to end them: Enter and Escape do
// nothing, the close box cancels. OK runs OnOK, which ends the dialog with
// EndOk when everything is accepted.
#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>

#include "gui/foundation/qt/dialog_controls.h"

namespace tg::comparetpd {

class CDlgOkCancel : public QDialog {
 public:
  explicit CDlgOkCancel(QWidget* parent = nullptr) : QDialog(parent) {
    m_ok = gui::Button(QStringLiteral("OK"), 1002, this);
    m_cancel = gui::Button(QStringLiteral("キャンセル"), 1003, this);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  }

  // Enter and Escape reach QDialog as accept() and reject(): ignored.
  void accept() override {}
  void reject() override {}

  // Button 1002; ends the dialog with EndOk() when the input is accepted.
  virtual void OnOK() = 0;

 protected:
  void EndOk() { done(QDialog::Accepted); }
  void closeEvent(QCloseEvent* event) override {
    done(QDialog::Rejected);
    event->accept();
  }

  QPushButton* m_ok = nullptr;      // 1002
  QPushButton* m_cancel = nullptr;  // 1003
};

}  // namespace tg::comparetpd
