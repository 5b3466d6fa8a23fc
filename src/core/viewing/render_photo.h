#pragma once
// RenderPhoto: one view of the photo, drawn into a target picture at an origin. The photo is
// rotated, fitted into the view (whole with black bars, or filling the view in wide mode),
// shrunk with a box filter (high quality) or by nearest neighbour (fast), and coloured.
// Sharpening and the histogram are the caller's next steps; the output says what they need.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/viewing/bitmap.h"
#include "core/library/displayed_photo.h"
#include "core/viewing/fit_info.h"

namespace lumika {

struct RenderInput {
  const Bitmap& source;         // the decoded photo, unrotated
  const DisplayedPhoto& photo;  // rotation and edits
  int viewWidth = 0;            // VW
  int viewHeight = 0;           // VH
  int originX = 0;              // where the view starts inside the target
  int originY = 0;
  bool wideMode = false;
  int qualityMode = 0;   // 0 high quality, anything else fast
  int globalEffect = 0;  // used when the photo has no effect of its own
};

struct RenderOutput {
  bool drawn = false;  // false: the view is empty or does not fit the target; nothing written
  FitInfo fit;
  int displayedWidth = 0;  // the photo's size after rotation
  int displayedHeight = 0;
  int magnification = 100;  // per cent
  int effect = 0;           // the effective effect
  // The high-quality path ran: the caller sharpens the view and may draw the histogram, and
  // the view buffer holds the picture before sharpening.
  bool highQuality = false;
  // The view buffer was filled at the view size (high quality or a rotated photo).
  bool usedViewBuffer = false;
};

// Renders into `target`, which the caller has sized to at least (originX + VW) x
// (originY + VH). `viewBuffer` is a long-lived working picture; it is resized to VW x VH when
// it is used. The zoom state of the photo is the caller's to reset.
RenderOutput RenderPhoto(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer);

// The source rows that RenderPhoto of a sourceWidth x sourceHeight photo reads with these
// inputs, ascending, when it reads only some of them: the fast mode samples one source row per
// view row (per view column of a photo turned a quarter). nullopt when it may read any row
// (high quality).
std::optional<std::vector<int>> sourceRowsRead(int sourceWidth, int sourceHeight,
                                               const DisplayedPhoto& photo, int viewWidth,
                                               int viewHeight, bool wideMode, int qualityMode);

// RenderPhoto in steps, so that the box filter of the high-quality path can run while the
// photo is still being decoded (render_ahead.h). It is made once the source has its final
// size: its pixels are not read yet. The box filter of a photo that is not turned a quarter
// is split into bands (view rows), ordered so that the last source row each band reads never
// decreases (bands below or above the photo read none); renderBands may render them, on
// another thread, once those rows are final.
// finish then renders the bands not done and completes the render. RenderPhoto is made of
// these steps, so the two give the same pixels. in.source, target and viewBuffer must outlive
// it; in.photo is read only here.
class StagedRender {
 public:
  StagedRender(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer);
  ~StagedRender();
  StagedRender(const StagedRender&) = delete;
  StagedRender& operator=(const StagedRender&) = delete;

  // The bands that can be rendered before finish (0: everything is done in finish).
  int bandCount() const;
  // The last source row that band 0 <= band < bandCount() reads; -1 when it reads none.
  int lastSourceRow(int band) const;
  // Renders bands begin..end-1 into the view buffer.
  void renderBands(int begin, int end);
  // Renders bands done..bandCount()-1 (bands 0..done-1 were rendered) and the rest, as
  // RenderPhoto does.
  RenderOutput finish(int done);

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

}  // namespace lumika
