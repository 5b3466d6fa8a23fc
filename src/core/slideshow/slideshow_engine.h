#pragma once
// The slideshow run: the photos of the list one after another, each for the chosen interval,
// revealed by a transition, on into the following folders of the tree or round again. It all
// runs on the window's thread; the waits let the window's events run, and the input handlers
// talk to the run only through its flags (stop, skip).
#include <cstdint>
#include <random>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/library/photo_list.h"
#include "core/settings/app_settings.h"
#include "core/slideshow/slide_clock.h"
#include "core/slideshow/slide_transition.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// What the run asks of the windows.
class SlideshowHost {
 public:
  virtual ~SlideshowHost() = default;

  virtual bool fullScreen() = 0;
  // The size of the picture that shows the photo: the view, or the screen in full screen.
  virtual int viewWidth() = 0;
  virtual int viewHeight() = 0;

  // The screen saver and the machine's sleep are held off for the run.
  virtual void inhibitScreenSaver(bool on) = 0;
  // The pointer for the run: parked at the screen's bottom-right pixel and hidden in full
  // screen, the "no" cursor in the window.
  virtual void runPointer() = 0;
  // After the run: the default cursor; in full screen the pointer goes to the picture's centre.
  virtual void endPointer() = 0;
  // The cursors once the run has finished (size-all over a zoomed full-screen photo).
  virtual void finishCursor() = 0;
  // A stop in full screen: the hourglass, the pointer at the picture's centre.
  virtual void stopPointer() = 0;
  virtual void setAppReady(bool ready) = 0;
  // The main window's caption and status label (window mode only).
  virtual void setCaptions(const std::string& caption, const std::string& status) = 0;
  virtual void repaint() = 0;
  // Error the run cannot handle itself, shown once everything is restored.
  virtual void showError(const std::string& text) = 0;

  // A run that starts from a blank view: comments hidden, histogram cleared, the picture black
  // (the magnification label emptied in the window), repainted.
  virtual void blankView() = 0;
  // One photo on in the list's order, quietly, rendering into the slideshow frame while the
  // run is on and onto the screen after it.
  virtual void StepNextPhoto() = 0;
  virtual void StepPreviousPhoto() = 0;
  // Shows entry index on the screen (the name tag taken down first).
  virtual void showPhotoOnScreen(int index) = 0;
  virtual void redrawStrips() = 0;
  // The folder tree: the next and previous folder in pre-order, and the level of the selected
  // node (0 the configured folder itself).
  virtual void nextFolder() = 0;
  virtual void previousFolder() = 0;
  virtual int selectedLevel() = 0;

  // The transition: the picture on screen, repainting the window that shows it, the comment
  // images, and what follows a reveal (histogram, comments, information bar).
  virtual Bitmap& screenPicture() = 0;
  virtual void refreshScreen() = 0;
  virtual void hideCommentImages() = 0;
  virtual void afterReveal() = 0;
};

class Slideshow {
 public:
  Slideshow(PhotoList& list, DisplayedPhoto& displayed, AppSettings& settings,
            SlideshowHost& host, SlideClock& clock);

  // Runs the show until it ends or is stopped; the cursor, the screen saver and the ready
  // flag are restored whichever way it ends.
  void RunSlideshow();
  // Requests the end of the show (the wait ends at once; a transition ends when its caller
  // clears the transition flag).
  void StopSlideshow();
  // The input rule of a running show: during a transition a stop that also ends the
  // transition, during a wait a stop; otherwise nothing.
  void stopByInput();
  // A forward key during a wait: the next photo comes at once.
  void skipWait();

  // 1 = the time ran out or a skip came, 2 = the show was stopped.
  int WaitSlideInterval(int seconds);
  void RestartSlideTimer();
  // 1 = the transition completed, 2 = it was stopped (the whole new photo is on screen).
  int RevealNextPhoto();
  void AdvanceSlide(bool atEnd);

  bool SlideRunning = false;
  bool SlideWaiting = false;
  bool SlideInTransition = false;
  bool SlideSkip = false;
  // The next photo, fully rendered, until the transition reveals it; 0x0 outside a run.
  Bitmap SlideFrame;
  TransitionWork& transitionWork() { return work_; }
  // Another clock (a test's, a benchmark's); it outlives the show.
  void setClock(SlideClock& clock) { clock_ = &clock; }

 private:
  void runSteps();
  void stoppedWhileWaiting();
  void finish();
  bool atListEnd() const;
  void storePosition(int position);

  PhotoList& list_;
  DisplayedPhoto& displayed_;
  AppSettings& settings_;
  SlideshowHost& host_;
  SlideClock* clock_;
  TransitionWork work_;
  std::mt19937 starShuffle_;
  uint32_t waitStart_ = 0;
  bool advanced_ = false;
  bool fullScreen_ = false;
};

}  // namespace lumika
