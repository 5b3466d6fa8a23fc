/*
 * Shows a transfer while it runs. On first showing it centres on the main window, sets the busy
 * cursor, starts the run and starts both timers. The zero-interval single-shot work timer calls
 * run_.tick() once per firing and re-arms itself until tick returns false. progressChanged
 * refreshes the count label and the bar, and the 500 ms timer cycles the caption's dots. The run
 * ending, キャンセル and Esc (via reject) all go through finish, which stops the timers, restores the
 * cursor and accepts; the caller then reads result().
 */
#include "ui/files/tensou2_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/widgets/dialog_placement.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {
const char* const kCaptions[] = {"転送しています。", "転送しています。。", "転送しています。。。"};
}  // namespace

TTensou2Form::TTensou2Form(const TransferJob& job, TransferEnvironment env, QWidget* mainWindow)
    : QDialog(mainWindow),
      run_(job,
           [&] {
             // The run gets this form as its host before it is built, since the form itself is the
             // TransferHost.
             env.host = this;
             return env;
           }()),
      mainWindow_(mainWindow) {
  setWindowTitle(QString::fromUtf8(kCaptions[0]));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
  setFixedSize(330, 112);
  setFont(proportionalGothic(12));
  MaisuLbl = new QLabel(this);
  MaisuLbl->setObjectName("MaisuLbl");
  MaisuLbl->setGeometry(10, 8, 310, 16);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setGeometry(10, 30, 310, 18);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  EscLbl = new QLabel(QStringLiteral("「ESC」キーでも、途中で転送をキャンセルできます。"), this);
  EscLbl->setGeometry(10, 56, 310, 16);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(125, 80, 80, 25);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  Timer = new QTimer(this);
  Timer->setSingleShot(true);
  // The work timer fires as soon as the queue is empty: paints and keys go first.
  Timer->setInterval(0);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  Timer2 = new QTimer(this);
  Timer2->setInterval(500);
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  progressShown_ = run_.progressChanged.subscribe([this] { showProgress(); });
}

TTensou2Form::~TTensou2Form() {
  // Balances the busy cursor when the dialog is destroyed without going through finish, for
  // example after closeEvent.
  if (cursorSet_) QApplication::restoreOverrideCursor();
}

void TTensou2Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later showings, such as after being hidden and shown again, do not start the run a second
  // time.
  if (started_) return;
  started_ = true;
  centreDialogOn(this, mainWindow_);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  cursorSet_ = true;
  Timer2->start();
  run_.start();
  Timer->start();
}

void TTensou2Form::Timer2Timer() {
  // The caption goes 0, 1, 2, 0, … adding one more dot each half second.
  captionStep_ = (captionStep_ + 1) % 3;
  setWindowTitle(QString::fromUtf8(kCaptions[captionStep_]));
}

void TTensou2Form::TimerTimer() {
  // The timer is single-shot and is re-armed only after a tick that reports more work.
  Timer->stop();
  if (!run_.tick()) {
    finish();
    return;
  }
  Timer->start();
}

void TTensou2Form::showProgress() {
  MaisuLbl->setText(QString::fromStdString(run_.progressText()));
  ProgressBar->setValue(run_.progressPercent());
  repaint();
}

void TTensou2Form::afterQuestion() {
  // After the run asks a question, the busy cursor is set again and both windows are repainted.
  QApplication::changeOverrideCursor(Qt::BusyCursor);
  if (mainWindow_) mainWindow_->repaint();
  repaint();
}

void TTensou2Form::CancelBtnClick() {
  run_.cancel();
  finish();
}

void TTensou2Form::reject() { CancelBtnClick(); }

void TTensou2Form::closeEvent(QCloseEvent* event) {
  // Closing the window cancels the run only while files remain; the cursor is left for the
  // destructor.
  if (run_.remaining() > 0) run_.cancel();
  Timer->stop();
  QDialog::closeEvent(event);
}

void TTensou2Form::finish() {
  Timer->stop();
  Timer2->stop();
  // cursorSet_ makes sure the busy cursor is restored only once.
  if (cursorSet_) {
    QApplication::restoreOverrideCursor();
    cursorSet_ = false;
  }
  done(QDialog::Accepted);
}

}  // namespace lumika
