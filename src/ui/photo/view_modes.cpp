/*
 * Keeps the panorama mode and the magnified or whole view in step, and turns mouse input on the
 * photo into panning and double-click actions. Every mode change goes through setMode, which
 * updates the session's mode, the menu check and the view together, after which the current list
 * position is shown again if a photo is displayed. An event filter on the image widget handles
 * presses, drags, releases and double-clicks. lastDragPoint_ is set on a left press and advanced
 * on each move, so each pan step covers only the distance since the previous event.
 */
#include "ui/photo/view_modes.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/library/photo_list.h"
#include "core/session/main_session.h"
#include "core/viewing/panorama_layout.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/edit_bar.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

ViewModes::ViewModes(MainFrame& form, MainSession& session, PhotoView& view)
    : QObject(), form_(form), session_(session), view_(view) {
  CommandRegistry& c = form_.commands();
  // Mode numbers: 0 one photo, 1 two, 2 two reversed, 3 four.
  const std::pair<CommandId, int> modes[] = {{CommandId::kPanoramaOff, 0},
                                             {CommandId::kPanorama2, 1},
                                             {CommandId::kPanorama2Reversed, 2},
                                             {CommandId::kPanorama4, 3}};
  // The init-capture copies the structured binding into the lambda, one mode per command.
  for (auto [id, mode] : modes) c.add(id, [this, mode = mode] { ChoosePanorama(mode); });
  c.add(CommandId::kLeaveZoom, [this] { ReleaseView(); });
  // A press on the state caption only stops a running slideshow; otherwise it toggles, and only
  // when the form allows commands.
  connect(&form_.editBar(), &EditBar::statePressed, this, [this] {
    if (form_.commands().slideFlags().running) {
      form_.commands().stopSlideshow();
    } else if (form_.commandAllowed()) {
      TogglePanorama();
    }
  });
  // Without mouse tracking, move events reach the filter only while a button is held.
  form_.viewImage().installEventFilter(this);
  form_.viewImage().setMouseTracking(false);
}

// Session state is set first so that the menu and the view read the new mode.
void ViewModes::setMode(int mode) {
  session_.panoramaMode = mode;
  form_.checkPanoramaMenu(mode);
  view_.panoramaModeChanged();
}

// The view is busy only for the duration of ShowPhoto.
void ViewModes::showCurrentGroup() {
  view_.setBusy(true);
  view_.ShowPhoto(session_.list.position);
  view_.setBusy(false);
}

void ViewModes::ReleaseView() {
  const bool panorama = isPanorama(session_.panoramaMode);
  // With neither a panorama nor a zoom there is nothing to release.
  if (!panorama && !session_.displayed.zoomed) return;
  view_.setBusy(true);
  // appReady stays false while the view is changed.
  session_.appReady = false;
  if (panorama) {
    setMode(0);
    form_.editBar().setState(QStringLiteral("【パノラマ解除】"));
    // The caption is painted before ShowPhoto runs, so it shows while the photo loads.
    form_.repaint();
    view_.ShowPhoto(session_.list.position);
  } else {
    view_.showWhole();
  }
  session_.appReady = true;
  view_.setBusy(false);
}

void ViewModes::ChoosePanorama(int mode) {
  setMode(mode);
  // The mode is stored even when no photo is shown; the redraw happens only when one is.
  if (session_.displayed.shown()) showCurrentGroup();
}

void ViewModes::TogglePanorama() {
  // From any panorama mode back to 0; from one photo always to mode 1, two photos.
  if (isPanorama(session_.panoramaMode)) {
    setMode(0);
    if (!session_.displayed.shown()) {
      form_.editBar().setState(QStringLiteral("【写真未表示】"));
      return;
    }
    form_.editBar().setState(QStringLiteral("【パノラマ解除】"));
  } else {
    setMode(1);
    form_.editBar().setState(QStringLiteral("【パノラマ】"));
    if (!session_.displayed.shown()) return;
  }
  showCurrentGroup();
}

bool ViewModes::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only the image widget is handled, and only the four mouse event types, checked before the
  // cast.
  if (watched != &form_.viewImage()) return false;
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  // Only a mouse event may be taken as one.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      viewPressed(mouse);
      return false;  // the pop-up menu follows a right press
    case QEvent::MouseMove:
      // Panning needs the left button held and the view to have started a pan on the press.
      if ((mouse->buttons() & Qt::LeftButton) && view_.dragging()) {
        const QPoint p = mouse->position().toPoint();
        view_.panTo(lastDragPoint_, p);
        lastDragPoint_ = p;
      }
      return false;
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton && view_.dragging()) view_.endPan();
      return false;
    case QEvent::MouseButtonDblClick:
      // The second press of a double-click comes as the double-click itself.
      if (mouse->button() == Qt::LeftButton) viewDoubleClicked(mouse->position().toPoint());
      // The double-click is consumed; every other case lets the widget see the event.
      return true;
    default:
      return false;
  }
}

void ViewModes::viewPressed(QMouseEvent* event) {
  form_.focusSink();
  const QPoint p = event->position().toPoint();
  const SlideFlags slide = form_.commands().slideFlags();
  // During a slideshow's wait or transition a press only stops the slideshow.
  if (slide.inTransition || slide.waiting) {
    form_.commands().stopSlideshow();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    lastDragPoint_ = p;
    view_.beginPan();
  } else if (event->button() == Qt::MiddleButton && !session_.displayed.shown()) {
    session_.prompter.ShowMessageLines({"このボタンは、現在表示されている写真を",
                                        "画面いっぱいに表示するときに使います。",
                                        "（画面いっぱい表示のまま、『Z』『X』などの",
                                        "　キーも使えます。『ESC』キーで戻ります）"});
  }
}

void ViewModes::viewDoubleClicked(QPoint at) {
  if (!form_.commandAllowed()) return;
  if (isPanorama(session_.panoramaMode)) {
    const int chosen = panelAt(session_.panoramaMode, at.x(), at.y(), view_.viewSize());
    // panelAt results below 1 are ignored; the result is used directly as the index into
    // panelStore.
    if (chosen < 1) return;
    const DisplayedPhoto panel = view_.loader().panelStore()[static_cast<size_t>(chosen)];
    // A panel left black has no photo to open.
    if (!panel.shown()) return;
    setMode(0);
    form_.editBar().setState(QStringLiteral("【パノラマ解除】"));
    view_.setBusy(true);
    // The mode is reset before the panel's photo is opened through the folder tree, so it opens as
    // one photo.
    session_.tree.openPhotoPath(joinPath(panel.folder, panel.fileName));
    view_.setBusy(false);
    return;
  }
  // In one-photo mode the only action here is the hint shown while no photo is displayed.
  if (!session_.displayed.shown())
    session_.prompter.ShowMessageLines({"写真を表示後に、写真の上でダブルクリックすると",
                                        "画面いっぱいに写真を表示して鑑賞できます。"});
}

}  // namespace lumika
