/*
 * Connects the slideshow engine to the Qt window: it answers the engine's host calls for view
 * size, cursor, captions, painting and navigation, and hands the engine clock_ to wait with. A
 * show starts from the slideshow command or menu through OpenSlideshowDialog, which runs
 * TSlideForm, may move the list to its first or last photo, then either asks openFullScreen for a
 * full-screen start or calls RunSlideshow and afterwards restoreMainWindow. While a show runs, the
 * menu items, the program losing the active state, a screen change and a close attempt all stop
 * it. The engine's SlideRunning, SlideWaiting and SlideInTransition flags are the shared state
 * every path reads.
 */
#include "ui/slideshow/slideshow_runner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include "core/session/main_session.h"
#include "core/slideshow/slide_texts.h"
#include "ui/library/folder_panel.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/edit_bar.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"
#include "ui/slideshow/slide_form.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SlideshowRunner::SlideshowRunner(MainFrame& form, MainSession& session, PhotoView& view,
                                 ThumbStrip& strip, FolderPanel& folders)
    : QObject(),
      form_(form),
      session_(session),
      view_(view),
      strip_(strip),
      folders_(folders),
      engine_(session.list, session.displayed, session.settings, *this, clock_) {
  // The default simply runs the dialog modally; the member can be replaced to run it another way.
  execDialog = [](TSlideForm& dialog) { return dialog.exec(); };
  // The view paints the engine's SlideFrame only while a show runs; null makes it paint its usual
  // picture.
  view_.setSlideFrameSource([this]() -> Bitmap* {
    return engine_.SlideRunning ? &engine_.SlideFrame : nullptr;
  });
  form_.commands().setSlideshow(this);
  form_.commands().add(CommandId::kSlideshow, [this] { OpenSlideshowDialog(); });
  // While a show runs the command gate refuses everything; the two menu items stop it.
  for (const char* name : {"MSlideMenu", "SlideMenu"})
    if (QAction* action = form_.menuAction(QString::fromLatin1(name)))
      connect(action, &QAction::triggered, this, [this] {
        // The menu items only stop a running show here; opening the dialog goes through the
        // kSlideshow command.
        if (engine_.SlideRunning) SlideMenuClick();
      });
  // Leaving the program stops the show.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive && engine_.SlideRunning) engine_.stopByInput();
  });
  // Returning true lets the window close; during a transition or a wait the show is stopped and
  // this close is refused.
  form_.setCloseGuard([this] {
    if (!engine_.SlideInTransition && !engine_.SlideWaiting) return true;
    engine_.stopByInput();
    return false;
  });
  form_.installEventFilter(this);
}

// Clears every hook handed to the form and view so none of them calls into this object after it is
// gone.
SlideshowRunner::~SlideshowRunner() {
  form_.setCloseGuard({});
  view_.setSlideFrameSource(nullptr);
  form_.commands().setSlideshow(nullptr);
}

bool SlideshowRunner::eventFilter(QObject* watched, QEvent* event) {
  // The window's screen went away or changed under a running show: it stops.
  if (watched == &form_ && event->type() == QEvent::ScreenChangeInternal && engine_.SlideRunning)
    engine_.stopByInput();
  return QObject::eventFilter(watched, event);
}

SlideFlags SlideshowRunner::slideFlags() const {
  return {engine_.SlideRunning, engine_.SlideWaiting, engine_.SlideInTransition};
}

void SlideshowRunner::SlideMenuClick() {
  // The form is repainted first; then a running show is stopped, or the dialog opens only when the
  // application is ready.
  form_.repaint();
  if (engine_.SlideInTransition) {
    engine_.StopSlideshow();
    engine_.SlideInTransition = false;
  } else if (engine_.SlideWaiting) {
    engine_.StopSlideshow();
  } else if (session_.appReady) {
    OpenSlideshowDialog();
  }
}

void SlideshowRunner::OpenSlideshowDialog() {
  const bool full = fullScreen();
  int result = 0;
  bool fromFirst = false;
  {
    // From the full screen the dialog belongs to that window, so that it shows above it.
    TSlideForm dialog(form_, session_, full, full ? view_.fullScreenView()->widget() : nullptr);
    // startFromFirst is read before the block ends, because the dialog is destroyed there.
    result = execDialog(dialog);
    fromFirst = dialog.startFromFirst();
  }
  repaint();
  // Called even after a cancel, since the dialog may have changed the panorama mode in the
  // session.
  view_.panoramaModeChanged();
  if (result != TSlideForm::kStart && result != TSlideForm::kFullStart) return;
  PhotoList& list = session_.list;
  if (fromFirst) {
    // With stripDirection -1 the show starts at the last photo, e.g. 40 of 40; otherwise at photo
    // 1.
    list.setPosition(session_.settings.stripDirection == -1 ? list.count() : 1);
    strip_.redrawStrips(1, false);
  }
  // A full-screen start from the window only opens the full-screen window and returns; if
  // openFullScreen is empty nothing more happens.
  if (result == TSlideForm::kFullStart && !full) {
    if (openFullScreen) openFullScreen(true);
    return;
  }
  RunSlideshow();
  // restoreMainWindow runs only when the show ran in the window.
  if (!fullScreen()) restoreMainWindow();
}

void SlideshowRunner::RunSlideshow() { engine_.RunSlideshow(); }

