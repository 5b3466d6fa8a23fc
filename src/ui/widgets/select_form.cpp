/*
 * TSelectForm creates all its choice buttons once. setChoices captions and shows the first ones,
 * and the dialog's result is the 1-based number of the button pressed.
 */
#include "ui/widgets/select_form.h"

#include <QPushButton>

namespace lumika {

TSelectForm::TSelectForm(QWidget* parent)
    : MessageWindowBase(MessageWindowKind::kSelection, QStringLiteral("選択"), parent) {
  for (int j = 1; j <= kMaxSelectionButtons; ++j) {
    QPushButton* button = addButton(QStringLiteral("S%1Btn").arg(j), QString());
    // Each button ends the dialog with its own number j, so the first choice returns 1.
    connect(button, &QPushButton::clicked, this, [this, j] { done(j); });
    buttons_[j - 1] = button;
  }
}

void TSelectForm::setChoices(const std::vector<std::string>& captions) {
  for (int j = 1; j <= kMaxSelectionButtons; ++j) {
    QPushButton* button = buttons_[j - 1];
    // Captions beyond kMaxSelectionButtons are ignored, and unused buttons are hidden with empty
    // text.
    const bool used = j <= static_cast<int>(captions.size());
    button->setText(used ? QString::fromStdString(captions[j - 1]) : QString());
    button->setVisible(used);
  }
}

void TSelectForm::placeButtons(int top) {
  for (int j = 1; j <= kMaxSelectionButtons; ++j) {
    buttons_[j - 1]->move(selectionButtonLeft(j), top);
  }
}

void TSelectForm::showEvent(QShowEvent* event) {
  MessageWindowBase::showEvent(event);
  // Enter answers with the first choice until the user moves the focus.
  if (buttons_[0]->isVisibleTo(this)) buttons_[0]->setFocus();
}

}  // namespace lumika
