// COptionDialog: what the six option dialogs share: rows of a label, a
// number field and a unit, the "&Save" (1009) and "&Cancel" (1010) buttons,
// and the question asked before saving deletes the case's results. Numbers
// show with up to seven decimals and read back as the leading number of the
// text (0 when none), unchecked.
#pragma once

#include <QDialog>
#include <QString>

class QGridLayout;
class QLineEdit;

namespace tg::gui {
class UiService;
}

namespace tg::cases {

class COptionDialog : public QDialog {
  Q_OBJECT

 public:
  // "&Save": reads the fields into the values (ReadFields), then asks when
  // the dialog asks; Yes (or no question) ends the dialog with OK.
  void OnSave();

 protected:
  COptionDialog(tg::gui::UiService& ui, int resourceId, const QString& title, bool asks,
                QWidget* parent);
  // Adds a row to the form: label, field showing `value`, unit (may be empty).
  QLineEdit* AddNumberRow(int id, const QString& label, double value, const QString& unit);
  // The form's grid, for rows of another kind.
  QGridLayout* form() const { return m_form; }
  // Makes the button row; called by each dialog after its own rows.
  void FinishLayout();
  // Copies the fields into the dialog's values.
  virtual void ReadFields() = 0;

  static double ValueOf(const QLineEdit* edit);

  tg::gui::UiService& m_ui;

 private:
  bool m_asks = true;
  QGridLayout* m_form = nullptr;
};

}  // namespace tg::cases
