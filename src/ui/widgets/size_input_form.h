#pragma once
// The custom display size dialog: width and height of the photo view (32x32 up to 1024x768),
// optionally following the displayed photo's aspect ratio, and the window layout that holds
// the view. The edits' logic lives in SizeInputModel.
#include <QDialog>
#include <array>
#include <string>

#include "core/session/custom_size.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumika {

class Prompter;

// What the dialog opens with.
struct SizeInputStart {
  bool photoShown = false;
  bool zoomed = false;          // the reference is the view's size, not the photo's
  int refWidth = 0, refHeight = 0;
  int displaySizeCode = 3;
  int customWidth = 0, customHeight = 0;
};

class TSizeInputForm : public QDialog {
  Q_OBJECT

 public:
  TSizeInputForm(Prompter& prompter, QWidget* parent = nullptr);

  // The "on show" steps: the reference size, the check, the window choice and the two edits.
  void prepare(const SizeInputStart& start);

  int chosenWidth() const { return model_.width(); }
  int chosenHeight() const { return model_.height(); }
  SizeWindowChoice windowChoice() const;
  const SizeInputModel& model() const { return model_; }

  QLabel* GensunMidashiLbl = nullptr;
  QLabel* GensunLbl = nullptr;
  QCheckBox* KeepChk = nullptr;
  QLabel* KeepLbl = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QPushButton* WClearBtn = nullptr;
  QPushButton* HClearBtn = nullptr;
  // WinAutoBtn, Win480Btn, Win640Btn, Win800Btn, Win1024Btn.
  std::array<QRadioButton*, 5> WinBtn{};
  QPushButton* CancelBtn = nullptr;
  QPushButton* KetteiBtn = nullptr;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the model's texts in the edits (a caret stays where it was when its text did not
  // change).
  void showTexts();

  Prompter& prompter_;
  SizeInputModel model_;
};

}  // namespace lumika
