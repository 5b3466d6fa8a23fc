#pragma once
// Opening the full-screen window: the menu items and F11, a double-click on the main view
// showing one photo, a middle click on it, and the slideshow's full-screen start.
#include <QObject>
#include <functional>

namespace lumika {

class MainSession;
class PhotoView;
class SlideshowRunner;
class TFullGamenForm;
class ThumbStrip;
class MainFrame;

class FullScreenCommands : public QObject {
 public:
  FullScreenCommands(MainFrame& form, MainSession& session, PhotoView& view, ThumbStrip& strip,
                     SlideshowRunner& slideshow);

  // Shows the window modally; when it closes the main window is shown and repainted.
  void OpenFullScreen(bool forSlideshow);
  // The window while it is open (null otherwise).
  TFullGamenForm* openWindow() const { return open_; }
  // Runs the window modally; replaceable so that a test can act while it is open.
  std::function<void(TFullGamenForm&)> execWindow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  ThumbStrip& strip_;
  SlideshowRunner& slideshow_;
  TFullGamenForm* open_ = nullptr;
};

}  // namespace lumika
