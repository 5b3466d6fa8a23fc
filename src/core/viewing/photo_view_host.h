#pragma once
// What showing a photo asks of the window that shows it: the state of the view, the labels of
// the information bar, the cursor, and the drawing steps that belong to the renderer.
#include <string>

#include "core/viewing/decode_observer.h"
#include "core/library/displayed_photo.h"
#include "core/viewing/file_name_labels.h"
#include "core/viewing/photo_info.h"
#include "core/viewing/row_request.h"

namespace lumika {

// Where one panel of the view is drawn: the whole target in single mode, a half or a quarter
// of it in panorama mode.
struct PanelPlacement {
  int panel = 1;  // 1..4
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool operator==(const PanelPlacement&) const = default;
};

struct ViewSize {
  int width = 0, height = 0;
};

class PhotoViewHost {
 public:
  virtual ~PhotoViewHost() = default;

  // State of the view.
  virtual bool slideRunning() const = 0;  // renders go to the slideshow frame
  virtual bool fullScreenOpen() const = 0;
  virtual int panoramaMode() const = 0;   // 0 single, 1 two photos, 2 two reversed, 3 four
  virtual ViewSize viewSize() const = 0;  // the render target's size

  // The hourglass cursor (a hidden cursor stays hidden); refreshHover sets the pointer to its
  // own position so that hover feedback is recomputed.
  virtual void setBusy(bool busy) = 0;
  // The desktop's standard error box (an archive that is no ZIP file).
  virtual void showErrorBox(const std::string& text) = 0;
  virtual void refreshHover() = 0;

  // Information bar.
  virtual void clearInfoLabels() = 0;  // date, time, camera, maker, exposure, flash, ext, size
  // Sets FileNameLbl and ExtNameLbl with their hints; FileNameLbl gets the full width.
  virtual void setFileNameLabels(const FileNameLabels& labels) = 0;
  virtual void setSizeLabel(const std::string& text) = 0;
  // Fills the Exif labels (FileNameLbl narrows when info.dateFound).
  virtual void showInfo(const PhotoInfo& info) = 0;

  // The name tag of a thumbnail: shown again for the strip's fourth slot before a photo is
  // shown, taken down after.
  virtual void reshowThumbNameLabel() = 0;
  virtual void takeDownThumbNameLabel() = 0;

  // Drawing.
  virtual void hideCommentImages() = 0;
  virtual void clearHistogram() = 0;
  virtual void fillTargetBlack() = 0;
  // Renders the loader's source image with its displayed photo into the placement: the zoom
  // renderer when the displayed photo is zoomed, else the fit renderer, with sharpness and
  // histogram.
  virtual void renderPanel(const PanelPlacement& placement) = 0;
  // What follows the decode of the photo that renderPanel(placement) will show as `photo`
  // (a render made ahead, say); nullptr for nothing.
  virtual DecodeObserver* decodeObserver(const PanelPlacement& placement,
                                         const DisplayedPhoto& photo) {
    return nullptr;
  }
  // The rows of the photo that renderPanel(placement) will read when it shows it as `photo`,
  // asked when no observer follows the decode: the decode may leave the others out. Empty
  // for every row.
  virtual RowChoice decodeRows(const PanelPlacement& placement, const DisplayedPhoto& photo) {
    return {};
  }
  // Draws the displayed photo's comment for a panel, with the full view size.
  virtual void drawComment(int panel) = 0;
  virtual void repaint() = 0;
};

}  // namespace lumika
