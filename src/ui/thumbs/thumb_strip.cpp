/*
 * Drives the main thumbnail strip and its wide window. It paints slots from the thumbnail source,
 * shows a name tag over the slot under the pointer, and steps through the list through the
 * navigator, with hold-to-repeat buttons. It also registers the strip's commands and runs an
 * application-wide event filter that sends mouse, key, wheel and drag events to the right handler.
 * labelledSlot_, savedBand_ and hoveredSlot_ are shared by painting and hover code, and there is
 * only one tag across both windows. So a labelled slot must have its band put back before the slot
 * is repainted, and a fresh band must be saved afterwards.
 */
#include "ui/thumbs/thumb_strip.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "core/session/main_session.h"
#include "core/thumbs/name_tag.h"
#include "core/thumbs/strip_model.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/key_press.h"
#include "ui/widgets/japanese_fonts.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"
#include "ui/thumbs/name_label_painter.h"
#include "ui/thumbs/wide_thumb_form.h"

namespace lumika {

namespace {

// Fill of a slot before its thumbnail is drawn, and of any slot with no photo.
const QColor kGrey(128, 128, 128);
// A held button steps once at once, again after 400 ms, then every 100 ms; held for 650 ms that is
// steps at 0, 400, 500 and 600 ms.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

// Packs the modifiers into bits, Shift 1, Alt 2, Ctrl 4, so Shift+Ctrl gives 5; wheel commands
// pass it as the call's shift.
int shiftState(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::AltModifier ? 2 : 0) |
         (m & Qt::ControlModifier ? 4 : 0);
}

}  // namespace

ThumbStrip::ThumbStrip(MainFrame& form, MainSession& session, ThumbnailSource& thumbnails,
                       PhotoView& view)
    : QObject(),
      form_(form),
      ui_(form.stripControls()),
      session_(session),
      thumbnails_(thumbnails),
      view_(view),
      wide_(new TWideThumbForm(&form)),
      flush_(&form.commands().inputFlush()) {
  // Single-shot and restarted after each step, so the next countdown only starts once the step
  // (and its painting) is done.
  repeatTimer_ = new QTimer(this);
  repeatTimer_->setSingleShot(true);
  connect(repeatTimer_, &QTimer::timeout, this, [this] {
    // A timeout can arrive after the button was let go; a step that returns false (nothing left to
    // step) ends the repeat.
    if (!repeatHeld_ || !repeatStep_) return;
    if (!repeatStep_()) return stopRepeat();
    repeatTimer_->start(kRepeatMs);
  });

  // Mouse moves over the slots, the name tags and the two panels drive the name tag.
  for (int s = 1; s <= kLastSlot; ++s) slotImage(s)->setMouseTracking(true);
  // Tracking lets button-less moves reach the filter, which drives hoverOver.
  for (QWidget* w : std::initializer_list<QWidget*>{ui_.ThumbPnl, ui_.NameImg,
                                                    wide_->WideThumbPnl, wide_->NameImg})
    w->setMouseTracking(true);
  ui_.NameImg->hide();
  ui_.NameImg->setCursor(Qt::PointingHandCursor);
  // A dragged thumbnail may be dropped back on its own slot or on the name tag.
  for (int s = 1; s <= kMainSlotCount; ++s) slotImage(s)->setAcceptDrops(true);
  ui_.NameImg->setAcceptDrops(true);
  // The default runs a blocking drag that offers only a move; dragThumbnail calls it between
  // setting and clearing dragging_.
  execDrag = [](QDrag& drag) { return drag.exec(Qt::MoveAction); };
  wide_->NameImg->setCursor(Qt::PointingHandCursor);
  // Every widget's events pass through eventFilter below; the destructor removes the filter again.
  QApplication::instance()->installEventFilter(this);
  flush_->raise();
  bindButtons();
  bindCommands();

  // hideNameLabel clears labelledSlot_ first, so showNameLabel(4) draws a fresh tag even when slot
  // 4 already had one.
  connect(&view_, &PhotoView::thumbNameLabelToReshow, this, [this] {
    if (labelledSlot_ == 0) return;
    hideNameLabel();
    showNameLabel(4);
  });
  connect(&view_, &PhotoView::thumbNameLabelToTakeDown, this, [this] { hideNameLabel(); });
  // A new list redraws both strips forward and puts the tag back under the pointer.
  listChanged_ = session_.listChanged.subscribe([this] { redrawStrips(1, true); });
  PhotoNavigator& nav = session_.navigator;
  moved_ = nav.moved.subscribe([this](int dir, bool followPointer) {
    redrawStrips(dir, followPointer);
  });
  // showing and shown bracket each stepped-to photo; see beforeStepShow and afterStepShow.
  showing_ = nav.showing.subscribe([this](bool quiet) { beforeStepShow(quiet); });
  shown_ = nav.shown.subscribe([this](bool quiet) { afterStepShow(quiet); });
  // Activating the main window closes the wide window.
  connect(&form_, &MainFrame::activated, this, [this] {
    if (wideVisible()) hideWideWindow();
  });
}

