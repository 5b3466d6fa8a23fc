#pragma once
// The thumbnail strip of the main window and the wide thumbnail window: painting the slots in
// the order of the scroll, the selection frame, the strip buttons with their auto-repeat,
// choosing a photo by clicking its thumbnail, and the name tag of the thumbnail under the
// pointer. The list's position is the only state it moves; it keeps just the hover state.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

#include "core/base/hook.h"
#include "core/session/key_map.h"
#include "core/thumbs/name_tag.h"
#include "core/thumbs/strip_model.h"
#include "core/thumbs/thumbnail_source.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"

class QDrag;
class QMouseEvent;
class QPushButton;
class QTimer;
class QWidget;

namespace lumika {

class InputFlush;
class MainSession;
class PhotoView;
class TImage;
class TWideThumbForm;

class ThumbStrip : public QObject {
 public:
  ThumbStrip(MainFrame& form, MainSession& session, ThumbnailSource& thumbnails, PhotoView& view);
  ~ThumbStrip() override;

  // Runs a thumbnail drag to its end and returns its action; QDrag::exec unless replaced (a
  // test replaces it to drop the drag where it wants).
  std::function<Qt::DropAction(QDrag&)> execDrag;

  // Repaints both strips for the list's position. dir is the order of painting (1 from the
  // left, -1 from the right); moveMouse re-runs the hover check afterwards so that the name
  // tag follows the pointer.
  void redrawStrips(int dir, bool moveMouse);
  // Paints the slots that show entry index, whose thumbnail has just been made.
  void paintEntry(int index);
  // The eight images grey, as before the strip draws its thumbnails.
  void paintSlotsGrey();

  // One step of the scroll (keys, wheel; the buttons repeat it while held).
  void stepRight(int n);
  void stepLeft(int n);
  void toFirst();
  void toLast();
  void toLastWide();

  void showWideWindow();
  void hideWideWindow();
  bool wideVisible() const;

  void showNameLabel(int slot);
  void hideNameLabel();

  // The next or previous photo (keys, wheel): moves the selection when the view shows it and
  // shows the photo at the selection. Unless quiet, the pointer visits the selection frame
  // meanwhile. shift: bit 0 Shift, bit 2 Ctrl.
  void StepNextPhoto(int shift, bool quiet);
  void StepPreviousPhoto(int shift, bool quiet);

  // Drop on a slot: selects and shows its entry.
  void selectSlot(int slot);

  // The thumbnail of a slot as it is dragged: its picture without the name tag's box.
  QImage dragPicture(int slot) const;
  // True while a thumbnail of the main strip is being dragged.
  bool draggingThumbnail() const { return dragging_; }

  // The keys of the wide window.
  void wideKeyDown(const KeyPress& press);

  // While a strip button is held and repeating, keys are thrown away.
  bool repeating() const { return repeatHeld_; }

  InputFlush& inputFlush() { return *flush_; }
  TWideThumbForm& wideForm() { return *wide_; }
  TImage* slotImage(int slot) const;
  TImage* nameImage(int slot) const;
  int labelledSlot() const { return labelledSlot_; }
  // The texts and places of the name tag last shown.
  const NameTag& nameTag() const { return nameTag_; }
  // The slot under the pointer that was last recorded, 0 for none.
  int hoveredSlot() const { return hoveredSlot_; }
  // Where the pointer goes for key commands: the centre of the selection frame, on screen.
  QPoint selectionFrameCentre() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int slotOf(QObject* widget) const;
  bool ready();
  bool startupDone() const;
  int direction() const;
  void paintSlot(int slot);
  void beforeStepShow(bool quiet);
  void afterStepShow(bool quiet);
  void hoverOver(QWidget* widget);
  void hoverCheckAtCursor();
  bool slotMouseEvent(int slot, QEvent* event);
  // A move with the left button held after a press on a slot: past the drag distance the
  // slot's thumbnail is dragged.
  void maybeStartDrag(const QMouseEvent* event);
  void dragThumbnail(int slot, QPoint hotSpot);
  // Drag events over the strip: only the pressed slot and the name tag take the drop.
  bool stripDragEvent(QWidget* widget, QEvent* event);
  bool wideEvent(QWidget* widget, QEvent* event);
  void bindButtons();
  void bindCommands();
  // Auto-repeat of a strip button: one step now, then after 400 ms and every 100 ms while the
  // button is held, until the step no longer moves.
  void startRepeat(QPushButton* button, std::function<bool()> step);
  void stopRepeat();
  bool stepRightOnce(int n);
  bool stepLeftOnce(int n);
  void focusSink();

  MainFrame& form_;
  const MainFrame::StripControls ui_;  // the strip's controls
  MainSession& session_;
  HookSubscription listChanged_, moved_, showing_, shown_;
  QPoint stepPointer_;  // where the pointer was before a stepped-to photo was shown
  int stepHovered_ = 0;
  ThumbnailSource& thumbnails_;
  PhotoView& view_;
  TWideThumbForm* wide_ = nullptr;  // owned by the main window
  InputFlush* flush_ = nullptr;

  int labelledSlot_ = 0;
  int hoveredSlot_ = 0;
  bool ignoreNextMove_ = false;
  QImage savedBand_;
  NameTag nameTag_;
  int pressedSlot_ = 0;
  QPoint pressPoint_;  // on screen
  bool dragging_ = false;
  bool droppedOnSource_ = false;

  QTimer* repeatTimer_ = nullptr;
  bool repeatHeld_ = false;
  QPointer<QPushButton> repeatButton_;
  std::function<bool()> repeatStep_;
};

}  // namespace lumika
