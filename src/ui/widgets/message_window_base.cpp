/*
 * MessageWindowBase builds one label for each possible line of its kind. setLines fills and shows
 * the first n labels, asks the subclass to place its buttons for that count and fixes the window
 * size. showCentredOn places the window over the active window, runs it modally and repaints
 * whatever window is active afterwards.
 */
#include "ui/widgets/message_window_base.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/dialog_parent.h"
#include "ui/widgets/green_form.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

Rect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

MessageWindowBase::MessageWindowBase(MessageWindowKind kind, const QString& caption,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      kind_(kind) {
  setWindowTitle(caption);
  // Marks the dialog with kMessageWindowProperty.
  setProperty(kMessageWindowProperty, true);
  paintFormGreen(*this);

  const QFont lineFont = proportionalGothic(16, true);
  const int width = messageClientWidth(kind);
  // The labels are made once for the kind's maximum line count, each 22 pixels high at
  // lineLabelTop(i); setLines only hides or shows them.
  for (int i = 1; i <= maxMessageLines(kind); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("M%1Lbl").arg(i));
    label->setFont(lineFont);
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(lp);
    // Plain text, so any markup in a message is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(kLineLabelLeft, lineLabelTop(i), width - kLineLabelLeft, 22);
    labels_.append(label);
  }
}

QPushButton* MessageWindowBase::addButton(const QString& objectName, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(objectName);
  // Unlike dialogButton, these buttons are auto-default, so Enter presses whichever one has the
  // focus.
  button->setAutoDefault(true);
  button->resize(kMessageButtonWidth, kMessageButtonHeight);
  return button;
}

void MessageWindowBase::setLines(const MessageLines& lines) {
  // Callers stay within the window's labels; more lines than that are cut off rather than
  // drawn outside the window, and an empty message still gets its one-line window.
  const int n = std::clamp(static_cast<int>(lines.size()), 1, static_cast<int>(labels_.size()));
  lineCount_ = n;
  for (int i = 0; i < labels_.size(); ++i) {
    QLabel* label = labels_[i];
    if (i < n && i < static_cast<int>(lines.size())) {
      label->setText(QString::fromStdString(lines[i]));
    } else {
      label->clear();
    }
    label->setVisible(i < n);
  }
  // Buttons move first, then the window takes the client size for n lines.
  placeButtons(messageButtonTop(kind_, n));
  const Size size = messageClientSize(kind_, n);
  setFixedSize(size.width, size.height);
}

void MessageWindowBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

int MessageWindowBase::showCentredOn(QWidget* anchor) {
  if (anchor != nullptr) {
    QWidget* window = anchor->window();
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // This window has no frame before it is shown; take the anchor's as its likely size.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const Size size{width() + frameExtra.width(), height() + frameExtra.height()};
    const Rect target = centreAndClamp(
        toRect(window->frameGeometry()), size,
        screen != nullptr ? toRect(screen->availableGeometry()) : Rect{0, 0, 1 << 20, 1 << 20});
    move(target.left, target.top);
  }
  const int result = exec();
  // Once the dialog has closed, the window that is then active, if it is another one, is asked to
  // repaint.
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != this) {
    active->update();
  }
  return result;
}

}  // namespace lumika
