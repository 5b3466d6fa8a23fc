#pragma once
// The slideshow dialog: where the show starts, what follows the last photo, the panorama and
// quality settings to show it with, the time per photo and the transition. Enter always
// starts the show: the focus goes back to スタート after every click elsewhere.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumika {

class MainSession;
class MainFrame;

class TSlideForm : public QDialog {
  Q_OBJECT

 public:
  // The results: 1 start in the window, 99 start full screen; anything else is a cancel.
  static constexpr int kStart = 1;
  static constexpr int kFullStart = 99;

  // fullScreenOpen: the full-screen window is open (全画面スタート is then disabled). The dialog
  // is centred on the main window and shows above `over` (the full-screen window while it is
  // open; the main window when null).
  TSlideForm(MainFrame& mainForm, MainSession& session, bool fullScreenOpen,
             QWidget* over = nullptr);

  // The start position chosen.
  bool startFromFirst() const;

  QGroupBox *StartGrp, *PanoramicGrp, *GashitsuGrp, *TimeGrp, *KoukaGrp;
  QRadioButton *StartHajimeBtn, *StartCursorBtn;
  QCheckBox *NextFolderChk, *RepeatChk;
  QComboBox* PanoramicBox;
  QRadioButton *KougashitsuBtn, *KousokuBtn;
  QComboBox *KoukaBox, *SharpBox;
  QRadioButton *Time1Btn, *Time5Btn, *Time10Btn, *Time30Btn, *Time60Btn, *TimeNiniBtn;
  QLineEdit* TimeNiniEdit;
  QRadioButton *PageBtn, *FadeBtn, *HoshizunaBtn, *KoukaNoBtn;
  QComboBox *PHoukouBox, *PSpeedBox, *FInOutBox, *FSpeedBox, *HSpeedBox;
  QPushButton *StartBtn, *FullStartBtn, *CancelBtn;

  // The two start buttons: check the custom interval, apply everything, close with result.
  void StartBtnClick() { apply(kStart); }
  void FullStartBtnClick() { apply(kFullStart); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FormShow();
  void apply(int result);
  void qualityListsEnabled(bool on);
  QRadioButton* timeButton(int index) const;
  QRadioButton* transitionButton(int index) const;

  MainFrame& main_;
  MainSession& session_;
  bool fullScreenOpen_;
};

}  // namespace lumika
