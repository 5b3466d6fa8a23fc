/*
 * Drives the photo in the main view. PhotoLoader loads an entry and calls back through the
 * PhotoViewHost methods here to render each panel into target(), which is the slideshow frame,
 * else the full-screen picture, else the main view's picture. A single view comes from a view made
 * ahead by the prefetch, from the render armed by decodeObserver, or from a render done in place;
 * showRendered then sharpens, draws the histogram and the labels, and signals the change. The
 * constructor wires form signals, mode panel presses and menu commands into these paths. setBusy
 * counts nesting so that only the outermost call restores the pointer.
 */
#include "ui/photo/photo_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/library/lmk_path.h"
#include "core/library/photo_source.h"
#include "core/session/main_session.h"
#include "core/text/cp932.h"
#include "core/viewing/histogram.h"
#include "core/viewing/photo_decoder.h"
#include "core/viewing/render_photo.h"
#include "core/viewing/render_zoomed.h"
#include "core/viewing/sharpness.h"
#include "core/viewing/zoom_share.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/edit_bar.h"
#include "ui/frame/info_bar.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mode_panel.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

PhotoView::PhotoView(MainFrame& form, MainSession& session)
    : QObject(),
      form_(form),
      session_(session),
      loader_(session.list, session.extensions, session.paths.tempDir, session.displayed, *this,
              session.prompter),
      lmkEdits_([this] { return viewSize().width; }),
      comments_(form_.viewImage().parentWidget(),
                [this] {
                  // The rectangle is asked for each time, so the comment images follow the view
                  // image's position and display size after a layout change.
                  return QRect(form_.viewImage().pos(),
                               QSize(form_.DisplayWidth(), form_.DisplayHeight()));
                },
                {&session.settings, &session.displayed, &loader_.panelStore(),
                 [this] { return session_.panoramaMode; }}) {
  // The loader reads a Lumika-format file's edits back through readLmkEdits, which also copies the
  // stored zoom into zoom_.
  loader_.setLmkEditsReader(this);

  connect(&form_, &MainFrame::viewEmptied, this, [this] { hideCommentImages(); });
  // Photos picked in the navigator go through ShowPhoto, so the prefetch follows them too.
  navigatorShow_ = session_.navigator.show.subscribe([this](int index) { ShowPhoto(index); });
  // The photo most likely shown first is the one at the position: its memory is faulted in
  // while the user looks at the thumbnails.
  connect(&form_, &MainFrame::firstFolderForView, this, [this] {
    // Once a photo is shown this is not needed; a position of 0 or below is treated as the first
    // entry.
    if (session_.displayed.shown()) return;
    loader_.makeRoomFor(std::max(session_.list.position, 1));
  });
  connect(&comments_, &CommentImages::pressed, this, [this] {
    // A press on a comment image stops a running slideshow.
    if (form_.commands().slideFlags().running) form_.commands().stopSlideshow();
  });
  connect(&form_, &MainFrame::layoutChanged, this, [this] {
    // A new layout can change the view size, so the photo is rendered again and its comment images
    // are placed again.
    setBusy(true);
    rerender();
    activeComments().RedrawComments();
    setBusy(false);
  });
  ModePanel& modes = form_.modePanel();
  connect(&modes, &ModePanel::histogramPressed, this,
          [this] { HistogramAreaClick(*this); });  // checks the ready flag itself
  connect(&modes, &ModePanel::qualityPressed, this, [this] {
    // Flips the mode: 0 becomes 1 and any other value becomes 0.
    if (form_.commandAllowed()) QualityModeCommand(session_.settings.qualityMode == 0 ? 1 : 0);
  });
  connect(&modes, &ModePanel::effectPressed, this, [this] {
    if (form_.commandAllowed()) CycleEffect(*this, session_.prompter);
  });
  connect(&modes, &ModePanel::sharpnessPressed, this, [this] {
    if (form_.commandAllowed()) CycleSharpness(*this, session_.prompter);
  });
  // On the press; the box follows the mode, not the click.
  connect(&form_.editBar(), &EditBar::widePressed, this, [this] {
    if (form_.commandAllowed()) ToggleWideMode();
  });
  bindMenus();
  // The loader is given the prefetch; takeViewMadeAhead checks its lastDecodeTaken before using a
  // view made ahead.
  loader_.setPrefetch(&prefetch_);
}

