#include "core/slideshow/slideshow_engine.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "core/slideshow/slide_texts.h"

namespace lumika {

namespace {

int intervalSeconds(const AppSettings& s) {
  return s.slideInterval == 0 ? s.slideCustomInterval : s.slideInterval;
}

}  // namespace

Slideshow::Slideshow(PhotoList& list, DisplayedPhoto& displayed, AppSettings& settings,
                     SlideshowHost& host, SlideClock& clock)
    : list_(list),
      displayed_(displayed),
      settings_(settings),
      host_(host),
      clock_(&clock),
      // Star sand draws from one generator seeded from the clock once.
      starShuffle_(static_cast<uint32_t>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Slideshow::RunSlideshow() {
  fullScreen_ = host_.fullScreen();
  std::string error;
  try {
    host_.inhibitScreenSaver(true);
    host_.runPointer();
    host_.setAppReady(false);
    SlideFrame.resize(host_.viewWidth(), host_.viewHeight());
    SlideFrame.fill({0, 0, 0});
    SlideRunning = true;
    runSteps();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "原因不明のエラー";
  }
  // Whatever happened above, the run ends here.
  try {
    finish();
  } catch (...) {
  }
  // The library's own reason follows on a line of its own.
  if (!error.empty()) host_.showError("スライドショーを続けられませんでした。\n" + error);
}

void Slideshow::runSteps() {
  if (!fullScreen_) {
    host_.setCaptions(kSlideRunCaption, kSlideRunStatus);
    host_.repaint();
  }
  RestartSlideTimer();
  advanced_ = false;

  int result = 1;
  const bool blankStart =
      list_.count() > 0 &&
      (!displayed_.shown() ||
       (!fullScreen_ && (displayed_.folder != list_.currentFolder || list_.position < 1 ||
                         list_.position > list_.count() ||
                         displayed_.fileName != list_.entry(list_.position).name)));
  if (blankStart) {
    // The first photo is revealed from black: the step only renders the photo at the
    // position, as nothing is displayed.
    host_.blankView();
    displayed_.fileName.clear();
    host_.StepNextPhoto();
    result = WaitSlideInterval(1);
  } else {
    AdvanceSlide(list_.count() == 0 || atListEnd());
    result = WaitSlideInterval(1);
    if (!SlideRunning) {
      host_.endPointer();
      return;
    }
  }

  for (;;) {
    if (result == 2) {
      stoppedWhileWaiting();
      return;  // straight to the finish
    }
    // The machine stays awake: the inhibit taken at the start holds off sleep as well.
    if (RevealNextPhoto() == 2) {
      SlideRunning = false;
      break;
    }
    // The interval runs from the end of this transition; the next photo is made meanwhile.
    RestartSlideTimer();
    AdvanceSlide(atListEnd());
    result = WaitSlideInterval(intervalSeconds(settings_));
    if (!SlideRunning) break;
  }
  host_.endPointer();
}

bool Slideshow::atListEnd() const {
  const int direction = settings_.stripDirection == -1 ? -1 : 1;
  return (direction == 1 && list_.position == list_.count()) ||
         (direction == -1 && list_.position == 1);
}

void Slideshow::storePosition(int position) {
  list_.setPosition(position);
  host_.redrawStrips();
}

void Slideshow::AdvanceSlide(bool atEnd) {
  const int direction = settings_.stripDirection == -1 ? -1 : 1;
  const bool repeat = settings_.slideRepeat == 1;
  const bool nextFolder = settings_.slideNextFolder == 1;
  if (atEnd) {
    if (nextFolder && list_.folderSlot > 0) {
      // A tree without a single photo would be walked for ever: a second arrival at the root
      // within one walk ends the show.
      int rootArrivals = 0;
      do {
        host_.nextFolder();
        const bool atRoot = host_.selectedLevel() == 0;
        if (atRoot) ++rootArrivals;
        if ((!repeat && atRoot) || rootArrivals >= 2) SlideRunning = false;
      } while (list_.count() == 0 && SlideRunning);
    }
    // An empty list keeps no position.
    storePosition(direction == 1 && list_.count() > 0 ? 1 : list_.count());
    if (!repeat && (!nextFolder || list_.folderSlot == 0)) SlideRunning = false;
  }
  if (!SlideRunning) return;
  if (direction == 1)
    host_.StepNextPhoto();
  else
    host_.StepPreviousPhoto();
  advanced_ = true;
}

// The run has rendered a photo that the screen does not show yet: it goes back to the photo
// on screen.
void Slideshow::stoppedWhileWaiting() {
  SlideRunning = false;
  const int direction = settings_.stripDirection == -1 ? -1 : 1;
  if (!advanced_) {
    host_.showPhotoOnScreen(list_.position);
    return;
  }
  const bool wrapped = (direction == 1 && list_.position == 1) ||
                       (direction == -1 && list_.position == list_.count());
  if (wrapped && list_.folderSlot > 0) {
    if (settings_.slideNextFolder == 1) {
      do {
        host_.previousFolder();
      } while (list_.count() == 0 && host_.selectedLevel() != 0);
    }
    const int count = list_.count();
    storePosition(direction == 1 ? count : (count > 0 ? 1 : 0));
  }
  if (direction == 1)
    host_.StepPreviousPhoto();
  else
    host_.StepNextPhoto();
}

void Slideshow::finish() {
  SlideRunning = SlideWaiting = SlideInTransition = SlideSkip = false;
  host_.finishCursor();
  SlideFrame.release();
  host_.setAppReady(true);
  host_.inhibitScreenSaver(false);
  clock_->processPending();
}

void Slideshow::RestartSlideTimer() { waitStart_ = clock_->tickCount(); }

int Slideshow::WaitSlideInterval(int seconds) {
  SlideWaiting = true;
  SlideSkip = false;
  const uint64_t limit = static_cast<uint64_t>(seconds > 0 ? seconds : 0) * 1000;
  for (;;) {
    // The unsigned difference stays right when the counter wraps in the middle of a wait.
    const uint32_t elapsed = clock_->tickCount() - waitStart_;
    const uint64_t left = elapsed < limit ? limit - elapsed : 0;
    clock_->waitEvents(static_cast<uint32_t>(left > UINT32_MAX ? UINT32_MAX : left));
    if (!SlideWaiting || SlideSkip || elapsed >= limit) break;
  }
  if (!SlideWaiting) return 2;
  SlideWaiting = false;
  return 1;
}

int Slideshow::RevealNextPhoto() {
  SlideInTransition = true;
  host_.hideCommentImages();
  std::string error;
  try {
    PlayTransition(
        TransitionChoice::fromSettings(settings_), host_.screenPicture(), SlideFrame, work_,
        [this](TransitionPump pump) {
          if (pump == TransitionPump::RepaintAndProcess) host_.refreshScreen();
          clock_->processPending();
          return SlideInTransition;
        },
        starShuffle_);
    // An effect may end on a copy no refresh followed (a plain cut, the end of "out only", the
    // last pixels of star sand, a stop): the window is told its picture changed.
    host_.refreshScreen();
    host_.afterReveal();
    host_.repaint();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "原因不明のエラー";
  }
  work_.shrink();
  clock_->processPending();
  if (!error.empty()) throw std::runtime_error(error);
  if (SlideInTransition) {
    SlideInTransition = false;
    return 1;
  }
  return 2;
}

void Slideshow::StopSlideshow() {
  SlideWaiting = false;
  if (fullScreen_) {
    host_.stopPointer();
  } else {
    host_.setCaptions(kSlideStopCaption, kSlideStopStatus);
    host_.repaint();
  }
  clock_->wake();
}

void Slideshow::stopByInput() {
  if (SlideInTransition) {
    StopSlideshow();
    SlideInTransition = false;
  } else if (SlideWaiting) {
    StopSlideshow();
  }
}

void Slideshow::skipWait() {
  if (!SlideWaiting) return;
  SlideSkip = true;
  clock_->wake();
}

}  // namespace lumika