// The application may already be gone when the strip is destroyed.
ThumbStrip::~ThumbStrip() {
  if (QApplication::instance()) QApplication::instance()->removeEventFilter(this);
}

// Slots 1..kMainSlotCount are the main strip, kFirstWideSlot..kLastSlot the wide window; any other
// number gives null.
TImage* ThumbStrip::slotImage(int slot) const {
  if (slot >= 1 && slot <= kMainSlotCount) return ui_.ThumbImg[static_cast<size_t>(slot - 1)];
  if (slot >= kFirstWideSlot && slot <= kLastSlot) return wide_->slot(slot);
  return nullptr;
}

// Every number below kFirstWideSlot, 0 included, maps to the main window's tag.
TImage* ThumbStrip::nameImage(int slot) const {
  return slot < kFirstWideSlot ? ui_.NameImg : wide_->NameImg;
}

bool ThumbStrip::wideVisible() const { return wide_->isVisible(); }

// Any setting other than -1 is taken as forward.
int ThumbStrip::direction() const { return session_.settings.stripDirection == -1 ? -1 : 1; }

bool ThumbStrip::startupDone() const { return session_.activatedOnce; }

// Both the command gate and the first activation must hold before a button acts.
bool ThumbStrip::ready() { return form_.commandAllowed() && startupDone(); }

void ThumbStrip::focusSink() { form_.focusSink(); }

void ThumbStrip::paintSlotsGrey() {
  for (TImage* slot : ui_.ThumbImg) {
    slot->resetPicture(80, 60, QColor(128, 128, 128));
    slot->pictureChanged();
  }
}

QPoint ThumbStrip::selectionFrameCentre() const {
  return ui_.ThumbPnl->mapToGlobal(QPoint(ui_.SelImg->x() + 41, ui_.SelImg->y() + 24));
}

// --- Painting -------------------------------------------------------------------------------

void ThumbStrip::redrawStrips(int dir, bool moveMouse) {
  // Every slot is reset to grey below, so when the pointer will move the old band need not be put
  // back. labelledSlot_ is still cleared so that no later hide restores a stale band onto the new
  // picture.
  ui_.NameImg->hide();
  wide_->NameImg->hide();
  if (!moveMouse) hideNameLabel();
  labelledSlot_ = 0;

  const bool wide = wideVisible();
  // Wide slots are only reset and painted while the wide window shows.
  for (int s = 1; s <= (wide ? kLastSlot : kMainSlotCount); ++s)
    slotImage(s)->resetPicture(kThumbWidth, kThumbHeight, kGrey);
  ui_.SelImg->move(selectionFrameLeft(direction()), kSelectionFrameTop);
  form_.repaint();
  if (wide) wide_->repaint();
  // Requests are begun even for an empty list, which then stays all grey.
  thumbnails_.beginRequests();
  if (session_.list.count() == 0) return;

  // paintOrder chooses the sequence from the step direction and the window.
  for (int s : paintOrder(dir, wide)) paintSlot(s);
  form_.repaint();
  if (wide) wide_->repaint();
  if (moveMouse) {
    // After the repaint, the tag is put on whichever slot is now under the pointer.
    QCursor::setPos(QCursor::pos());
    hoverCheckAtCursor();
  }
}