void PhotoView::bindMenus() {
  CommandRegistry& c = form_.commands();
  // Mode 0 is high quality and 1 is fast. decodeObserver and decodeRows test the setting with
  // these same values.
  c.add(CommandId::kHighQuality, [this] { QualityModeCommand(0); });
  c.add(CommandId::kFastMode, [this] { QualityModeCommand(1); });
  const std::pair<CommandId, int> effects[] = {{CommandId::kEffectNormal, 0},
                                               {CommandId::kEffectChrome, 1},
                                               {CommandId::kEffectSepia, 2},
                                               {CommandId::kEffectBlackWhite, 3}};
  // The init-capture copies the structured binding, because a lambda cannot capture one by name
  // under C++17.
  for (auto [id, effect] : effects)
    c.add(id, [this, effect = effect] { ChooseEffect(*this, session_.prompter, effect); });
  c.add(CommandId::kCycleEffect, [this] { CycleEffect(*this, session_.prompter); });
  // Each sharpness command passes its level; kSharpnessNone passes 0.
  const std::pair<CommandId, int> levels[] = {
      {CommandId::kSharpness4, 4},   {CommandId::kSharpness6, 6},   {CommandId::kSharpness8, 8},
      {CommandId::kSharpness10, 10}, {CommandId::kSharpness12, 12}, {CommandId::kSharpness16, 16},
      {CommandId::kSharpnessNone, 0}};
  for (auto [id, level] : levels)
    c.add(id, [this, level = level] { ChooseSharpness(*this, session_.prompter, level); });
  c.add(CommandId::kSharpnessExplanation, [this] { ShowSharpnessExplanation(session_.prompter); });
  // The menu check uses 1 for automatic and 0 for on click. finishRender tests histogramMode, and
  // when that is 0 it leaves the histogram cleared after a render.
  c.add(CommandId::kHistogramAutomatic, [this] {
    form_.checkHistogramMenu(1);
    SetHistogramAutomatic(*this, session_.prompter);
  });
  c.add(CommandId::kHistogramOnClick, [this] {
    form_.checkHistogramMenu(0);
    SetHistogramOnClick(*this);
  });
  c.add(CommandId::kWideModeToggle, [this] { ToggleWideMode(); });
}

bool PhotoView::ShowPhoto(int index) {
  const bool shown = loader_.ShowPhoto(index, session_.settings.stripDirection);
  // The zero-delay timer runs prefetchNext after pending events, so the shown photo is painted
  // before the next decode starts.
  if (shown && prefetching_) QTimer::singleShot(0, this, [this] { prefetchNext(); });
  return shown;
}

void PhotoView::setPrefetching(bool on) {
  prefetching_ = on;
  // Turning the prefetch off cancels a decode in progress. Turning it on starts nothing until the
  // next ShowPhoto.
  if (!on) prefetch_.cancel();
}

