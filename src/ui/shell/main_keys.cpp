#include "ui/shell/main_keys.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPushButton>
#include <QWheelEvent>

#include "core/session/main_session.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/key_press.h"
#include "ui/frame/main_frame.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {

namespace {

bool isFocusKey(int key) {
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left ||
         key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

MainKeys::MainKeys(MainFrame& form, MainSession& session, ThumbStrip& strip)
    : QObject(), form_(form), session_(session), strip_(strip) {
  QApplication::instance()->installEventFilter(this);
  // Stale input is dropped before any handler sees it.
  form_.commands().inputFlush().raise();
}

MainKeys::~MainKeys() {
  if (QApplication::instance()) QApplication::instance()->removeEventFilter(this);
}

bool MainKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::Wheel) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != &form_) return false;
  if (form_.commands().inputFlush().dropped(static_cast<QInputEvent*>(event))) return true;

  if (type == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Keys pressed while a strip button repeats are thrown away.
    if (strip_.repeating()) return true;
    const bool handled = FormKeyDown(keyPressOf(ke));
    // Tab and the arrows are the handler's even when no row takes them: they never move the
    // focus between the controls.
    return handled || isFocusKey(ke->key());
  }
  auto* we = static_cast<QWheelEvent*>(event);
  const QPoint clientPos = form_.centralWidget()->mapFromGlobal(we->globalPosition().toPoint());
  FormMouseWheel(clientPos, we->angleDelta().y(), we->modifiers());
  return true;
}

bool MainKeys::FormKeyDown(const KeyPress& press) {
  CommandRegistry& commands = form_.commands();
  const SlideFlags slide = commands.slideFlags();
  const KeyState state{slide.inTransition, slide.running && slide.waiting, true,
                       session_.settings.stripDirection};
  switch (keyDisposition(press, state)) {
    case KeyDisposition::kIgnore:
    case KeyDisposition::kDrop:
      break;
    case KeyDisposition::kStopSlideshow:
      commands.stopSlideshow();
      break;
    case KeyDisposition::kSkipWait:
      commands.skipSlideWait();
      break;
    case KeyDisposition::kCommand: {
      lastShiftState_ = (press.shift ? 1 : 0) | (press.ctrl ? 4 : 0);
      const CommandId command = mainKeyCommand(press, session_.settings.stripDirection);
      if (command == CommandId::kNone) {
        // Not the key table's: it goes on to the focused control (Tab and the arrows excepted).
        form_.commandAllowed();
        commands.inputFlush().flush(InputFlush::kAll);
        return false;
      }
      runKey(command);
      return true;
    }
  }
  commands.inputFlush().flush(InputFlush::kAll);
  return true;
}

void MainKeys::runKey(CommandId command) {
  const CommandCall call{CommandSource::kKey, lastShiftState_};
  if (command != CommandId::kWideModeToggle) {
    form_.commands().run(command, call, [this, command] {
      if (commandRow(command).keyClearsHoverName) strip_.hideNameLabel();
    });
    return;
  }
  // The pointer waits on the selection frame while the view is drawn again in the other
  // mode, so that the name tag does not cover another thumbnail meanwhile.
  const QPoint pointer = QCursor::pos();
  bool moved = false;
  form_.commands().run(command, call, [this, &moved] {
    QCursor::setPos(strip_.selectionFrameCentre());
    strip_.hideNameLabel();
    moved = true;
  });
  if (moved) QCursor::setPos(pointer);
}

void MainKeys::FormMouseWheel(QPoint clientPos, int delta, Qt::KeyboardModifiers modifiers) {
  CommandRegistry& commands = form_.commands();
  const WheelAreas areas = form_.wheelAreas();
  const int shift =
      (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 4 : 0);
  const auto turns = mainWheelCommands(areas, clientPos.x(), clientPos.y(), delta);
  if (turns.empty()) {
    form_.commandAllowed();
    commands.inputFlush().flush(InputFlush::kAll);
    return;
  }
  for (const auto& [area, command] : turns) commands.run(command, {CommandSource::kWheel, shift});
}

}  // namespace lumika