void ThumbStrip::paintSlot(int slot) {
  const PhotoList& list = session_.list;
  const int e = slotEntry(list.position, slot, direction());
  // Entries outside the list or with no name keep the grey fill.
  if (e < 1 || e > PhotoList::kCapacity || e > list.count() || list.entry(e).name.empty()) return;
  const Bitmap& thumb = thumbnails_.thumbnail(e);
  TImage* img = slotImage(slot);
  // A missing thumbnail also keeps the grey, but the slot is still marked changed and repainted.
  if (!thumb.empty()) {
    QPainter p(&img->picture());
    p.drawImage(0, 0, thumb.view());
  }
  img->pictureChanged();
  img->repaint();  // the thumbnails appear one by one
}

void ThumbStrip::paintEntry(int index) {
  const int last = wideVisible() ? kLastSlot : kMainSlotCount;
  for (int s = 1; s <= last; ++s) {
    if (slotEntry(session_.list.position, s, direction()) != index) continue;
    // A name tag over the slot keeps its box over the new picture.
    const int labelled = labelledSlot_ == s ? s : 0;
    const int hovered = hoveredSlot_;
    if (labelled) hideNameLabel();
    paintSlot(s);
    if (labelled) {
      showNameLabel(labelled);
      hoveredSlot_ = hovered;
    }
  }
}

// --- Name tag -------------------------------------------------------------------------------

void ThumbStrip::showNameLabel(int slot) {
  // Asking for the slot already labelled changes nothing.
  if (slot == labelledSlot_) return;
  const int hovered = hoveredSlot_;  // taking the old tag down does not move the pointer
  hideNameLabel();
  hoveredSlot_ = hovered;
  const PhotoList& list = session_.list;
  const int e = slotEntry(list.position, slot, direction());
  // Checked after the old tag is down, so an empty or invalid slot ends with no tag at all.
  if (slot < 1 || slot > kLastSlot || e < 1 || e > list.count() || list.entry(e).name.empty())
    return;

  const bool wide = slot >= kFirstWideSlot;
  const SlotPlace place = slotPlace(slot);
  const NameTag tag =
      makeNameTag(list.entryPath(e), place.left, place.top, wide, nameTagTextWidth);
  // savedBand_ keeps the pixels under the extension box until hideNameLabel restores them.
  savedBand_ = paintNameTag(tag, *nameImage(slot), *slotImage(slot));
  nameTag_ = tag;
  labelledSlot_ = slot;
}

void ThumbStrip::hideNameLabel() {
  // Cleared even when no tag shows.
  hoveredSlot_ = 0;
  if (labelledSlot_ == 0) return;
  TImage* img = slotImage(labelledSlot_);
  restoreNameBand(*img, savedBand_);
  nameImage(labelledSlot_)->hide();
  img->repaint();
  labelledSlot_ = 0;
}

// --- Hover ----------------------------------------------------------------------------------

int ThumbStrip::slotOf(QObject* widget) const {
  // Only direct children of the two panels count as slots; everything else gives 0.
  if (!widget || !widget->isWidgetType()) return 0;
  QWidget* parent = static_cast<QWidget*>(widget)->parentWidget();
  if (parent == ui_.ThumbPnl) {
    for (int s = 1; s <= kMainSlotCount; ++s)
      if (slotImage(s) == widget) return s;
  } else if (parent == wide_->WideThumbPnl) {
    for (int s = kFirstWideSlot; s <= kLastSlot; ++s)
      if (slotImage(s) == widget) return s;
  }
  return 0;
}

