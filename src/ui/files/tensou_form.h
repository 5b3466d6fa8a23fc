#pragma once
// The options dialog shown before every transfer: the route, the three options, 標準設定,
// キャンセル and 実行.
#include <QDialog>

#include "core/files/camera_settings.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace lumika {

class TTensouForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kRouteLabelWidth = 386;

  explicit TTensouForm(QWidget* parent = nullptr);

  // The route labels and the options shown; toCamera disables the date-folder box (it keeps
  // its state).
  void setRoute(const std::string& label1, const std::string& label2);
  void setOptions(const TransferOptions& options, bool toCamera);
  // The options as the boxes hand them back.
  TransferOptions options() const;

  QLabel* TensouLbl1;
  QLabel* TensouLbl2;
  QLabel* TensouLbl3;
  QCheckBox* ReadOnlyChk;
  QLabel* ReadOnlyLbl;
  QCheckBox* MovieChk;
  QLabel* MovieLbl;
  QCheckBox* MakeFolderChk;
  QLabel* MakeFolderLbl;
  QPushButton* HyoujunBtn;
  QPushButton* CancelBtn;
  QPushButton* JikkouBtn;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lumika
