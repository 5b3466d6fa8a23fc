#pragma once
// The confirmation window "確認": up to 8 lines, はい (1) and いいえ (2).
// Y and N answer at once; Enter presses the focused button; every other close is "no".
#include "ui/widgets/message_window_base.h"

namespace lumika {

class TKakuninForm : public MessageWindowBase {
  Q_OBJECT
 public:
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;

  explicit TKakuninForm(QWidget* parent = nullptr);
  void done(int result) override;

  QPushButton* HaiBtn;
  QPushButton* IieBtn;

 protected:
  void placeButtons(int top) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace lumika
