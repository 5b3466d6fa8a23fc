#include "ui/shell/main_keys.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPushButton>
#include <QWheelEvent>

#include "core/session/main_session.h"
#include "core/viewing/effect_commands.h"
#include "ui/shell/image_widget.h"
#include "ui/shell/input_flush.h"
#include "ui/shell/main_form.h"
#include "ui/shell/photo_view.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {

namespace {

KeyPress keyPressOf(const QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  return {e->key(), (m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
          (m & Qt::KeypadModifier) != 0};
}

bool isFocusKey(int key) {
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left ||
         key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

AreaRect areaOf(const QWidget* w, const QWidget* client) {
  const QPoint origin = w->mapTo(client, QPoint(0, 0));
  return {origin.x(), origin.y(), w->width(), w->height()};
}

}  // namespace

MainKeys::MainKeys(TMainForm& form, MainSession& session, PhotoView& view, ThumbStrip& strip)
    : QObject(&form), form_(form), session_(session), view_(view), strip_(strip) {
  QApplication::instance()->installEventFilter(this);
  // Stale input is dropped before any handler sees it.
  strip_.inputFlush().raise();
}

MainKeys::~MainKeys() {
  if (QApplication::instance()) QApplication::instance()->removeEventFilter(this);
}

bool MainKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::Wheel) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != &form_) return false;
  if (strip_.inputFlush().dropped(static_cast<QInputEvent*>(event))) return true;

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
  const SlideFlags slide = strip_.hooks.slide();
  const KeyState state{slide.inTransition, slide.running && slide.waiting, true,
                       session_.settings.stripDirection};
  bool handled = true;
  switch (keyDisposition(press, state)) {
    case KeyDisposition::kIgnore:
      break;
    case KeyDisposition::kStopSlideshow:
    case KeyDisposition::kSkipWait:
      CommandHooks::run(keyDisposition(press, state) == KeyDisposition::kSkipWait
                            ? strip_.hooks.skipSlideWait
                            : strip_.hooks.stopSlideshow);
      break;
    case KeyDisposition::kDrop:
      break;
    case KeyDisposition::kCommand: {
      if (!form_.commandAllowed()) break;
      lastShiftState_ = (press.shift ? 1 : 0) | (press.ctrl ? 4 : 0);
      const KeyCommand command = mainKeyCommand(press, session_.settings.stripDirection);
      handled = command != KeyCommand::kNone;
      if (handled) runCommand(command, lastShiftState_);
      break;
    }
  }
  strip_.inputFlush().flush(InputFlush::kAll);
  return handled;
}

void MainKeys::runCommand(KeyCommand command, int shift) {
  if (needsDisplayedPhoto(command) && !session_.displayed.shown()) {
    if (const auto lines = explanationFor(command)) session_.prompter.ShowMessageLines(*lines);
    return;
  }
  CommandHooks& hooks = strip_.hooks;
  form_.DummyBtn->setFocus();
  switch (command) {
    case KeyCommand::kNextPhoto:
      return strip_.StepNextPhoto(shift, false);
    case KeyCommand::kPreviousPhoto:
      return strip_.StepPreviousPhoto(shift, false);
    case KeyCommand::kWideModeToggle:
      return toggleWideMode();
    case KeyCommand::kPageBack:
      return strip_.stepLeft(8);
    case KeyCommand::kPageForward:
      return strip_.stepRight(8);
    case KeyCommand::kPreviousFolder:
      return CommandHooks::run(hooks.previousFolder);
    case KeyCommand::kNextFolder:
      return CommandHooks::run(hooks.nextFolder);
    case KeyCommand::kAddToFavorites:
      return CommandHooks::run(hooks.addToFavorites);
    case KeyCommand::kStepBack:
      return strip_.stepLeft(1);
    case KeyCommand::kStepForward:
      return strip_.stepRight(1);
    case KeyCommand::kToFirst:
      return strip_.toFirst();
    case KeyCommand::kToLast:
      return strip_.toLast();
    case KeyCommand::kShowWideWindow:
      return strip_.showWideWindow();
    case KeyCommand::kRotateLeft:
      return CommandHooks::run(hooks.rotateLeft);
    case KeyCommand::kRotateRight:
      return CommandHooks::run(hooks.rotateRight);
    case KeyCommand::kOpenFavorites:
      return CommandHooks::run(hooks.openFavorites);
    case KeyCommand::kLeaveZoom:
      return CommandHooks::run(hooks.leaveZoom);
    case KeyCommand::kDeletePhoto:
      strip_.hideNameLabel();
      return CommandHooks::run(hooks.deletePhoto);
    case KeyCommand::kKeyboardHelp:
      if (hooks.showKeyboardHelp) return hooks.showKeyboardHelp();
      if (QAction* a = form_.menuAction(QStringLiteral("KeybordMenu"))) a->trigger();
      return;
    case KeyCommand::kRenamePhoto:
      strip_.hideNameLabel();
      return CommandHooks::run(hooks.renamePhoto);
    case KeyCommand::kRefreshThumbnail:
      return CommandHooks::run(hooks.refreshThumbnail);
    case KeyCommand::kSaveAsDisplayed:
      return CommandHooks::run(hooks.saveAsDisplayed);
    case KeyCommand::kSlideshow:
      return CommandHooks::run(hooks.slideshow);
    case KeyCommand::kFullScreen:
      return CommandHooks::run(hooks.fullScreen);
    case KeyCommand::kCycleEffect:
      return CycleEffect(view_, session_.prompter);
    default:
      return;
  }
}

// The pointer waits on the selection frame while the view is drawn again, so that the name
// tag does not cover another thumbnail meanwhile.
void MainKeys::toggleWideMode() {
  const QPoint pointer = QCursor::pos();
  QCursor::setPos(strip_.selectionFrameCentre());
  strip_.hideNameLabel();
  view_.ToggleWideMode();
  QCursor::setPos(pointer);
}

void MainKeys::FormMouseWheel(QPoint clientPos, int delta, Qt::KeyboardModifiers modifiers) {
  if (!form_.commandAllowed()) {
    strip_.inputFlush().flush(InputFlush::kAll);
    return;
  }
  const QWidget* client = form_.centralWidget();
  WheelAreas areas;
  areas.thumbPnl = areaOf(form_.ThumbPnl, client);
  // The folder tree's panel lies inside the folder panel.
  areas.subFolderPnl = areaOf(form_.SubFolderPnl, client);
  areas.viewImg = areaOf(form_.ViewImg, client);
  const int shift =
      (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 4 : 0);
  for (const auto& [area, command] :
       mainWheelCommands(areas, clientPos.x(), clientPos.y(), delta)) {
    switch (area) {
      case WheelArea::kThumbPnl:
        strip_.hideNameLabel();
        if (command == KeyCommand::kStepForward)
          strip_.stepRight(1);
        else
          strip_.stepLeft(1);
        break;
      case WheelArea::kSubFolderPnl:
        CommandHooks::run(command == KeyCommand::kNextFolder ? strip_.hooks.nextFolder
                                                             : strip_.hooks.previousFolder);
        break;
      case WheelArea::kViewImg:
        if (command == KeyCommand::kNextPhoto)
          strip_.StepNextPhoto(shift, true);
        else
          strip_.StepPreviousPhoto(shift, true);
        break;
    }
  }
  strip_.inputFlush().flush(InputFlush::kAll);
}

}  // namespace lumika
