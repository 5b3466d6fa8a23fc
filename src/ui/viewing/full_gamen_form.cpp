/*
 * Runs the full-screen dialog: one TImage covers the main window's screen and draws from the
 * window's own black-filled Bitmap, and the window is the view's full-screen target while it is
 * open. Opening takes two stages: showEvent registers the window and parks the pointer, then the
 * first paint schedules FormPaint, which carries the zoom over to the screen width and re-renders
 * or starts the slideshow. Keys pass keyDisposition first and then run as commands wrapped in
 * unpark and park. An application-wide filter turns any wheel turn into a step. Closing goes
 * through FormCloseQuery once, which hands the zoom back, releases the view and returns the
 * pointer to the main window.
 */
#include "ui/viewing/full_gamen_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include "core/session/key_map.h"
#include "core/session/main_session.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/key_press.h"
#include "ui/frame/main_frame.h"
#include "ui/slideshow/slideshow_runner.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {

namespace {

// The photos a step moves on by without Shift: a whole panorama group.
int groupExtra(int panoramaMode) {
  // Mode 3 adds 3, modes 1 and 2 add 1, and any other mode adds 0. For example, in mode 3 a step
  // from position 5 aims at 5+1+3 = 9, clamped to the list's count.
  return panoramaMode == 3 ? 3 : (panoramaMode == 1 || panoramaMode == 2) ? 1 : 0;
}

}  // namespace

TFullGamenForm::TFullGamenForm(MainFrame& mainForm, MainSession& session, PhotoView& view,
                               ThumbStrip& strip, SlideshowRunner& slideshow, bool forSlideshow)
    : QDialog(&mainForm),
      SlideshowInFullScreen(forSlideshow),
      main_(mainForm),
      session_(session),
      view_(view),
      strip_(strip),
      slideshow_(slideshow) {
  setObjectName(QStringLiteral("FullGamenForm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setStyleSheet(QStringLiteral("QDialog#FullGamenForm { background: black; }"));
  // The whole screen of the main window.
  QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
  // Kept in global coordinates; the window and the bitmap both take its size.
  screen_ = screen->geometry();
  setGeometry(screen_);
  picture_.resize(screen_.width(), screen_.height());
  picture_.fill({0, 0, 0});
  FullImg = new TImage(this);
  FullImg->setObjectName(QStringLiteral("FullImg"));
  FullImg->setGeometry(0, 0, screen_.width(), screen_.height());
  // FullImg draws straight from picture_, so the view's renders into picture() appear here.
  FullImg->setBitmapSource(&picture_);
  // Tracking lets moves with no button held reach the filter, which switches the cursor there.
  FullImg->setMouseTracking(true);
  FullImg->installEventFilter(this);
  // Comments are laid out over the whole screen, and the panorama mode is read live through the
  // lambda on each use.
  comments_ = std::make_unique<CommentImages>(
      this, [this] { return QRect(0, 0, screen_.width(), screen_.height()); },
      CommentSource{&session_.settings, &session_.displayed, &view_.loader().panelStore(),
                    [this] { return session_.panoramaMode; }});
  // A press on a comment stops a running slideshow rather than passing through.
  connect(comments_.get(), &CommentImages::pressed, this, [this] {
    if (slideshow_.engine().SlideRunning) slideshow_.stopSlideshow();
  });
  // The wheel anywhere reaches the window while it is open.
  qApp->installEventFilter(this);
  // Set last, after the filter is in place and the geometry already covers the screen.
  setWindowState(Qt::WindowFullScreen);
}

TFullGamenForm::~TFullGamenForm() {
  // Removing a filter that FormCloseQuery already removed is ignored by Qt. The view's target is
  // cleared only if it still points here.
  qApp->removeEventFilter(this);
  if (view_.fullScreenView() == this) view_.setFullScreenView(nullptr);
}

bool TFullGamenForm::ready() const { return session_.appReady; }

void TFullGamenForm::pictureChanged() { FullImg->pictureChanged(); }

void TFullGamenForm::repaintView() {
  FullImg->pictureChanged();
  // Unlike pictureChanged alone, this paints at once instead of waiting for the event loop.
  FullImg->repaint();
}

void TFullGamenForm::setViewCursor() {
  // The SizeAll shape shows that a left drag will pan the zoomed photo.
  const Qt::CursorShape shape = session_.displayed.zoomed ? Qt::SizeAllCursor : Qt::ArrowCursor;
  FullImg->setCursor(shape);
  FullImg->setDragCursor(shape);
}

// --- Parking the pointer --------------------------------------------------------------------

void TFullGamenForm::park() {
  // unpark pushes at most one override cursor (it checks unparked_), and this pops exactly that
  // one.
  if (unparked_) {
    QApplication::restoreOverrideCursor();
    unparked_ = false;
  }
  // This is the bottom-right pixel of the screen; FullImgMouseMove recognises that exact point and
  // keeps the cursor blank there.
  QCursor::setPos(screen_.x() + screen_.width() - 1, screen_.y() + screen_.height() - 1);
  FullImg->setCursor(Qt::BlankCursor);
}

void TFullGamenForm::unpark() {
  // The pointer is centred and shows the wait cursor while a command runs.
  QCursor::setPos(screen_.center());
  if (!unparked_) QApplication::setOverrideCursor(Qt::WaitCursor);
  unparked_ = true;
}

void TFullGamenForm::command(const std::function<void()>& fn) {
  unpark();
  fn();
  park();
}

// --- Opening and closing --------------------------------------------------------------------

void TFullGamenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // paintState_ is still 0 only before the first paint, so a later show does not register the
  // window again.
  if (paintState_ == 0) FormShow();
}

void TFullGamenForm::FormShow() {
  view_.setFullScreenView(this);
  if (setWatcherReactions) setWatcherReactions(false);
  FullImg->setCursor(Qt::ArrowCursor);
  park();
  // The main view's size before full screen; FormPaint and FormCloseQuery use its width to carry
  // the zoom across.
  savedViewWidth_ = main_.DisplayWidth();
  savedViewHeight_ = main_.DisplayHeight();
}

void TFullGamenForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (paintState_ != 0) return;
  // Setting the state at once means later paints schedule nothing, so FormPaint runs only once.
  paintState_ = 2;
  // The work of the first paint runs once the paint is over (it may run a whole slideshow).
  QTimer::singleShot(0, this, [this] { FormPaint(); });
}

