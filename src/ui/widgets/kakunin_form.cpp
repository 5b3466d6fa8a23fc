#include "ui/widgets/kakunin_form.h"

#include <QKeyEvent>
#include <QPushButton>

namespace lumika {

TKakuninForm::TKakuninForm(QWidget* parent)
    : MessageWindowBase(MessageWindowKind::kConfirmation, QStringLiteral("確認"), parent) {
  HaiBtn = addButton(QStringLiteral("HaiBtn"), QStringLiteral("はい"));
  IieBtn = addButton(QStringLiteral("IieBtn"), QStringLiteral("いいえ"));
  connect(HaiBtn, &QPushButton::clicked, this, [this] { done(kYes); });
  connect(IieBtn, &QPushButton::clicked, this, [this] { done(kNo); });
}

void TKakuninForm::placeButtons(int top) {
  HaiBtn->move(kHaiBtnLeft, top);
  IieBtn->move(kIieBtnLeft, top);
}

void TKakuninForm::showEvent(QShowEvent* event) {
  MessageWindowBase::showEvent(event);
  HaiBtn->setFocus();
}

void TKakuninForm::done(int result) {
  // Esc, the close box or anything else that is not "yes" is "no".
  MessageWindowBase::done(result == kYes ? kYes : kNo);
}

void TKakuninForm::keyPressEvent(QKeyEvent* event) {
  // The buttons pass letters on, so Y and N work wherever the focus is.
  switch (event->key()) {
    case Qt::Key_Y:
      HaiBtn->setFocus();
      done(kYes);
      return;
    case Qt::Key_N:
      IieBtn->setFocus();
      done(kNo);
      return;
    case Qt::Key_Escape:
      done(kNo);
      return;
    default:
      MessageWindowBase::keyPressEvent(event);
  }
}

}  // namespace lumika
