/*
 * Shows a small modeless progress window with two messages and a bar, and blinks the messages from
 * a timer. The constructor builds the widgets once; CreateProgressDialog goes through Create to
 * OnInitDialog, which sizes, shows and centres the window, loads the bar from the stored range and
 * position and restarts the timer. The text setters keep a copy beside each label, because a blink
 * empties the labels and the next tick refills them from the copies.
 */
#include "gui/foundation/qt/CDlgProgress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tg::gui {

namespace {

// The window as its template lays it out, in pixels.
constexpr int kWidth = 320;
constexpr int kMargin = 12;
constexpr int kStopTop = 96;
constexpr int kStopHeight = 26;
constexpr int kHeightWithStop = kStopTop + kStopHeight + 10;
constexpr int kBlinkTick = 1000;

}  // namespace

CDlgProgress::CDlgProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("900");
  setWindowTitle(tr("Progress"));
  setModal(false);
  const int inner = kWidth - 2 * kMargin;
  m_message1 = new QLabel(tr("message1"), this);
  m_message1->setObjectName("28002");
  m_message1->setGeometry(kMargin, 10, inner, 22);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName("28001");
  m_progress->setGeometry(kMargin, 38, inner, 20);
  m_progress->setTextVisible(false);
  m_message2 = new QLabel(tr("message2"), this);
  m_message2->setObjectName("28003");
  m_message2->setGeometry(kMargin, 64, inner, 22);
  m_stop = new QPushButton(tr("&Stop"), this);
  m_stop->setObjectName("28004");
  m_stop->setGeometry((kWidth - 88) / 2, kStopTop, 88, kStopHeight);
  setFixedSize(kWidth, kHeightWithStop);
  m_timer = new QTimer(this);
  m_timer->setObjectName("32766");
  m_timer->setInterval(kBlinkTick);
  connect(m_timer, &QTimer::timeout, this, &CDlgProgress::OnTimer);
}

// An owner of 1920 x 1080 at (0, 0) and a frame of 320 x 132 give 1920 - 1120 = 800 and 1080 - 606
// = 474. Halving truncates before the subtraction, so an odd sum shifts the frame right or down.
QPoint CentredFrameTopLeft(const QRect& owner, const QSize& frame) {
  const int ownerRight = owner.x() + owner.width();
  const int ownerBottom = owner.y() + owner.height();
  return {ownerRight - (owner.width() + frame.width()) / 2,
          ownerBottom - (owner.height() + frame.height()) / 2};
}

void CDlgProgress::CreateProgressDialog(QWidget* parent) {
  if (parent) m_pOwner = parent;
  m_bShowStop = false;
  Create(parent);
}

void CDlgProgress::Create(QWidget* parent) {
  // Qt::Dialog is passed along so that the window stays top-level under its new parent; setParent
  // also hides it, and OnInitDialog shows it again.
  if (parent != parentWidget()) setParent(parent, windowFlags() | Qt::Dialog);
  OnInitDialog();
}

void CDlgProgress::OnInitDialog() {
  // Without Stop the window ends at the button's top edge: the button stays outside.
  setFixedSize(kWidth, m_bShowStop ? kHeightWithStop : kStopTop);

  QRect owner;
  if (m_pOwner) {
    owner = m_pOwner->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    owner = screen->geometry();
  }
  // The window's frame is known once it exists; move() places the frame.
  show();
  move(CentredFrameTopLeft(owner, frameGeometry().size()));

  m_progress->setRange(m_nRangeMin, m_nRangeMax);
  m_progress->setValue(m_nPos);

  m_timer->stop();
  m_nBlinkPeriod = 3000;
  m_timer->start();
}

void CDlgProgress::SetProgressText(const QString& text) {
  m_strMessage1 = text;
  m_message1->setText(text);
}

void CDlgProgress::SetMessage2Text(const QString& text) {
  m_strMessage2 = text;
  m_message2->setText(text);
}

// With a period of 3000 the ticks at 1000 and 2000 show the texts, the one at 3000 blanks them for
// a second and restarts the count. The period is a divisor here and must not be 0.
void CDlgProgress::OnTimer() {
  m_nElapsed += kBlinkTick;
  if (m_nElapsed % m_nBlinkPeriod == 0) {
    m_message1->setText(QString());
    m_message2->setText(QString());
    m_nElapsed = 0;
  } else {
    m_message1->setText(m_strMessage1);
    m_message2->setText(m_strMessage2);
  }
}

}  // namespace tg::gui
