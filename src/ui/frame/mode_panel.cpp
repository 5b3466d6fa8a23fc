/*
 * Turns mouse presses on the quality panel's captions and on the histogram widgets into four
 * signals. It installs itself as the event filter of each control and maps the pressed object to a
 * signal.
 */
#include "ui/frame/mode_panel.h"

#include <QEvent>
#include <QLabel>

namespace lumika {

ModePanel::ModePanel(const Controls& controls, QObject* parent) : QObject(parent), c_(controls) {
  // Each Controls pointer is used without a null check, so all seven must be set.
  for (QObject* o : std::initializer_list<QObject*>{c_.quality, c_.letter, c_.effect,
                                                     c_.sharpness, c_.histogramArea,
                                                     c_.histogram, c_.ramp})
    o->installEventFilter(this);
}

bool ModePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  if (watched == c_.histogramArea || watched == c_.histogram || watched == c_.ramp)
    emit histogramPressed();
  else if (watched == c_.quality || watched == c_.letter)
    emit qualityPressed();
  else if (watched == c_.effect)
    emit effectPressed();
  else if (watched == c_.sharpness)
    emit sharpnessPressed();
  // Every press on a watched control is swallowed, including one that matched no signal.
  return true;
}

}  // namespace lumika
