#pragma once
// The comment images of a window: four image controls, one per panel, that float above the
// view and show the comment of the panel's photo as white bold text on a black strip, along
// the bottom or top edge or down the left or right edge (core/viewing/comment_layout.h).
// The main window has one set; a window that shows photos elsewhere (the full screen) makes
// its own over its own view.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>

#include "core/library/displayed_photo.h"
#include "core/settings/app_settings.h"
#include "ui/widgets/image_widget.h"

namespace lumika {

// What the comments are drawn from.
struct CommentSource {
  const AppSettings* settings = nullptr;            // comment display and default comment style
  DisplayedPhoto* displayed = nullptr;              // the photo in the view
  std::array<DisplayedPhoto, 5>* panels = nullptr;  // [1..4]: the panorama panels' photos
  std::function<int()> panoramaMode;                // 0 one photo, 1 two, 2 two reversed, 3 four
};

class CommentImages : public QObject {
  Q_OBJECT

 public:
  // The images are children of window; viewRect gives the view's place in it with the full
  // view size.
  CommentImages(QWidget* window, std::function<QRect()> viewRect, CommentSource source);
  // The images go with the set (unless their window went first).
  ~CommentImages() override;
  CommentImages(const CommentImages&) = delete;
  CommentImages& operator=(const CommentImages&) = delete;

  // Draws the displayed photo's comment for panel 1..4 and shows it; an empty comment or
  // style -1 hides the panel's image (in single mode all of them). Nothing happens while the
  // comment display setting is off.
  void DrawComment(int panel);
  // Draws the comments of every panel of the mode in force, in panorama mode from the
  // panels' photos (the displayed photo gets panel 1's comment back afterwards).
  void RedrawComments();
  void HideCommentImages();

  // The image of panel 1..4.
  TImage* image(int panel) const { return images_.at(static_cast<size_t>(panel - 1)); }
 signals:
  // A mouse-down on an image (the slideshow stops on it). Mouse moves over the images go to
  // the window as if the images were not there.
  void pressed();

 private:
  std::function<QRect()> viewRect_;
  CommentSource source_;
  std::array<QPointer<TImage>, 4> images_{};
};

}  // namespace lumika