void ThumbStrip::hoverOver(QWidget* widget) {
  // Moving onto a tag must not take it down.
  if (widget == ui_.NameImg || widget == wide_->NameImg) return;
  const int slot = slotOf(widget);
  if (slot == 0) {
    if (labelledSlot_ != 0) hideNameLabel();
    hoveredSlot_ = 0;
    return;
  }
  // Set by selectSlot: the first move over a slot after a selection is swallowed, so the tag does
  // not reappear at once.
  if (ignoreNextMove_) {
    ignoreNextMove_ = false;
    return;
  }
  hoveredSlot_ = slot;
  if (startupDone() && slot != labelledSlot_) showNameLabel(slot);
}

// Only widgets of the main or wide window drive the tag.
void ThumbStrip::hoverCheckAtCursor() {
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  if (!under) return;
  if (under->window() != &form_ && under->window() != wide_) return;
  hoverOver(under);
}

// --- Stepping -------------------------------------------------------------------------------

bool ThumbStrip::stepRightOnce(int n) {
  // After a step that moved, pending key input is flushed so a held key does not queue up steps.
  if (!session_.navigator.stepForward(n, wideVisible())) return false;
  flush_->flush(InputFlush::kKeys);
  return true;
}

bool ThumbStrip::stepLeftOnce(int n) {
  if (!session_.navigator.stepBack(n)) return false;
  flush_->flush(InputFlush::kKeys);
  return true;
}

// The command versions drop the result; only the repeat needs it.
void ThumbStrip::stepRight(int n) { stepRightOnce(n); }
void ThumbStrip::stepLeft(int n) { stepLeftOnce(n); }

void ThumbStrip::toFirst() {
  if (startupDone()) session_.navigator.toFirst();
}

void ThumbStrip::toLast() {
  if (startupDone()) session_.navigator.toLast();
}

void ThumbStrip::toLastWide() {
  if (startupDone()) session_.navigator.toLastWide();
}

// The first step runs immediately; if it cannot move, no repeat is scheduled.
void ThumbStrip::startRepeat(QPushButton* button, std::function<bool()> step) {
  stopRepeat();
  repeatButton_ = button;
  repeatStep_ = std::move(step);
  repeatHeld_ = true;
  if (!repeatStep_()) return stopRepeat();
  // The button may have been let go while the strip was painted.
  if (repeatHeld_) repeatTimer_->start(kFirstRepeatMs);
}

void ThumbStrip::stopRepeat() {
  repeatHeld_ = false;
  repeatTimer_->stop();
}

void ThumbStrip::bindButtons() {
  // A release only stops the repeat its own button started.
  auto repeating = [this](QPushButton* button, std::function<bool()> step) {
    connect(button, &QPushButton::pressed, this, [this, button, step] {
      if (!ready()) return;
      focusSink();
      startRepeat(button, step);
    });
    connect(button, &QPushButton::released, this, [this, button] {
      if (repeatButton_ == button) stopRepeat();
    });
  };
  auto once = [this](QPushButton* button, std::function<void()> command) {
    connect(button, &QPushButton::clicked, this, [this, command] {
      if (!ready()) return;
      focusSink();
      command();
    });
  };
  // Main buttons page by 8 entries, wide buttons by 39.
  repeating(ui_.ThumbRightBtn, [this] { return stepRightOnce(8); });
  repeating(ui_.ThumbLeftBtn, [this] { return stepLeftOnce(8); });
  once(ui_.ThumbTopBtn, [this] { toFirst(); });
  once(ui_.ThumbEndBtn, [this] { toLast(); });
  repeating(wide_->ThumbRightBtn, [this] { return stepRightOnce(39); });
  repeating(wide_->ThumbLeftBtn, [this] { return stepLeftOnce(39); });
  once(wide_->ThumbTopBtn, [this] { toFirst(); });
  once(wide_->ThumbEndBtn, [this] { toLastWide(); });
}

