#pragma once
// The options of saving the displayed photo (表示されている状態で写真を保存): JPEG or BMP,
// the JPEG quality, the Exif block, the upper-case extension and the recommended choices.
// The form edits a working copy, which the caller takes over when it ends with "決定".
#include <QDialog>

#include "core/viewing/save_options.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lumika {

class TPhotoSaveForm : public QDialog {
 public:
  TPhotoSaveForm(const SaveOptions& options, QWidget* parent);

  // Centres the form on the main window (its parent) and runs it; true on "決定".
  bool run();
  const SaveOptions& working() const { return working_; }

  QRadioButton *JpegBtn = nullptr, *BmpBtn = nullptr;
  QLabel *JpegLbl = nullptr, *BmpLbl = nullptr, *BmpLbl2 = nullptr;
  QSlider* JpegQBar = nullptr;
  QLabel *GashitsuLbl = nullptr, *KouasshukuLbl = nullptr, *KougashitsuLbl = nullptr;
  QCheckBox *ExifChk = nullptr, *OomojiChk = nullptr;
  QLabel *ExifLbl = nullptr, *OomojiLbl = nullptr;
  QPushButton *SuishouBtn = nullptr, *KetteiBtn = nullptr, *CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void JpegQBarChange(int position);
  void SuishouBtnClick();

  SaveOptions working_;
  bool loaded_ = false;  // the controls hold the working copy
};

}  // namespace lumika