void TFullGamenForm::FormPaint() {
  // The screen is cleared to black before anything is drawn, so nothing stale from an earlier
  // picture shows.
  picture_.fill({0, 0, 0});
  repaintView();
  if (!SlideshowInFullScreen && session_.displayed.shown()) {
    // Called with the main view's width and then the screen's; FormCloseQuery makes the same call
    // with the two swapped.
    view_.keepZoomShare(savedViewWidth_, screen_.width());
    view_.rerender();
    comments_->RedrawComments();
  }
  if (SlideshowInFullScreen) slideshow_.RunSlideshow();
}

void TFullGamenForm::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

bool TFullGamenForm::FormCloseQuery() {
  Slideshow& show = slideshow_.engine();
  // A running slideshow is stopped and the window stays open; a second close is needed to leave.
  if (show.SlideRunning) {
    slideshow_.stopSlideshow();
    return false;
  }
  // closing_ makes the restore below run only once, even if reject is called again.
  if (closing_) return true;
  closing_ = true;
  // Removed first, so no wheel step can arrive while the view is handed back.
  qApp->removeEventFilter(this);
  park();
  view_.keepZoomShare(screen_.width(), savedViewWidth_);
  view_.setFullScreenView(nullptr);
  if (setWatcherReactions) setWatcherReactions(true);
  if (session_.displayed.shown()) {
    view_.rerender();
    view_.comments().RedrawComments();
  }
  main_.repaint();
  // The pointer returns to the centre of the main window.
  QCursor::setPos(main_.mapToGlobal(QPoint(main_.width() / 2, main_.height() / 2)));
  FullImg->setCursor(Qt::ArrowCursor);
  return true;
}

// --- Keys, wheel and mouse ------------------------------------------------------------------

void TFullGamenForm::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TFullGamenForm::FormKeyDown(QKeyEvent* event) {
  const KeyPress press = keyPressOf(event);
  const SlideFlags slide = slideshow_.slideFlags();
  InputFlush& flush = main_.commands().inputFlush();
  // Every disposition except kCommand ends after flushing the queued keys.
  const KeyState state{slide.inTransition, slide.running && slide.waiting, ready(),
                       session_.settings.stripDirection};
  switch (keyDisposition(press, state)) {
    case KeyDisposition::kStopSlideshow:
      slideshow_.stopSlideshow();
      flush.flush(InputFlush::kKeys);
      return;
    case KeyDisposition::kSkipWait:
      slideshow_.skipSlideWait();
      flush.flush(InputFlush::kKeys);
      return;
    case KeyDisposition::kIgnore:
    case KeyDisposition::kDrop:
      flush.flush(InputFlush::kKeys);
      return;
    case KeyDisposition::kCommand:
      break;
  }
  const bool shift = press.shift;
  switch (press.key) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      close();
      return;
    case Qt::Key_X:
      FullScreenNext(shift);
      break;
    case Qt::Key_Z:
      FullScreenPrevious(shift);
      break;
    case Qt::Key_M:
      command([this] { view_.ToggleWideMode(); });
      break;
    case Qt::Key_1:
    case Qt::Key_2:
      // Only the main-row digits rotate; keypad 1 and 2 do nothing.
      if (press.keypad) break;
      command([this, left = press.key == Qt::Key_1] {
        main_.commands().run(left ? CommandId::kRotateLeft : CommandId::kRotateRight,
                             {CommandSource::kMenu, 0});
      });
      break;
    case Qt::Key_N:
      if (session_.displayed.zoomed) command([this] { view_.showWhole(); });
      break;
    case Qt::Key_F9:
      slideshow_.OpenSlideshowDialog();
      break;
    case Qt::Key_F12:
      // Quality 0 becomes 1, and any other value becomes 0.
      command([this] { view_.QualityModeCommand(session_.settings.qualityMode == 0 ? 1 : 0); });
      break;
    default:
      break;
  }
  // Flushing after each key keeps held keys from piling up behind a slow render.
  flush.flush(InputFlush::kKeys);
}