void PhotoView::prefetchNext() {
  const PhotoList& list = session_.list;
  // The prefetch runs only for a single photo with no slideshow and no modal dialog, and only when
  // the displayed file is the entry at the list position, so that "next" is counted from the photo
  // actually shown.
  if (!prefetching_ || session_.panoramaMode != 0 || slideRunning() || QApplication::activeModalWidget() ||
      !session_.displayed.shown() || list.position < 1 || list.position > list.count() ||
      list.entry(list.position).name != session_.displayed.fileName)
    return;
  // With the position at 5, a strip direction of -1 gives 4 and any other direction gives 6; a
  // step past either end of the list, or onto an entry with no name, stops here.
  const int next = list.position + (session_.settings.stripDirection == -1 ? -1 : 1);
  if (next < 1 || next > list.count() || list.entry(next).name.empty()) return;
  const std::string path = list.entryPath(next);
  // A Lumika-format file or an archive member is read as it is shown.
  if (photoFamily(path) == PhotoFamily::kLumika) return;
  // Its view is made too, as a plain photo with the rotation it will be shown with.
  DisplayedPhoto photo;
  photo.rotation = list.entry(next).rotation;
  const ViewSettings settings = viewSettingsFor(photo);
  // The path and settings are captured by value because the callback runs on the prefetch's
  // thread; madeAhead_ keeps the view together with those settings.
  prefetch_.start(path, session_.extensions, [this, path, settings](const Bitmap& decoded) {
    madeAhead_.make(path, decoded, settings);
  });
}

// takeViewMadeAhead and decodeObserver pass this result to holds together with the path, so a
// change of view size, wide mode, quality, effect or sharpness since the prefetch makes the view
// made ahead unusable.
ViewSettings PhotoView::viewSettingsFor(const DisplayedPhoto& photo) {
  return viewSettingsOf(photo, viewSize().width, viewSize().height, wideMode_,
                        session_.settings.qualityMode, session_.settings.colourEffect,
                        effectiveSharpness(&photo, session_.settings.sharpness));
}

bool PhotoView::takeViewMadeAhead(const PanelPlacement& placement) {
  const DisplayedPhoto& photo = session_.displayed;
  // Taken only for a single photo, for the panel at the origin, when the loader used the
  // prefetch's decode, and when the view made ahead matches both the path and the current
  // settings.
  if (session_.panoramaMode != 0 || placement.x != 0 || placement.y != 0 ||
      !prefetch_.lastDecodeTaken() ||
      !madeAhead_.holds(joinPath(photo.folder, photo.fileName), viewSettingsFor(photo)))
    return false;
  renderAhead_.cancel();  // the render that followed the decode is not needed
  const RenderOutput out = madeAhead_.takeInto(target(), viewBuffer_);
  if (!out.drawn) return false;
  // The zoom centres are reset to -1, as renderPanel does after a whole-photo render.
  session_.displayed.zoomCentreX = session_.displayed.zoomCentreY = -1;
  // The third field is true because the view made ahead is already sharpened, so showRendered
  // tells finishRender not to sharpen again.
  showRendered(placement, {out.fit, out.highQuality, true, out.displayedWidth,
                           out.displayedHeight, out.magnification, false});
  return true;
}

void PhotoView::panoramaModeChanged() {
  // Over panels the pointer is a hand, also while dragging.
  if (session_.panoramaMode != 0) {
    form_.viewImage().setCursor(Qt::PointingHandCursor);
    form_.viewImage().setDragCursor(Qt::PointingHandCursor);
  } else {
    form_.viewImage().setCursor(Qt::ArrowCursor);
    form_.viewImage().setDragCursor(Qt::DragMoveCursor);
  }
}

void PhotoView::showWhole() {
  if (!session_.displayed.shown()) return;
  // Clearing zoomed sends rerender through the whole-photo path of renderPanel.
  session_.displayed.zoomed = false;
  rerender();
  form_.repaint();
}

void PhotoView::beginPan() {
  // Dragging is only set for a magnified single photo; endPan does nothing when it is left false.
  zoom_.dragging = session_.panoramaMode == 0 && session_.displayed.shown() &&
                   session_.displayed.zoomed;
}

void PhotoView::panTo(QPoint previous, QPoint current) {
  if (!PanZoom(zoom_, previous.x(), previous.y(), current.x(), current.y())) return;
  // The window follows the pointer unsharpened; the drag's end sharpens it once.
  if (!ShowZoomWindow(zoom_, session_.displayed, target())) return;
  // target() drew into the full-screen picture when that window is open, so the repaint goes
  // there; otherwise it goes to the main view.
  targetChanged();
  if (fullScreen_)
    fullScreen_->repaintView();
  else
    form_.viewImage().repaint();
}

