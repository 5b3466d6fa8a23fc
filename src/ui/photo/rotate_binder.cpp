/*
 * Registers three commands with the main frame's command registry: turn right, turn left and
 * release all edits. Each command builds a fresh RotateContext from the session and the view at
 * the moment it runs, so the source size and the Exif flag belong to the photo shown then, and
 * passes it to the core rotate function. The binder itself is the RotateHost in that context, so
 * the core calls back into it for the panorama state, strip refresh, redraw, busy state and
 * errors.
 */
#include "ui/photo/rotate_binder.h"

#include <QPushButton>

#include "core/session/main_session.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

// The lambdas capture this, so the registry must not run them once the binder is gone.
RotateBinder::RotateBinder(MainFrame& form, MainSession& session, PhotoView& view,
                           std::function<void()> refreshStrip, std::function<bool()> exifRotation)
    : form_(form),
      session_(session),
      view_(view),
      refreshStrip_(std::move(refreshStrip)),
      exifRotation_(std::move(exifRotation)) {
  CommandRegistry& c = form_.commands();
  c.add(CommandId::kRotateRight, [this] {
    RotateContext ctx = context();
    RotateRight(ctx);
  });
  c.add(CommandId::kRotateLeft, [this] {
    RotateContext ctx = context();
    RotateLeft(ctx);
  });
  c.add(CommandId::kReleaseAllEdits, [this] {
    RotateContext ctx = context();
    ReleaseAllEdits(ctx);
  });
}

RotateContext RotateBinder::context() {
  // *this is passed as the host; the fields after the four given here are filled one by one below.
  RotateContext c{session_.list, session_.prompter, session_.displayed, *this};
  c.thumbDir = session_.paths.thumbDir;
  c.slotRoots = configuredRoots(session_.settings);
  c.sourceWidth = view_.loader().source().width();
  c.sourceHeight = view_.loader().source().height();
  // An empty exifRotation function counts as false and is not called.
  c.exifRotation = exifRotation_ && exifRotation_();
  return c;
}

// Any nonzero mode counts as a panorama.
bool RotateBinder::panoramaMode() const { return view_.panoramaMode() != 0; }

void RotateBinder::rerender(bool afterRotation) {
  // A magnified photo is drawn again magnified, its enlargement as after a turn.
  if (afterRotation) view_.setAfterRotation();
  // The view is rendered again first, then the whole form is repainted to show it.
  view_.rerender();
  form_.repaint();
}

void RotateBinder::setBusy(bool busy) { view_.setBusy(busy); }

void RotateBinder::showError(const std::string& text) { session_.platform.showErrorBox(text); }

}  // namespace lumika
