#pragma once
// The slideshow in the main window: the command (menu items and F9) that opens the dialog or
// stops a running show, the run itself drawn on the main view or the full-screen window, and
// the inputs that stop it or skip its wait (a key, a click, leaving the program, closing the
// window, the window moving to another screen).
#include <QObject>
#include <functional>
#include <memory>

#include "core/slideshow/slideshow_engine.h"
#include "ui/frame/command_registry.h"
#include "ui/slideshow/event_loop_clock.h"

namespace lumika {

class FolderPanel;
class MainSession;
class PhotoView;
class ThumbStrip;
class MainFrame;
class TSlideForm;

class SlideshowRunner : public QObject, public SlideshowControl, private SlideshowHost {
 public:
  SlideshowRunner(MainFrame& form, MainSession& session, PhotoView& view, ThumbStrip& strip,
                  FolderPanel& folders);
  ~SlideshowRunner() override;

  // The slideshow command: stops a running show, else opens the dialog when ready.
  void SlideMenuClick();
  void OpenSlideshowDialog();
  void RunSlideshow();

  Slideshow& engine() { return engine_; }
  // Runs the dialog modally and returns its result; replaceable so that a test can fill it.
  std::function<int(TSlideForm&)> execDialog;
  // Opens the full-screen window (set by the full-screen code); for a slideshow the window
  // starts the run from its first paint.
  std::function<void(bool forSlideshow)> openFullScreen;

  // SlideshowControl: the input rules of a running show.
  SlideFlags slideFlags() const override;
  void stopSlideshow() override { engine_.stopByInput(); }
  void skipSlideWait() override { engine_.skipWait(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // SlideshowHost
  bool fullScreen() override;
  int viewWidth() override;
  int viewHeight() override;
  void inhibitScreenSaver(bool on) override;
  void runPointer() override;
  void endPointer() override;
  void finishCursor() override;
  void stopPointer() override;
  void setAppReady(bool ready) override;
  void setCaptions(const std::string& caption, const std::string& status) override;
  void repaint() override;
  void showError(const std::string& text) override;
  void blankView() override;
  void StepNextPhoto() override;
  void StepPreviousPhoto() override;
  void showPhotoOnScreen(int index) override;
  void redrawStrips() override;
  void nextFolder() override;
  void previousFolder() override;
  int selectedLevel() override;
  Bitmap& screenPicture() override;
  void refreshScreen() override;
  void hideCommentImages() override;
  void afterReveal() override;

  // The screen cursor for the run: one override on the application, changed as the run goes.
  void setScreenCursor(Qt::CursorShape shape);
  void restoreScreenCursor();
  QPoint pictureCentre();
  void restoreMainWindow();

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  ThumbStrip& strip_;
  FolderPanel& folders_;
  EventLoopClock clock_;
  Slideshow engine_;
  bool cursorOverridden_ = false;
};

}  // namespace lumika