// --- Wide window ----------------------------------------------------------------------------

void ThumbStrip::showWideWindow() {
  // The wide window opens 20 px in from the strip's left edge, right below the strip.
  const QPoint origin = ui_.ThumbPnl->mapToGlobal(QPoint(0, 0));
  wide_->move(origin.x() + 20, origin.y() + ui_.ThumbPnl->height());
  wide_->show();
  wide_->activateWindow();
  // Keyboard focus moves into the wide window, so its keys reach wideEvent.
  wide_->DummyBtn->setFocus();
  redrawStrips(1, true);
}

void ThumbStrip::hideWideWindow() {
  form_.show();
  form_.activateWindow();
  wide_->NameImg->hide();
  if (labelledSlot_ >= kFirstWideSlot) labelledSlot_ = 0;
  wide_->hide();
  form_.repaint();
}

// --- Selecting ------------------------------------------------------------------------------

void ThumbStrip::selectSlot(int slot) {
  // Empty slots select nothing.
  const PhotoList& list = session_.list;
  if (!slotHasPhoto(list, slot, direction())) return;
  session_.navigator.select(slotEntry(list.position, slot, direction()));
  ignoreNextMove_ = true;
}

// --- Next and previous photo ----------------------------------------------------------------

void ThumbStrip::StepNextPhoto(int shift, bool quiet) {
  focusSink();
  session_.navigator.nextPhoto(shift, quiet);
}

void ThumbStrip::StepPreviousPhoto(int shift, bool quiet) {
  focusSink();
  session_.navigator.previousPhoto(shift, quiet);
}

// While a stepped-to photo is shown, unless quiet the pointer visits the selection frame, so
// that hover feedback stays right, and comes back afterwards.
void ThumbStrip::beforeStepShow(bool quiet) {
  // The pointer position and hovered slot are saved before the pointer moves and the tag is taken
  // down, so afterStepShow can restore both.
  stepPointer_ = QCursor::pos();
  stepHovered_ = hoveredSlot_;
  if (!quiet) QCursor::setPos(selectionFrameCentre());
  hideNameLabel();
}

void ThumbStrip::afterStepShow(bool quiet) {
  if (quiet) return;
  hoveredSlot_ = stepHovered_;
  QCursor::setPos(stepPointer_);
}

// --- Wide window keys -----------------------------------------------------------------------

void ThumbStrip::wideKeyDown(const KeyPress& press) {
  if (!startupDone()) return;
  // Same bit layout as shiftState, without Alt.
  const int shift = (press.shift ? 1 : 0) | (press.ctrl ? 4 : 0);
  const CommandId command = wideKeyCommand(press, direction());
  // The third argument hides the wide window for every command wideCommandHides names.
  form_.commands().run(command, {CommandSource::kWideKey, shift}, [this, command] {
    if (wideCommandHides(command)) hideWideWindow();
  });
}

