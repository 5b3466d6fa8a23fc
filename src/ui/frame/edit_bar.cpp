/*
 * Wraps the edit bar's controls. The setters write the state caption, the magnification and its
 * hint, the release button and the wide box. An event filter on the state caption, the wide letter
 * and the wide box turns mouse presses into statePressed or widePressed.
 */
#include "ui/frame/edit_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

namespace lumika {

EditBar::EditBar(const Controls& controls, QObject* parent) : QObject(parent), c_(controls) {
  for (QObject* o : std::initializer_list<QObject*>{c_.state, c_.wideLetter, c_.wide})
    o->installEventFilter(this);
}

void EditBar::setState(const QString& text) { c_.state->setText(text); }

void EditBar::showMagnification(int percent, bool zoomed) {
  // The percent is padded with spaces to three characters, so 50 shows as " 50%" and 100 as
  // "100%".
  c_.magnification->setText(QStringLiteral("%1%").arg(percent, 3, 10, QLatin1Char(' ')));
  c_.title->setToolTip(QStringLiteral("現在の表示倍率…「%1%」").arg(percent));
  c_.release->setEnabled(zoomed);
}

void EditBar::clearMagnification() { c_.magnification->setText(QStringLiteral("   %")); }

void EditBar::showPanorama() {
  clearMagnification();
  c_.title->setToolTip(QStringLiteral(
      "現在、パノラマ表示モードになっています。『Ｎ』キーで解除ができます。"));
  c_.release->setEnabled(true);
}

void EditBar::setWideChecked(bool on) { c_.wide->setChecked(on); }

bool EditBar::eventFilter(QObject* watched, QEvent* event) {
  // Only presses are handled, and they are swallowed by returning true, so a click never toggles
  // the wide box itself; its check comes from setWideChecked. All other events pass on.
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  if (watched == c_.state)
    emit statePressed();
  else
    emit widePressed();
  return true;
}

}  // namespace lumika