void TFullGamenForm::FullScreenNext(bool shift) {
  PhotoList& list = session_.list;
  const int p = list.position;
  // True when the position names an entry other than the one on screen, meaning the list has moved
  // without showing it. That entry is then shown with no step.
  const bool listChanged = p >= 1 && p <= list.count() && !list.entry(p).name.empty() &&
                           list.entry(p).name != session_.displayed.fileName;
  if (!listChanged) {
    // At the last entry a step does nothing.
    if (p >= list.count()) return;
    unpark();
    int next = p + 1;
    if (!shift)
      for (int k = 0; k < groupExtra(session_.panoramaMode) && next < list.count(); ++k) ++next;
    list.setPosition(next);
    strip_.redrawStrips(1, false);
    // An entry with an empty name is skipped over: the strip moves to it but nothing is shown.
    if (list.entry(next).name.empty()) {
      park();
      return;
    }
    strip_.hideNameLabel();
  } else {
    unpark();
  }
  // The direction 1 (and -1 in the previous step) tells the loader which way the list was walked.
  view_.loader().ShowPhoto(list.position, 1);
  park();
}

void TFullGamenForm::FullScreenPrevious(bool shift) {
  PhotoList& list = session_.list;
  const int p = list.position;
  const bool listChanged = p >= 1 && p <= list.count() && !list.entry(p).name.empty() &&
                           list.entry(p).name != session_.displayed.fileName;
  if (!listChanged) {
    if (p <= 1) return;
    unpark();
    int previous = p - 1;
    if (!shift)
      for (int k = 0; k < groupExtra(session_.panoramaMode) && previous > 1; ++k) --previous;
    list.setPosition(previous);
    strip_.redrawStrips(-1, false);
    if (list.entry(previous).name.empty()) {
      park();
      return;
    }
    strip_.hideNameLabel();
  } else {
    unpark();
  }
  view_.loader().ShowPhoto(list.position, -1);
  park();
}

bool TFullGamenForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The wheel, wherever it turns while the window is open.
  if (type == QEvent::Wheel) {
    if (ready()) {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (delta <= 0)
        FullScreenNext(false);
      else
        FullScreenPrevious(false);
    }
    // The wheel is consumed and all queued input flushed, even when the session is not ready.
    main_.commands().inputFlush().flush(InputFlush::kAll);
    return true;
  }
  // Mouse events are taken only from FullImg; everything else goes through unchanged.
  if (watched != FullImg) return false;
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  // Only a mouse event may be taken as one.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      FullImgMouseDown(mouse);
      return true;
    case QEvent::MouseMove:
      FullImgMouseMove(mouse);
      return true;
    case QEvent::MouseButtonRelease:
      // Releasing the left button ends a pan that is under way.
      if (mouse->button() == Qt::LeftButton && view_.dragging()) view_.endPan();
      return true;
    case QEvent::MouseButtonDblClick:
      // A double-click closes the window only when no slideshow is running.
      if (mouse->button() == Qt::LeftButton && ready() && !slideshow_.engine().SlideRunning)
        close();
      return true;
    default:
      return false;
  }
}

void TFullGamenForm::mousePressEvent(QMouseEvent* event) { FullImgMouseDown(event); }

void TFullGamenForm::FullImgMouseDown(QMouseEvent* event) {
  const SlideFlags slide = slideshow_.slideFlags();
  // A click during a transition or a wait stops the slideshow and does nothing else.
  if (slide.inTransition || slide.waiting) {
    slideshow_.stopSlideshow();
    return;
  }
  if (!ready()) return;
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    close();
  } else if (event->button() == Qt::LeftButton && session_.panoramaMode == 0) {
    lastDragPoint_ = event->position().toPoint();
    view_.beginPan();
  }
}

void TFullGamenForm::FullImgMouseMove(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if ((event->buttons() & Qt::LeftButton) && view_.dragging()) {
    // Each move pans from the previous point, so the photo follows the pointer step by step.
    view_.panTo(lastDragPoint_, p);
    lastDragPoint_ = p;
  }
  if (slideshow_.engine().SlideRunning) return;  // the run keeps its own cursor
  // This is the parked position: FullImg sits at the window's origin, so park's global corner
  // becomes this local point.
  if (p == QPoint(screen_.width() - 1, screen_.height() - 1)) {
    FullImg->setCursor(Qt::BlankCursor);
    FullImg->setDragCursor(Qt::BlankCursor);
  } else {
    setViewCursor();
  }
}

}  // namespace lumika