// The strip's commands. The wheel over the strip takes the name tag down first and the wheel
// over the view steps without moving the pointer; the wide window's "last" is its last page.
void ThumbStrip::bindCommands() {
  CommandRegistry& c = form_.commands();
  // Wheel-sourced calls count as quiet: the pointer is not moved to the selection frame.
  const auto wheel = [](const CommandCall& call) { return call.source == CommandSource::kWheel; };
  c.add(CommandId::kNextPhoto, CommandRegistry::Handler([this, wheel](const CommandCall& call) {
          StepNextPhoto(call.shift, wheel(call));
        }));
  c.add(CommandId::kPreviousPhoto,
        CommandRegistry::Handler([this, wheel](const CommandCall& call) {
          StepPreviousPhoto(call.shift, wheel(call));
        }));
  c.add(CommandId::kPageBack, [this] { stepLeft(8); });
  c.add(CommandId::kPageForward, [this] { stepRight(8); });
  c.add(CommandId::kStepBack, CommandRegistry::Handler([this, wheel](const CommandCall& call) {
          if (wheel(call)) hideNameLabel();
          stepLeft(1);
        }));
  c.add(CommandId::kStepForward, CommandRegistry::Handler([this, wheel](const CommandCall& call) {
          if (wheel(call)) hideNameLabel();
          stepRight(1);
        }));
  c.add(CommandId::kToFirst, [this] { toFirst(); });
  // From a wide-window key, "last" means the last page of the wide window.
  c.add(CommandId::kToLast, CommandRegistry::Handler([this](const CommandCall& call) {
          if (call.source == CommandSource::kWideKey)
            toLastWide();
          else
            toLast();
        }));
  c.add(CommandId::kShowWideWindow, [this] { showWideWindow(); });
  // The window is hidden before the command runs (wideCommandHides).
  c.add(CommandId::kHideWideWindow, [] {});
}

// --- Events ---------------------------------------------------------------------------------

bool ThumbStrip::slotMouseEvent(int slot, QEvent* event) {
  // Every mouse event type of a slot is consumed; other types return false.
  auto* me = static_cast<QMouseEvent*>(event);
  const bool wide = slot >= kFirstWideSlot;
  switch (event->type()) {
    case QEvent::MouseMove:
      // Moving with no button hovers; moving with the left button held may start a drag, but only
      // in the main strip.
      if (me->buttons() == Qt::NoButton)
        hoverOver(slotImage(slot));
      else if (!wide && (me->buttons() & Qt::LeftButton))
        maybeStartDrag(me);
      return true;
    case QEvent::MouseButtonPress:
      if (!form_.commandAllowed()) return true;
      if (wide) {
        if (me->button() == Qt::RightButton) {
          hideWideWindow();
        } else if (me->button() == Qt::LeftButton) {
          hideWideWindow();
          selectSlot(slot);
        }
        return true;
      }
      if (me->button() == Qt::RightButton) {
        showWideWindow();
      } else if (me->button() == Qt::LeftButton) {
        // A left press during a running show only stops the show; clearing pressedSlot_ makes its
        // release select nothing.
        if (form_.commands().slideFlags().running) {
          form_.commands().stopSlideshow();
          pressedSlot_ = 0;
        } else {
          pressedSlot_ = slot;
          pressPoint_ = me->globalPosition().toPoint();
        }
      }
      return true;
    case QEvent::MouseButtonRelease: {
      // pressedSlot_ is cleared before anything else, so a release is only handled once.
      if (me->button() != Qt::LeftButton || wide) return true;
      const int pressed = pressedSlot_;
      pressedSlot_ = 0;
      if (pressed == 0) return true;
      // Dropped on the same slot, or on the name tag that stands for a slot.
      const QPoint at = ui_.ThumbPnl->mapFromGlobal(me->globalPosition().toPoint());
      // Both geometries are in panel coordinates. A press on slot 3 released over slot 4 selects
      // nothing; released over slot 3 or the tag, it selects slot 3.
      const bool onTag = ui_.NameImg->isVisible() && ui_.NameImg->geometry().contains(at);
      const bool onSlot = slotImage(pressed)->geometry().contains(at);
      if ((onTag || onSlot) && form_.commandAllowed()) selectSlot(pressed);
      return true;
    }
    // Double-clicks are swallowed so they do nothing.
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

bool ThumbStrip::wideEvent(QWidget* widget, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      // Keys in the wide window go to wideKeyDown; releases and shortcut overrides pass on to Qt.
      wideKeyDown(keyPressOf(ke));
      return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      return false;
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(event);
      // Before startup a wheel turn flushes all pending input and is consumed.
      if (!startupDone()) {
        flush_->flush(InputFlush::kAll);
        return true;
      }
      // The callback takes the tag down when the command runs.
      form_.commands().run(wideWheelCommand(true, we->angleDelta().y()),
                           {CommandSource::kWheel, shiftState(we->modifiers())},
                           [this] { hideNameLabel(); });
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A release on the wide panel's empty background closes the window.
      if (widget == wide_->WideThumbPnl) {
        hideWideWindow();
        return true;
      }
      return false;
    case QEvent::MouseMove:
      if (widget == wide_->WideThumbPnl) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A move over empty panel space or a non-slot child takes the tag down through hoverOver.
        QWidget* child = wide_->WideThumbPnl->childAt(me->position().toPoint());
        if (child == nullptr || (slotOf(child) == 0 && child != wide_->NameImg)) hoverOver(widget);
      }
      return false;
    default:
      return false;
  }
}

