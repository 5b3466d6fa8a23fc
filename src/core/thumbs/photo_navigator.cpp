/*
 * Turns strip scrolls, photo steps and strip choices into a new list position, taken from the
 * target and step functions of the strip model, then fires moved and, for a show, showing, show
 * and shown in that order. A scroll whose target is nullopt leaves the strip where it is, fires
 * nothing and returns false. Direction and panorama mode are read through the callbacks at each
 * call, so they follow the setting in force.
 */
#include "core/thumbs/photo_navigator.h"

#include <utility>

#include "core/thumbs/strip_model.h"

namespace lumika {

PhotoNavigator::PhotoNavigator(PhotoList& list, const DisplayedPhoto& displayed,
                               std::function<int()> direction, std::function<int()> panoramaMode)
    : list_(list),
      displayed_(displayed),
      direction_(std::move(direction)),
      panoramaMode_(std::move(panoramaMode)) {}

// Scrolls pass followPointer true so the hover is checked again; photo steps and strip choices
// pass false.
bool PhotoNavigator::moveTo(int position, int paintFrom) {
  list_.setPosition(position);
  moved(paintFrom, true);
  return true;
}

// Forward scrolls and toLast repaint from the left (1); back scrolls and toFirst repaint from the
// right (-1).
bool PhotoNavigator::stepForward(int n, bool wideVisible) {
  const auto target = stepRightTarget(list_.position, list_.count(), n, direction_(), wideVisible);
  return target && moveTo(*target, 1);
}

bool PhotoNavigator::stepBack(int n) {
  const auto target = stepLeftTarget(list_.position, n);
  return target && moveTo(*target, -1);
}

bool PhotoNavigator::toFirst() {
  const auto target = toFirstTarget(list_.position);
  return target && moveTo(*target, -1);
}

bool PhotoNavigator::toLast() {
  const auto target = toLastTarget(list_.position, list_.count());
  return target && moveTo(*target, 1);
}

bool PhotoNavigator::toLastWide() {
  const auto target = toLastWideTarget(list_.position, list_.count(), direction_());
  return target && moveTo(*target, 1);
}

void PhotoNavigator::nextPhoto(int shift, bool quiet) {
  showStep(nextPhotoStep({&list_, displayed_.fileName, direction_(), panoramaMode_(), shift}), 1,
           quiet);
}

void PhotoNavigator::previousPhoto(int shift, bool quiet) {
  showStep(previousPhotoStep({&list_, displayed_.fileName, direction_(), panoramaMode_(), shift}),
           -1, quiet);
}

// The two flags are independent: with moved false, a show still shows the photo at the unchanged
// position.
void PhotoNavigator::showStep(const PhotoStep& step, int paintFrom, bool quiet) {
  if (step.moved) {
    list_.setPosition(step.position);
    moved(paintFrom, false);
  }
  if (!step.show) return;
  showing(quiet);
  show(list_.position);
  shown(quiet);
}

// Painting starts from the right when the entry lies left of the old position, else from the left,
// equal included; showing and shown are not fired, so the pointer stays put.
void PhotoNavigator::select(int entry) {
  const int old = list_.position;
  list_.setPosition(entry);
  moved(entry < old ? -1 : 1, false);
  show(entry);
}

}  // namespace lumika
