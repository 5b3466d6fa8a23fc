/*
 * Wires up the ways to open the full-screen window and runs it: a registered command, the
 * slideshow's openFullScreen hook, and a filter on the main view. OpenFullScreen builds the window
 * on the stack and records it in open_ while execWindow runs, which refuses a second opening
 * meanwhile. The window is destroyed on leaving its block, before the main window is shown and
 * repainted.
 */
#include "ui/viewing/full_screen_commands.h"

#include <QMouseEvent>
#include <QTimer>

#include "core/session/main_session.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"
#include "ui/slideshow/slideshow_runner.h"
#include "ui/viewing/full_gamen_form.h"

namespace lumika {

FullScreenCommands::FullScreenCommands(MainFrame& form, MainSession& session, PhotoView& view,
                                       ThumbStrip& strip, SlideshowRunner& slideshow)
    : QObject(),
      form_(form),
      session_(session),
      view_(view),
      strip_(strip),
      slideshow_(slideshow) {
  // The default runs the dialog modally, blocking until it closes.
  execWindow = [](TFullGamenForm& window) { window.exec(); };
  form_.commands().add(CommandId::kFullScreen, [this] { OpenFullScreen(false); });
  slideshow_.openFullScreen = [this](bool forSlideshow) { OpenFullScreen(forSlideshow); };
  form_.viewImage().installEventFilter(this);
}

void FullScreenCommands::OpenFullScreen(bool forSlideshow) {
  // Refuses to open while a window is already open, for example when the slideshow's hook fires
  // from inside one.
  if (open_) return;
  {
    // The window lives only in this block, so its destructor (filter removal, releasing the view)
    // runs before form_.show().
    TFullGamenForm window(form_, session_, view_, strip_, slideshow_, forSlideshow);
    open_ = &window;
    execWindow(window);
    open_ = nullptr;
  }
  form_.show();
  form_.repaint();
}

// A middle click on the view, or a double-click on one whole photo, opens the window once the
// click has been handled.
bool FullScreenCommands::eventFilter(QObject* watched, QEvent* event) {
  // The filter only watches and always returns false, so the view still handles the click itself.
  if (watched != &form_.viewImage()) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const bool middle = type == QEvent::MouseButtonPress && mouse->button() == Qt::MiddleButton;
  const bool doubleClick = type == QEvent::MouseButtonDblClick &&
                           mouse->button() == Qt::LeftButton && session_.panoramaMode == 0;
  if ((middle || doubleClick) && session_.displayed.shown() && !slideshow_.engine().SlideRunning &&
      session_.appReady)
    QTimer::singleShot(0, this, [this] {
      if (form_.commandAllowed()) OpenFullScreen(false);
    });
  return false;
}

}  // namespace lumika
