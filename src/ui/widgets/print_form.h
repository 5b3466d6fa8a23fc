#pragma once
// The message window "Lumika２": up to 12 lines and the close button 閉じる.
#include "ui/widgets/message_window_base.h"

namespace lumika {

class TPrintForm : public MessageWindowBase {
  Q_OBJECT
 public:
  explicit TPrintForm(QWidget* parent = nullptr);

  QPushButton* TojiruBtn;

 protected:
  void placeButtons(int top) override;
};

}  // namespace lumika
