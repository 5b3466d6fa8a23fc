#pragma once
// The selection window "選択": up to 8 lines and up to five answer buttons, choice 1 on the
// right. Answers the choice pressed, or 0 when closed without a choice (Esc, close box).
#include <array>
#include <string>
#include <vector>

#include "ui/widgets/message_window_base.h"

namespace lumika {

class TSelectForm : public MessageWindowBase {
  Q_OBJECT
 public:
  explicit TSelectForm(QWidget* parent = nullptr);

  // Shows the buttons for the first k captions (k at most five) and hides the others.
  void setChoices(const std::vector<std::string>& captions);
  QPushButton* choiceButton(int choice) const { return buttons_.at(choice - 1); }

 protected:
  void placeButtons(int top) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QPushButton*, kMaxSelectionButtons> buttons_{};
};

}  // namespace lumika
