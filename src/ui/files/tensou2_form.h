#pragma once
// The transfer's progress window: it runs the engine one tick at a time, shows what is left,
// and cancels on キャンセル or Esc.
#include <QDialog>

#include "core/files/transfer_engine.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lumika {

class TTensou2Form : public QDialog, private TransferHost {
  Q_OBJECT

 public:
  TTensou2Form(const TransferJob& job, TransferEnvironment env, QWidget* mainWindow);
  ~TTensou2Form() override;

  const TransferResult& result() const { return run_.result(); }
  TransferRun& run() { return run_; }

  QLabel* MaisuLbl;
  QProgressBar* ProgressBar;
  QLabel* EscLbl;
  QPushButton* CancelBtn;
  QTimer* Timer;   // the work timer: one tick, one file (or one piece of a big one)
  QTimer* Timer2;  // the caption timer

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void TimerTimer();
  void Timer2Timer();
  void CancelBtnClick();
  void showProgress();
  void afterQuestion() override;
  void finish();

  TransferRun run_;
  HookSubscription progressShown_;
  QWidget* mainWindow_;
  bool started_ = false;
  bool cursorSet_ = false;
  int captionStep_ = 0;
};

}  // namespace lumika
