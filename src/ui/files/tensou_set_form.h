#pragma once
// The camera settings dialog: a name and a folder for each of the three cameras.
#include <QDialog>
#include <array>

#include "core/files/camera_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumika {

class Platform;

class TTensouSetForm : public QDialog {
  Q_OBJECT

 public:
  TTensouSetForm(const AppSettings& settings, Platform& platform, QWidget* parent = nullptr);

  // The working copy, with the edits' texts taken in once the dialog has closed.
  const CameraSettingsModel& model() const { return model_; }
  // "RAW・HEIF・MP4なども転送する", kept beside the settings file rather than among its lines.
  void setOtherKinds(bool on);
  bool otherKinds() const;

  std::array<QLineEdit*, 3> CameraEdit{};
  std::array<QPushButton*, 3> ClearNBtn{};
  std::array<QLineEdit*, 3> FolderEdit{};
  std::array<QPushButton*, 3> ClearBtn{};
  std::array<QPushButton*, 3> FolderBtn{};
  QLabel* Label3;
  QLabel* Label4;
  QCheckBox* OtherKindsChk;
  QPushButton* CancelBtn;
  QPushButton* KetteiBtn;

  void done(int result) override;

 private:
  void FolderBtnClick(int n);
  void showRow(int n);

  CameraSettingsModel model_;
  Platform& platform_;
};

}  // namespace lumika
