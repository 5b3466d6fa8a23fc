#pragma once
// The full-screen window: the current photo over the whole screen of the main window on
// black, the pointer parked out of sight. Keys and the wheel step through the photos, rotate,
// switch wide mode and quality; a left drag pans a magnified photo; Esc, F11, Enter, Space, a
// double-click or a right or middle click close it. A slideshow can run inside it.
#include <QDialog>
#include <QPoint>
#include <functional>
#include <memory>

#include "core/viewing/bitmap.h"
#include "ui/photo/comment_images.h"
#include "ui/photo/photo_view.h"

namespace lumika {

class MainSession;
class SlideshowRunner;
class ThumbStrip;
class TImage;
class MainFrame;

class TFullGamenForm : public QDialog, public FullScreenView {
  Q_OBJECT

 public:
  TFullGamenForm(MainFrame& mainForm, MainSession& session, PhotoView& view, ThumbStrip& strip,
                 SlideshowRunner& slideshow, bool forSlideshow);
  ~TFullGamenForm() override;

  // Step through the list; shift = one photo also in panorama mode.
  void FullScreenNext(bool shift);
  void FullScreenPrevious(bool shift);

  TImage* FullImg = nullptr;
  bool SlideshowInFullScreen = false;
  // The folder watcher's reactions are switched off while the window is open and on again
  // when it closes; the watcher hooks in here.
  std::function<void(bool enabled)> setWatcherReactions;

  // FullScreenView
  Bitmap& picture() override { return picture_; }
  ViewSize viewSize() const override { return {screen_.width(), screen_.height()}; }
  void pictureChanged() override;
  void repaintView() override;
  CommentImages& comments() override { return *comments_; }
  QWidget* widget() override { return this; }
  void setViewCursor() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Esc and close() end here: the window closes unless a slideshow runs in it.
  void reject() override;

 private:
  void FormShow();
  void FormPaint();
  bool FormCloseQuery();
  void FormKeyDown(QKeyEvent* event);
  void FullImgMouseDown(QMouseEvent* event);
  void FullImgMouseMove(QMouseEvent* event);
  void park();
  void unpark();
  // A command wrapped in unpark and park.
  void command(const std::function<void()>& fn);
  bool ready() const;

  MainFrame& main_;
  MainSession& session_;
  PhotoView& view_;
  ThumbStrip& strip_;
  SlideshowRunner& slideshow_;
  QRect screen_;
  Bitmap picture_;
  std::unique_ptr<CommentImages> comments_;
  int paintState_ = 0;
  int savedViewWidth_ = 0;
  int savedViewHeight_ = 0;
  QPoint lastDragPoint_;
  bool unparked_ = false;
  bool closing_ = false;
};

}  // namespace lumika