void PhotoView::endPan() {
  if (!zoom_.dragging) return;
  zoom_.dragging = false;
  setBusy(true);
  // The whole view is treated as one panel. When the last render was not high quality,
  // finishRender only clears the histogram and does not sharpen.
  finishRender({1, 0, 0, viewSize().width, viewSize().height}, lastRenderHighQuality_, true);
  targetChanged();
  setBusy(false);
}

void PhotoView::ToggleWideMode() {
  wideMode_ = !wideMode_;
  form_.editBar().setWideChecked(wideMode_);
  form_.repaint();
  // ZoomInput carries no wide mode, so a magnified photo is not rendered again; only a photo shown
  // whole is.
  if (session_.displayed.shown() && !session_.displayed.zoomed) {
    setBusy(true);
    rerender();
    setBusy(false);
  }
}

void PhotoView::QualityModeCommand(int mode) {
  // The menu check, the saved setting and the captions are all updated before the render, which
  // reads the new mode.
  form_.checkQualityMenu(mode);
  session_.settings.qualityMode = mode;
  saveSettings();
  form_.UpdateModeCaptions();
  if (session_.displayed.shown()) {
    setBusy(true);
    rerender();
    activeComments().RedrawComments();
    setBusy(false);
  }
}

int PhotoView::panoramaMode() const { return session_.panoramaMode; }

ViewSize PhotoView::viewSize() const {
  // The same order as target(): a running slideshow's frame first, then the full screen, then the
  // main view.
  if (const Bitmap* frame = slideFrame()) return {frame->width(), frame->height()};
  if (fullScreen_) return fullScreen_->viewSize();
  return {form_.DisplayWidth(), form_.DisplayHeight()};
}

Bitmap& PhotoView::target() {
  if (Bitmap* frame = slideFrame()) return *frame;
  if (fullScreen_) return fullScreen_->picture();
  return form_.viewPicture();
}

void PhotoView::targetChanged() {
  if (slideFrame()) return;  // the frame is shown by the transition
  if (fullScreen_)
    fullScreen_->pictureChanged();
  else
    form_.viewPictureChanged();
}

CommentImages& PhotoView::activeComments() {
  return fullScreen_ ? fullScreen_->comments() : comments_;
}

void PhotoView::hideCommentImages() {
  comments_.HideCommentImages();
  if (fullScreen_) fullScreen_->comments().HideCommentImages();
}

