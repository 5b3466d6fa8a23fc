#include "ui/widgets/print_form.h"

#include <QPushButton>

namespace lumika {

TPrintForm::TPrintForm(QWidget* parent)
    : MessageWindowBase(MessageWindowKind::kMessage, QStringLiteral("Lumika２"), parent) {
  // Enter presses it as the default button; Esc and the close box close the window too.
  TojiruBtn = addButton(QStringLiteral("TojiruBtn"), QStringLiteral("閉じる"));
  TojiruBtn->setDefault(true);
  connect(TojiruBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TPrintForm::placeButtons(int top) { TojiruBtn->move(kTojiruBtnLeft, top); }

}  // namespace lumika