// After a show in the window: the folder radio, the tree as it was before the show walked it,
// the wide-mode box, the captions.
void SlideshowRunner::restoreMainWindow() {
  // appReady is false while the radio and tree are rebuilt, and true again before the captions are
  // set.
  session_.appReady = false;
  const int slot = session_.list.folderSlot;
  // Only folder slots 1 to 3 have a radio and a tree to restore.
  if (slot >= 1 && slot <= 3) {
    folders_.checkRadio(slot);
    session_.tree.rebuildTree(session_.list.currentFolder);
  }
  form_.editBar().setWideChecked(view_.wideMode());
  session_.appReady = true;
  form_.setWindowTitle(QString::fromUtf8(kMainCaption));
  const DisplayedPhoto& d = session_.displayed;
  form_.editBar().setState(
      QString::fromUtf8(slideEndStatus(d.shown(), d.zoomed, session_.panoramaMode)));
  form_.repaint();
}

// --- SlideshowHost --------------------------------------------------------------------------

bool SlideshowRunner::fullScreen() { return view_.fullScreenView() != nullptr; }

int SlideshowRunner::viewWidth() {
  return fullScreen() ? view_.fullScreenView()->viewSize().width : form_.DisplayWidth();
}

int SlideshowRunner::viewHeight() {
  return fullScreen() ? view_.fullScreenView()->viewSize().height : form_.DisplayHeight();
}

void SlideshowRunner::inhibitScreenSaver(bool on) { session_.platform.inhibitScreenSaver(on); }

void SlideshowRunner::setScreenCursor(Qt::CursorShape shape) {
  // cursorOverridden_ keeps at most one entry of ours on Qt's override-cursor stack: later shapes
  // replace it, and restoreScreenCursor pops it once.
  if (cursorOverridden_) {
    QApplication::changeOverrideCursor(shape);
  } else {
    QApplication::setOverrideCursor(shape);
    cursorOverridden_ = true;
  }
}

void SlideshowRunner::restoreScreenCursor() {
  if (!cursorOverridden_) return;
  QApplication::restoreOverrideCursor();
  cursorOverridden_ = false;
}

QPoint SlideshowRunner::pictureCentre() {
  const QWidget* window = fullScreen() ? view_.fullScreenView()->widget() : &form_.viewImage();
  return window->mapToGlobal(QPoint(viewWidth() / 2, viewHeight() / 2));
}

void SlideshowRunner::runPointer() {
  // In full screen the pointer is parked on the bottom-right pixel and hidden; in the window it
  // shows the forbidden shape instead.
  if (fullScreen()) {
    const QWidget* window = view_.fullScreenView()->widget();
    QCursor::setPos(window->mapToGlobal(QPoint(viewWidth() - 1, viewHeight() - 1)));
    setScreenCursor(Qt::BlankCursor);
  } else {
    setScreenCursor(Qt::ForbiddenCursor);
  }
}

void SlideshowRunner::endPointer() {
  restoreScreenCursor();
  // After a full-screen show the pointer goes back to the picture's centre.
  if (fullScreen()) QCursor::setPos(pictureCentre());
}

void SlideshowRunner::finishCursor() {
  restoreScreenCursor();
  if (FullScreenView* full = view_.fullScreenView()) full->setViewCursor();
}

void SlideshowRunner::stopPointer() {
  setScreenCursor(Qt::WaitCursor);
  QCursor::setPos(pictureCentre());
}

void SlideshowRunner::setAppReady(bool ready) { session_.appReady = ready; }

void SlideshowRunner::setCaptions(const std::string& caption, const std::string& status) {
  form_.setWindowTitle(qs(caption));
  form_.editBar().setState(qs(status));
}

void SlideshowRunner::repaint() { view_.repaint(); }

void SlideshowRunner::showError(const std::string& text) { session_.platform.showErrorBox(text); }

void SlideshowRunner::blankView() {
  view_.hideCommentImages();
  view_.clearHistogram();
  // The picture is filled black and shown at once; the magnification is cleared only in the
  // window.
  screenPicture().fill({0, 0, 0});
  refreshScreen();
  if (!fullScreen()) form_.editBar().clearMagnification();
  repaint();
}

void SlideshowRunner::StepNextPhoto() {
  form_.focusSink();
  session_.navigator.nextPhoto(0, true);
}

void SlideshowRunner::StepPreviousPhoto() {
  form_.focusSink();
  session_.navigator.previousPhoto(0, true);
}

void SlideshowRunner::showPhotoOnScreen(int index) {
  // Indices are 1-based; one outside the list is ignored.
  if (index < 1 || index > session_.list.count()) return;
  strip_.hideNameLabel();
  view_.ShowPhoto(index);
}

void SlideshowRunner::redrawStrips() { strip_.redrawStrips(1, false); }
void SlideshowRunner::nextFolder() { session_.tree.nextFolder(); }
void SlideshowRunner::previousFolder() { session_.tree.previousFolder(); }

// Counts the parents above the selected node: a child of the root gives 1, the root or no
// selection 0.
int SlideshowRunner::selectedLevel() {
  int level = 0;
  for (const FolderNode* n = session_.tree.selected(); n && n->parent; n = n->parent) ++level;
  return level;
}

Bitmap& SlideshowRunner::screenPicture() {
  return fullScreen() ? view_.fullScreenView()->picture() : form_.viewPicture();
}

void SlideshowRunner::refreshScreen() {
  if (FullScreenView* full = view_.fullScreenView()) {
    full->repaintView();
  } else {
    form_.viewPictureChanged();
    form_.viewImage().repaint();
  }
}

void SlideshowRunner::hideCommentImages() { view_.hideCommentImages(); }

void SlideshowRunner::afterReveal() {
  const AppSettings& s = session_.settings;
  // The histogram is drawn only in high-quality mode with the histogram on and no panorama;
  // otherwise it is cleared.
  if (s.qualityMode == 0 && s.histogramMode != 0 && session_.panoramaMode == 0)
    view_.drawHistogram();
  else
    view_.clearHistogram();
  view_.activeComments().RedrawComments();
  view_.showRevealedInfo();
}

}  // namespace lumika