void PhotoView::setBusy(bool busy) {
  if (busy) {
    // The depth counts nested calls. For example, two setBusy(true) calls and one setBusy(false)
    // keep the wait pointer, and the second false restores it; a false at depth 0 is ignored.
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

// Moving the pointer to where it already is lets the widgets under it take up hover as the view
// now stands.
void PhotoView::refreshHover() { QCursor::setPos(QCursor::pos()); }

void PhotoView::clearInfoLabels() { form_.infoBar().clearPhoto(); }

void PhotoView::setFileNameLabels(const FileNameLabels& labels) {
  form_.infoBar().setFileName(labels);
}

void PhotoView::setSizeLabel(const std::string& text) { form_.infoBar().setSize(text); }

void PhotoView::showInfo(const PhotoInfo& info) { form_.infoBar().show(info); }

void PhotoView::clearHistogram() {
  form_.ClearHistogram();
  histogramShown_ = false;
}

void PhotoView::fillTargetBlack() {
  target().fill({0, 0, 0});
  targetChanged();
}

int PhotoView::effectiveSharpnessLevel() {
  return effectiveSharpness(&session_.displayed, session_.settings.sharpness);
}

bool PhotoView::readLmkEdits(const std::string& lmkFile, const Bitmap& source,
                             DisplayedPhoto& photo) {
  // zoom_ takes the file's stored zoom only after a successful read; on failure it keeps its
  // values.
  if (!lmkEdits_.readLmkEdits(lmkFile, source, photo)) return false;
  zoom_.scale = lmkEdits_.lastZoom().scale;
  zoom_.magnification = lmkEdits_.lastZoom().magnification;
  return true;
}

void PhotoView::renderPanel(const PanelPlacement& placement) {
  // A magnified photo takes the zoom path. Otherwise a view made ahead is used when it fits, and
  // only then is the panel rendered here.
  if (session_.displayed.zoomed) return renderZoomedPanel(placement);
  if (takeViewMadeAhead(placement)) return;
  DisplayedPhoto& photo = session_.displayed;
  // A photo shown fast may lack rows that this render would read: they are decoded first.
  const Bitmap& source = loader_.source().forRows([&](int width, int height) {
    return sourceRowsRead(width, height, photo, placement.width, placement.height, wideMode_,
                          session_.settings.qualityMode);
  });
  RenderInput in{source, photo, placement.width, placement.height, placement.x,
                 placement.y, wideMode_, session_.settings.qualityMode,
                 session_.settings.colourEffect};
  const RenderOutput out = renderAhead_.render(in, target(), viewBuffer_);
  // A render that draws nothing leaves the zoom state, the labels and the histogram as they were.
  if (!out.drawn) return;
  photo.zoomed = false;
  photo.zoomCentreX = photo.zoomCentreY = -1;
  showRendered(placement, {out.fit, out.highQuality, false, out.displayedWidth,
                           out.displayedHeight, out.magnification, false});
}

void PhotoView::renderZoomedPanel(const PanelPlacement& placement) {
  renderAhead_.cancel();  // nothing made ahead writes the view buffer meanwhile
  DisplayedPhoto& photo = session_.displayed;
  const ZoomInput in{loader_.sourceImage(), photo, placement.width, placement.height,
                     placement.x, placement.y, session_.settings.qualityMode,
                     session_.settings.colourEffect};
  const ZoomOutput out = RenderZoomed(in, zoom_, target());
  if (!out.drawn) {
    // A magnification that cannot be held shows the whole photo instead.
    photo.zoomed = false;
    // zoomed is cleared first, so renderPanel takes the whole-photo path and does not come back
    // here.
    return renderPanel(placement);
  }
  showRendered(placement, {out.fit, out.highQuality, false, out.displayedWidth,
                           out.displayedHeight, out.magnification, true});
}

void PhotoView::showRendered(const PanelPlacement& placement, const RenderedView& view) {
  // fit_ feeds the histogram region, lastRenderHighQuality_ feeds endPan and drawHistogram, and
  // lastView_ feeds the labels of showRevealedInfo.
  fit_ = view.fit;
  lastRenderHighQuality_ = view.highQuality;
  lastView_ = view;
  finishRender(placement, view.highQuality, !view.sharpened);
  // A photo rendered for the slideshow gets its labels when the transition has revealed it.
  if (!slideFrame()) {
    if (session_.panoramaMode == 0)
      setSizeLabel(std::to_string(view.width) + "x" + std::to_string(view.height));
    renderLabels(placement, view.magnification, view.zoomed);
  }
  targetChanged();
}

void PhotoView::finishRender(const PanelPlacement& placement, bool highQuality, bool sharpen) {
  // A fast render is not sharpened and leaves no histogram; sharpening and the histogram follow
  // only a high-quality render.
  if (!highQuality) return clearHistogram();
  if (sharpen)
    ApplySharpness(target(), placement.x, placement.y, placement.width, placement.height,
                   effectiveSharpnessLevel());
  // The slideshow draws the histogram after the reveal; the full screen leaves it alone.
  if (slideFrame() || fullScreen_) return;
  // A panorama, or histogram mode 0, clears the histogram; any other mode draws it at once.
  if (session_.panoramaMode != 0 || session_.settings.histogramMode == 0)
    clearHistogram();
  else
    drawHistogram();
}

DecodeObserver* PhotoView::decodeObserver(const PanelPlacement& placement,
                                          const DisplayedPhoto& photo) {
  // The high-quality render of a single photo follows its decode on a second core. A
  // Lumika-format file's edits are only known after the decode.
  if (session_.panoramaMode != 0 || session_.settings.qualityMode != 0 ||
      lowerExtension(photo.fileName) == ".lmk")
    return nullptr;
  // A view made ahead for it needs no render at all.
  if (madeAhead_.holds(joinPath(photo.folder, photo.fileName), viewSettingsFor(photo)))
    return nullptr;
  // The armed render gets the same inputs renderPanel would build, and the loader receives
  // renderAhead_ as the observer of the decode.
  const RenderInput in{loader_.sourceImage(), photo, placement.width, placement.height,
                       placement.x, placement.y, wideMode_, session_.settings.qualityMode,
                       session_.settings.colourEffect};
  renderAhead_.arm(in, target(), viewBuffer_);
  return &renderAhead_;
}

RowChoice PhotoView::decodeRows(const PanelPlacement& placement, const DisplayedPhoto& photo) {
  // Only a single photo in fast mode, rendered in the view: a slideshow or a panorama reads
  // its photos whole.
  if (session_.panoramaMode != 0 || slideRunning() || session_.settings.qualityMode == 0 ||
      photo.zoomed)
    return {};
  // An empty RowChoice reads the whole photo. The lambda copies the photo, the placement, the wide
  // mode and the quality, so later changes do not alter which rows are asked for.
  return [photo, placement, wide = wideMode_, quality = session_.settings.qualityMode](
             int width, int height) {
    return sourceRowsRead(width, height, photo, placement.width, placement.height, wide, quality);
  };
}

void PhotoView::renderLabels(const PanelPlacement& placement, int magnification, bool zoomed) {
  // The title is set to the same fixed text after each render.
  form_.setWindowTitle(QStringLiteral("Lumika２"));
  if (session_.panoramaMode == 0) {
    magnificationLabels(magnification, zoomed);
    form_.editBar().setState(zoomed ? QStringLiteral("【ズームモード】")
                                    : QStringLiteral("【通常モード】"));
    // A magnified photo is moved about by dragging it.
    form_.viewImage().setCursor(zoomed ? Qt::SizeAllCursor : Qt::ArrowCursor);
    form_.viewImage().setDragCursor(zoomed ? Qt::SizeAllCursor : Qt::DragMoveCursor);
  } else if (placement.x == 0 && placement.y == 0) {
    form_.editBar().showPanorama();
    form_.editBar().setState(QStringLiteral("【パノラマ】"));
    form_.infoBar().clearSize();
  }
}

void PhotoView::magnificationLabels(int magnification, bool zoomed) {
  form_.editBar().showMagnification(magnification, zoomed);
}

void PhotoView::showRevealedInfo() {
  // The labels are cleared first, so each early return below leaves only what was set before it.
  clearInfoLabels();
  if (session_.panoramaMode != 0) {
    setFileNameLabels({"【パノラマ】", "", ""});
    setSizeLabel("");
    return;
  }
  const PhotoList& list = session_.list;
  // A position outside the list leaves the labels cleared.
  if (list.position < 1 || list.position > list.count()) return;
  const std::string path = list.entryPath(list.position);
  setFileNameLabels(SetFileNameLabels(path));
  if (list.entry(list.position).unreadable) {
    setSizeLabel("読み込みエラー");
    return;
  }
  // Size and magnification come from the last showRendered, which skipped them while the slideshow
  // frame was the target.
  setSizeLabel(std::to_string(lastView_.width) + "x" + std::to_string(lastView_.height));
  magnificationLabels(lastView_.magnification, lastView_.zoomed);
  // A member of an archive is read from a copy that goes again at once.
  PhotoSource source(path, session_.paths.tempDir);
  // A bad archive shows an error box and no photo information.
  if (!source.badArchive().empty()) {
    showErrorBox(notZipMessage(source.badArchive()));
    return;
  }
  // For a Lumika-format file the information is read from its photo file; otherwise it is read
  // from the file the source gives.
  const PhotoInfoResult info = readPhotoInfo(source.isLmk() ? source.photoFile() : source.file());
  if (info.ok()) showInfo(info.info);
}

void PhotoView::keepZoomShare(int fromViewWidth, int toViewWidth) {
  if (!session_.displayed.shown() || !session_.displayed.zoomed) return;
  const ZoomShare share = lumika::keepZoomShare(zoom_.scale, zoom_.displayedWidth,
                                                zoom_.displayedHeight, fromViewWidth, toViewWidth);
  // When the share is not taken, the scale and magnification stay as they were.
  if (!share.taken) return;
  zoom_.scale = share.scale;
  zoom_.magnification = share.magnification;
}

void PhotoView::repaint() {
  form_.repaint();
  if (fullScreen_) fullScreen_->repaintView();
}

void PhotoView::showErrorBox(const std::string& text) {
  // The window is repainted before the modal box so it is drawn behind it.
  form_.repaint();
  session_.platform.showErrorBox(text);
}

AppSettings& PhotoView::settings() { return session_.settings; }

void PhotoView::saveSettings() { session_.saveSettings(form_.currentPos()); }

void PhotoView::refreshModeCaptions() { form_.UpdateModeCaptions(); }

void PhotoView::checkEffectMenu(int effect) { form_.checkEffectMenu(effect); }

void PhotoView::checkSharpnessMenu(int level) { form_.checkSharpnessMenu(level); }

DisplayedPhoto* PhotoView::displayedPhoto() {
  // Null when no photo is shown, so the effect commands have nothing to change.
  return session_.displayed.shown() ? &session_.displayed : nullptr;
}

void PhotoView::rerender() {
  // Nothing happens without a shown photo and a loaded source. A panorama is laid out again
  // through the loader instead of one panel render.
  if (!session_.displayed.shown() || loader_.source().empty()) return;
  if (session_.panoramaMode != 0) {
    loader_.ShowPhoto(0, session_.settings.stripDirection);
    return;
  }
  renderPanel({1, 0, 0, viewSize().width, viewSize().height});
}

void PhotoView::sharpenOnly() {
  // Only in high-quality mode; the whole view is sharpened in place.
  if (session_.settings.qualityMode != 0) return;
  ApplySharpness(target(), 0, 0, viewSize().width, viewSize().height, effectiveSharpnessLevel());
  targetChanged();
  repaint();
}

void PhotoView::drawHistogram() {
  renderAhead_.cancel();  // a render made ahead and never used stops writing the view buffer
  const int VW = viewSize().width, VH = viewSize().height;
  // The fast path and the zoom draw straight into the view; the high-quality one leaves the
  // unsharpened picture in the view buffer.
  const bool zoomed = session_.displayed.zoomed;
  // At three bytes per pixel, a view 800 wide copies 2400 bytes per row into the buffer before the
  // histogram reads it.
  if (!lastRenderHighQuality_ || zoomed) {
    viewBuffer_.resize(VW, VH);
    const Bitmap& view = target();
    for (int y = 0; y < VH; ++y)
      std::copy(view.row(y), view.row(y) + 3 * VW, viewBuffer_.row(y));
  }
  // A magnified photo is measured over its zoomed size in the view; a photo shown whole is
  // measured over the area in fit_.
  const HistogramBins bins = computeHistogram(
      viewBuffer_, zoomed ? zoomHistogramRegion(VW, VH, zoom_.zoomedWidth, zoom_.zoomedHeight)
                          : histogramRegion(fit_, VW, VH));
  DrawHistogram(bins, form_.histogramPicture());
  form_.histogramPictureChanged();
  histogramShown_ = true;
}

bool PhotoView::ready() { return session_.appReady; }

}  // namespace lumika