bool ThumbStrip::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only widgets are handled; other objects pass untouched.
  if (!watched->isWidgetType()) return false;
  switch (type) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      // Drag events go straight to stripDragEvent, which claims only slots and the main tag.
      return stripDragEvent(static_cast<QWidget*>(watched), event);
    default:
      return false;
  }
  // Input events the flush reports as dropped are consumed; Enter is excluded because it is not an
  // input event.
  if (type != QEvent::Enter && flush_->dropped(static_cast<QInputEvent*>(event))) return true;
  auto* widget = static_cast<QWidget*>(watched);
  if (const int slot = slotOf(widget)) {
    // Enter on a slot passes; tracked moves drive the slot's hover.
    if (type == QEvent::Enter) return false;
    // Keys and wheel over a slot fall through to the window handling below.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel)
      return slotMouseEvent(slot, event);
  }
  // The name tag stands for its slot.
  if ((widget == ui_.NameImg || widget == wide_->NameImg) && labelledSlot_ != 0 &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
       type == QEvent::MouseButtonDblClick)) {
    // A press on the tag acts on the labelled slot, and the release on the slot that press
    // recorded. A release with no recorded press is consumed.
    if (type == QEvent::MouseButtonRelease && pressedSlot_ == 0) return true;
    return slotMouseEvent(type == QEvent::MouseButtonRelease ? pressedSlot_ : labelledSlot_, event);
  }
  // With no label showing, moves on a tag are consumed; on the main tag they may still start a
  // drag.
  if (widget == ui_.NameImg || widget == wide_->NameImg) {
    if (type == QEvent::MouseMove && widget == ui_.NameImg)
      maybeStartDrag(static_cast<QMouseEvent*>(event));
    return type == QEvent::MouseMove;
  }

  QWidget* window = widget->window();
  if (window == wide_) {
    // Entering any wide-window widget except its tag updates the hover.
    if (type == QEvent::Enter && widget != wide_->NameImg) {
      hoverOver(widget);
      return false;
    }
    return wideEvent(widget, event);
  }
  // Windows other than the two strips are left alone.
  if (window != &form_) return false;

  if (type == QEvent::Enter) {
    hoverOver(widget);
  } else if (type == QEvent::MouseMove && widget == ui_.ThumbPnl) {
    const auto* me = static_cast<QMouseEvent*>(event);
    QWidget* child = ui_.ThumbPnl->childAt(me->position().toPoint());
    if (child == nullptr || (slotOf(child) == 0 && child != ui_.NameImg)) hoverOver(widget);
  } else if (type == QEvent::MouseButtonPress && widget == ui_.ThumbPnl) {
    // The empty strip: the focus leaves the controls; a right press opens the wide window.
    if (!form_.commandAllowed()) return true;
    focusSink();
    if (form_.commands().slideFlags().running) {
      form_.commands().stopSlideshow();
      return true;
    }
    // A right press on the empty strip opens the wide window; every press there is consumed.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) showWideWindow();
    return true;
  }
  return false;
}

}  // namespace lumika
