#pragma once
// The photo in the main window's view: showing a photo of the list, rendering it with the
// quality mode, wide mode, colour effect and sharpness in force, the histogram, the labels
// of the information bar, and the commands that change how the photo is shown. It joins the
// loader, the renderer and the effect commands of the core to the controls of MainFrame.
#include <QObject>
#include <QPoint>
#include <functional>
#include <utility>

#include "core/base/hook.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/effect_commands.h"
#include "core/viewing/fit_info.h"
#include "core/viewing/lmk_edits.h"
#include "core/viewing/photo_loader.h"
#include "core/viewing/photo_view_host.h"
#include "core/viewing/render_ahead.h"
#include "core/viewing/view_made_ahead.h"
#include "core/viewing/zoom_view.h"
#include "ui/photo/comment_images.h"

class QWidget;

namespace lumika {

class MainFrame;
class MainSession;

// A window that shows the photos in place of the main view (the full screen): its picture,
// the size of that picture, and its own comment images.
class FullScreenView {
 public:
  virtual ~FullScreenView() = default;
  virtual Bitmap& picture() = 0;
  virtual ViewSize viewSize() const = 0;
  virtual void pictureChanged() = 0;
  virtual void repaintView() = 0;
  virtual CommentImages& comments() = 0;
  // The window itself (the pointer is placed on it).
  virtual QWidget* widget() = 0;
  // The picture's cursor as the view stands: size-all over a magnified photo, else the arrow.
  virtual void setViewCursor() = 0;
};

class PhotoView : public QObject,
                  public PhotoViewHost,
                  public ViewerHost,
                  private LmkEditsReader {
  Q_OBJECT

 public:
  PhotoView(MainFrame& form, MainSession& session);

  // Shows entry index of the photo list with the strip's direction; false on a load error.
  bool ShowPhoto(int index);
  void ToggleWideMode();
  // The quality mode commands and the mouse-down on the quality caption.
  void QualityModeCommand(int mode);

  PhotoLoader& loader() { return loader_; }
  // After a photo is shown and the window is idle, the next photo in the strip's direction is
  // decoded ahead (on unless a test or benchmark turns it off).
  void setPrefetching(bool on);
  PhotoPrefetch& prefetch() { return prefetch_; }
  bool wideMode() const { return wideMode_; }
  // The panorama mode changed: the view's pointer follows it.
  void panoramaModeChanged();
  // Shows the displayed photo whole again, leaving zoom mode.
  void showWhole();
  // Panning a magnified photo by dragging: a left press starts it (only a magnified photo
  // pans), each move shifts the window by the pointer's travel, the release ends it with the
  // sharpening and histogram the moves left out.
  void beginPan();
  bool dragging() const { return zoom_.dragging; }
  void panTo(QPoint previous, QPoint current);
  void endPan();
  // The next render of a magnified photo follows a rotate command.
  void setAfterRotation() { zoom_.afterRotation = true; }
  const ZoomView& zoom() const { return zoom_; }
  const FitInfo& fitInfo() const { return fit_; }
  CommentImages& comments() { return comments_; }

  // Where renders go: the slideshow's frame while a show runs, else the full-screen window
  // while it is open, else the main view. Both are set back to null when they end.
  // source answers the frame while a show runs, null otherwise.
  void setSlideFrameSource(std::function<Bitmap*()> source) {
    slideFrameSource_ = std::move(source);
  }
  void setFullScreenView(FullScreenView* view) { fullScreen_ = view; }
  FullScreenView* fullScreenView() const { return fullScreen_; }
  Bitmap& target();
  // The comment images of the window that shows the photo.
  CommentImages& activeComments();
  // The information bar once the slideshow has revealed the photo at the position.
  void showRevealedInfo();
  // A magnified photo keeps its share of the view when the view's width changes.
  void keepZoomShare(int fromViewWidth, int toViewWidth);

  // PhotoViewHost
  bool slideRunning() const override { return slideFrame() != nullptr; }
  bool fullScreenOpen() const override { return fullScreen_ != nullptr; }
  int panoramaMode() const override;
  ViewSize viewSize() const override;
  void setBusy(bool busy) override;
  void showErrorBox(const std::string& text) override;
  void refreshHover() override;
  void clearInfoLabels() override;
  void setFileNameLabels(const FileNameLabels& labels) override;
  void setSizeLabel(const std::string& text) override;
  void showInfo(const PhotoInfo& info) override;
  void reshowThumbNameLabel() override { emit thumbNameLabelToReshow(); }
  void takeDownThumbNameLabel() override { emit thumbNameLabelToTakeDown(); }
  // The main window's comment images, and the full-screen window's while it is open.
  void hideCommentImages() override;
  void clearHistogram() override;
  void fillTargetBlack() override;
  void renderPanel(const PanelPlacement& placement) override;
  DecodeObserver* decodeObserver(const PanelPlacement& placement,
                                 const DisplayedPhoto& photo) override;
  RowChoice decodeRows(const PanelPlacement& placement, const DisplayedPhoto& photo) override;
  void drawComment(int panel) override { activeComments().DrawComment(panel); }
  void repaint() override;

  // ViewerHost
  AppSettings& settings() override;
  void saveSettings() override;
  void refreshModeCaptions() override;
  void checkEffectMenu(int effect) override;
  void checkSharpnessMenu(int level) override;
  void setQualityMode(int mode) override { QualityModeCommand(mode); }
  DisplayedPhoto* displayedPhoto() override;
  bool panoramaMode() override { return std::as_const(*this).panoramaMode() != 0; }
  void rerender() override;
  void sharpenOnly() override;
  bool histogramShown() override { return histogramShown_; }
  void drawHistogram() override;
  bool ready() override;

 signals:
  // The thumbnail strip's name tag around a load.
  void thumbNameLabelToReshow();
  void thumbNameLabelToTakeDown();

 private:
  void bindMenus();
  // LmkEditsReader: the file's edits, and the magnification of a zoomed one.
  bool readLmkEdits(const std::string& lmkFile, const Bitmap& source,
                    DisplayedPhoto& photo) override;
  void renderZoomedPanel(const PanelPlacement& placement);
  // What a render of a panel leaves for the window to show.
  struct RenderedView {
    FitInfo fit;
    bool highQuality = false;
    bool sharpened = false;  // sharpened already (a view made ahead)
    int width = 0, height = 0;  // the photo after rotation
    int magnification = 100;
    bool zoomed = false;
  };
  // After a render of the placement: the fit, the size label, sharpening and the histogram,
  // the labels and the repaint.
  void showRendered(const PanelPlacement& placement, const RenderedView& view);
  // Sharpening (unless the view is sharpened already) and the histogram after a render.
  void finishRender(const PanelPlacement& placement, bool highQuality, bool sharpen);
  void renderLabels(const PanelPlacement& placement, int magnification, bool zoomed);
  // The magnification labels and the release button of a single photo.
  void magnificationLabels(int magnification, bool zoomed);
  void targetChanged();
  int effectiveSharpnessLevel();
  void prefetchNext();
  // The settings a single view of the photo is rendered with now.
  ViewSettings viewSettingsFor(const DisplayedPhoto& photo);
  // Copies in the view made ahead for the displayed photo when it was made just so.
  bool takeViewMadeAhead(const PanelPlacement& placement);

  MainFrame& form_;
  MainSession& session_;
  HookSubscription navigatorShow_;  // the navigator shows its photos here
  PhotoLoader loader_;
  LmkEditsFromFile lmkEdits_;
  CommentImages comments_;
  Bitmap viewBuffer_;
  // Declared after the loader and the view buffer: its worker reads the loader's source and
  // writes the view buffer, and is stopped before either goes.
  RenderAhead renderAhead_;
  // Written by the prefetch's thread; declared before the prefetch, which stops that thread
  // before it goes.
  ViewMadeAhead madeAhead_;
  PhotoPrefetch prefetch_;
  bool prefetching_ = true;
  FitInfo fit_;
  ZoomView zoom_;
  RenderedView lastView_;
  Bitmap* slideFrame() const { return slideFrameSource_ ? slideFrameSource_() : nullptr; }
  std::function<Bitmap*()> slideFrameSource_;
  FullScreenView* fullScreen_ = nullptr;
  bool wideMode_ = false;
  bool histogramShown_ = false;
  bool lastRenderHighQuality_ = false;
  int busyDepth_ = 0;
};

}  // namespace lumika
