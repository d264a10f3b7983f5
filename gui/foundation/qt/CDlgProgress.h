// CDlgProgress: the modeless progress window of a case run. Controls keep
// their resource names as object names: progress bar "28001", message lines
// "28002" and "28003", Stop button "28004" (kept outside the window unless
// m_bShowStop). The two message lines blink: shown for two seconds, blank
// for the third.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tg::gui {

// The top-left corner that centres a window whose frame (title bar and
// borders included) is `frame` on the rectangle `owner` (a window's frame,
// or the desktop). Both in global coordinates.
QPoint CentredFrameTopLeft(const QRect& owner, const QSize& frame);

class CDlgProgress : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgProgress(QWidget* parent = nullptr);

  // Creates and shows the window without the Stop button, centred on
  // `parent` (null: the desktop), and starts the blink timer.
  void CreateProgressDialog(QWidget* parent);
  // Creates and shows the window as the fields say (m_bShowStop kept).
  void Create(QWidget* parent);

  // Stores the text and shows it in line 28002 (or 28003) at once.
  void SetProgressText(const QString& text);
  void SetMessage2Text(const QString& text);

  // One tick of the blink timer, which calls it every second: the lines show
  // the messages, except every m_nBlinkPeriod ms, when both are blank.
  void OnTimer();

  QPointer<QWidget> m_pOwner;  // window to centre on; null: the desktop
  bool m_bShowStop = false;    // keep the Stop button inside the window
  QString m_strMessage1;
  QString m_strMessage2;
  int m_nRangeMin = 0;
  int m_nRangeMax = 100;
  int m_nPos = 0;
  int m_nBlinkPeriod = 1000;  // 3000 once the timer runs
  int m_nElapsed = 0;         // ms counted by the blink timer

  QTimer* BlinkTimer() const { return m_timer; }

 private:
  void OnInitDialog();

  QProgressBar* m_progress = nullptr;
  QLabel* m_message1 = nullptr;
  QLabel* m_message2 = nullptr;
  QPushButton* m_stop = nullptr;
  QTimer* m_timer = nullptr;
};

}  // namespace tg::gui
