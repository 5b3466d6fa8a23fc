#include "core/viewing/render_zoomed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/library/lmk_file.h"
#include "core/viewing/colour_pipeline.h"
#include "support/random_bitmap.h"
#include "support/reference/zoom_reference.h"

namespace lumika {
namespace {

// A zoom set up as the window sets it: scale and magnification, and the flag of a rotate.
ZoomView zoomAt(double scale, int magnification, bool afterRotation = false) {
  ZoomView z;
  z.scale = scale;
  z.magnification = magnification;
  z.afterRotation = afterRotation;
  return z;
}

// The zoom of a Lumika-format file with the given factor and centre.
ZoomView zoomOfFile(int w, int h, double factor, int VW, DisplayedPhoto& photo, int centreX = -1,
                    int centreY = -1) {
  LmkFile file;
  file.zoomed = true;
  file.magnificationFactor = factor;
  file.zoomCentreX = centreX;
  file.zoomCentreY = centreY;
  const LmkZoom z = lmkZoom(file, w, h, VW);
  photo.zoomCentreX = z.centreX;
  photo.zoomCentreY = z.centreY;
  return zoomAt(z.scale, z.magnification);
}

struct ViewSetup {
  int VW, VH, originX, originY;
  int quality;
  int globalEffect;
};

// Renders with the fast renderer and the reference from the same start and checks that
// everything they produce is equal: the target, ZoomImage (made whole on demand), the zoom's
// geometry, the photo's zoom state and the output. Then both follow the same drag, which
// walks to every side and corner in steps short and long enough to leave the part at hand
// partly or wholly, and are compared after every step.
void expectSameAsReference(const Bitmap& photo, const DisplayedPhoto& edits, const ZoomView& start,
                           const ViewSetup& s, const Bitmap& startTarget,
                           const std::string& label) {
  DisplayedPhoto fastPhoto = edits, refPhoto = edits;
  ZoomView fast = start;
  ReferenceZoom ref{start, {}};
  Bitmap fastTarget = startTarget, refTarget = startTarget;
  const ZoomInput fastIn{photo,     fastPhoto, s.VW,      s.VH,
                         s.originX, s.originY, s.quality, s.globalEffect};
  const ZoomInput refIn{photo,     refPhoto,  s.VW,      s.VH,
                        s.originX, s.originY, s.quality, s.globalEffect};
  const ZoomOutput a = RenderZoomed(fastIn, fast, fastTarget);
  const ZoomOutput b = RenderZoomedReference(refIn, ref, refTarget);
  ASSERT_TRUE(a.drawn) << label;
  ASSERT_TRUE(b.drawn) << label;
  ASSERT_EQ(a.displayedWidth, b.displayedWidth) << label;
  ASSERT_EQ(a.displayedHeight, b.displayedHeight) << label;
  ASSERT_EQ(a.magnification, b.magnification) << label;
  ASSERT_EQ(a.effect, b.effect) << label;
  ASSERT_EQ(a.highQuality, b.highQuality) << label;
  ASSERT_EQ(a.fit.scale, b.fit.scale) << label;
  ASSERT_EQ(fast.zoomedWidth, ref.zoomedWidth) << label;
  ASSERT_EQ(fast.zoomedHeight, ref.zoomedHeight) << label;
  ASSERT_EQ(fast.reduction, ref.reduction) << label;
  ASSERT_EQ(fast.imageWidth, ref.ZoomImage.width()) << label;
  ASSERT_EQ(fast.imageHeight, ref.ZoomImage.height()) << label;
  Bitmap whole;
  ASSERT_EQ(WholeZoomImage(fast, whole), !ref.ZoomImage.empty()) << label;
  ASSERT_TRUE(whole.samePixels(ref.ZoomImage)) << label;
  ASSERT_EQ(fast.scrollX, ref.scrollX) << label;
  ASSERT_EQ(fast.scrollY, ref.scrollY) << label;
  ASSERT_TRUE(fastTarget.samePixels(refTarget)) << label;
  ASSERT_TRUE(fastPhoto.zoomed && refPhoto.zoomed) << label;
  ASSERT_EQ(fastPhoto.zoomCentreX, refPhoto.zoomCentreX) << label;
  ASSERT_EQ(fastPhoto.zoomCentreY, refPhoto.zoomCentreY) << label;
  ASSERT_FALSE(fast.afterRotation) << label;

  fast.dragging = ref.dragging = true;
  // Each move is (previous pointer, current pointer); the window moves against the pointer.
  const int moves[][4] = {
      {10, 10, 3, 1},     {3, 1, 30, 40},       // a little right and down, then back
      {0, 0, 5000, 5000},                       // the top-left corner
      {0, 0, -70, 0},     {0, 0, -70, -45},     {0, 0, 0, -130}, {0, 0, 90, 20},
      {0, 0, -5000, -5000},                     // the bottom-right corner
      {0, 0, 33, 0},      {0, 0, 0, 66},        {0, 0, -300, 200},
      {0, 0, 0, -5000},   {0, 0, 5000, 0},      // the bottom-left corner
      {0, 0, -5000, 5000},                      // the top-right corner
  };
  for (const auto& m : moves) {
    if (PanZoom(fast, m[0], m[1], m[2], m[3])) ShowZoomWindow(fast, fastPhoto, fastTarget);
    if (PanZoom(ref, m[0], m[1], m[2], m[3])) ShowZoomWindowReference(ref, refPhoto, refTarget);
    ASSERT_EQ(fast.scrollX, ref.scrollX) << label;
    ASSERT_EQ(fast.scrollY, ref.scrollY) << label;
    ASSERT_TRUE(fastTarget.samePixels(refTarget)) << label;
    ASSERT_EQ(fastPhoto.zoomCentreX, refPhoto.zoomCentreX) << label;
    ASSERT_EQ(fastPhoto.zoomCentreY, refPhoto.zoomCentreY) << label;
  }
}

// The colour settings the comparisons walk through: no colour processing, chrome by the global
// setting, the photo's own sepia with tone edits, black and white with the opposite edits.
struct Colour {
  int ownEffect, globalEffect, brightness, contrast;
};
constexpr Colour kColours[] = {
    {0, kEffectNormal, 0, 256},
    {0, kEffectChrome, 0, 256},
    {kEffectSepia, kEffectChrome, 25, 300},
    {kEffectBlackWhite, kEffectNormal, -30, 200},
};

std::string describe(int w, int h, uint8_t rotation, double scale, int mag, int quality,
                     const Colour& c, const ViewSetup& s, bool afterRotation) {
  return std::to_string(w) + "x" + std::to_string(h) + " rot " + std::to_string(rotation) +
         " scale " + std::to_string(scale) + " mag " + std::to_string(mag) + " quality " +
         std::to_string(quality) + " effect " + std::to_string(c.ownEffect) + "/" +
         std::to_string(c.globalEffect) + " tone " + std::to_string(c.brightness) + "/" +
         std::to_string(c.contrast) + " view " + std::to_string(s.VW) + "x" + std::to_string(s.VH) +
         (afterRotation ? " after rotation" : "");
}

// Small photos at scales on both sides of every step of the renderer (2, 1, 0.5, 0.25) and at
// 800 % (window reduction 2), every rotation, both qualities, each colour setting, views
// smaller and larger than the magnified photo at an origin inside a larger target, zoom
// centres in the middle, given, on the edge and half given.
TEST(RenderZoomed, MatchesThePixelByPixelRenderer) {
  std::mt19937 rng(20261214);
  const int photos[][2] = {{37, 23}, {23, 37}, {50, 41}};
  const double scales[] = {3.3,  2.02, 2.0,  1.98, 1.5,  1.02, 1.0,  0.98, 0.75,
                           0.52, 0.5,  0.48, 0.3,  0.26, 0.25, 0.24, 0.125};
  const uint8_t rotations[] = {0, 1, 2, 255};
  const int views[][2] = {{40, 30}, {97, 61}};
  int k = 0;
  for (const auto& size : photos) {
    const Bitmap photo = randomPhoto(size[0], size[1], rng);
    for (const auto& view : views) {
      const int originX = 3 + view[0] % 5, originY = 2 + view[1] % 3;
      Bitmap startTarget(originX + view[0] + 4, originY + view[1] + 3);
      scribble(startTarget, rng);
      for (uint8_t rotation : rotations) {
        for (double scale : scales) {
          for (int quality = 0; quality < 2; ++quality, ++k) {
            const Colour& c = kColours[k % 4];
            DisplayedPhoto edits;
            edits.rotation = rotation;
            edits.effect = c.ownEffect;
            edits.brightness = c.brightness;
            edits.contrast = c.contrast;
            const int centres[][2] = {{-1, -1}, {size[0] / 3, size[1] / 4}, {0, 1000}, {-1, 5}};
            edits.zoomCentreX = centres[k % 4][0];
            edits.zoomCentreY = centres[k % 4][1];
            const int mag = nearest(100 / scale);
            const bool afterRotation = k % 3 == 0;
            const ViewSetup s{view[0], view[1], originX, originY, quality, c.globalEffect};
            expectSameAsReference(
                photo, edits, zoomAt(scale, mag, afterRotation), s, startTarget,
                describe(size[0], size[1], rotation, scale, mag, quality, c, s, afterRotation));
          }
        }
      }
    }
  }
}

// Photos of just under and just over 1,392,640 pixels: at 400 % and between 200 % and 400 %
// the large one is doubled once less, and from 400 % it is shown through a larger reduction
// factor. The pixels are compared in the branches that only a large photo takes (one doubling
// shown through reduction 2, one doubling stretched up); the sizes everywhere.
TEST(RenderZoomed, LargePhotoThreshold) {
  std::mt19937 rng(5);
  const Bitmap under = randomPhoto(1392, 1000, rng);  // 1,392,000 pixels
  const Bitmap over = randomPhoto(1393, 1000, rng);   // 1,393,000 pixels
  struct Case {
    const Bitmap* photo;
    uint8_t rotation;
    double scale;
    int quality;
    int colour;
    bool compare;                 // with the reference
    int imageWidth, imageHeight;  // of ZoomImage; turned a quarter the photo is 1000 wide
    int reduction;
  };
  const Case cases[] = {
      {&over, 0, 0.25, 0, 2, true, 2 * 1393, 2 * 1000, 2},    // one doubling
      {&under, 0, 0.25, 0, 0, false, 4 * 1392, 4 * 1000, 1},  // two doublings
      {&under, 1, 0.45, 0, 1, false, 2222, 3093, 1},          // 4W x 4H stretched down to the zoom
      {&over, 255, 0.45, 0, 3, true, 2222, 3096, 1},          // 2W x 2H stretched up
      {&over, 0, 0.25, 1, 2, true, 2786, 2000, 2},
      {&under, 2, 0.25, 1, 1, false, 5568, 4000, 1},
      {&over, 0, 0.125, 1, 0, false, 2786, 2000, 4},  // 11144 x 8000 div 4
      {&under, 0, 0.125, 1, 0, false, 5568, 4000, 2},
  };
  for (const Case& c : cases) {
    const Colour& colour = kColours[c.colour];
    DisplayedPhoto edits;
    edits.rotation = c.rotation;
    edits.effect = colour.ownEffect;
    edits.brightness = colour.brightness;
    edits.contrast = colour.contrast;
    const int mag = nearest(100 / c.scale);
    const ViewSetup s{64, 48, 0, 0, c.quality, colour.globalEffect};
    const Bitmap startTarget(64, 48);
    const std::string label = describe(c.photo->width(), c.photo->height(), c.rotation, c.scale,
                                       mag, c.quality, colour, s, false);
    if (c.compare)
      expectSameAsReference(*c.photo, edits, zoomAt(c.scale, mag), s, startTarget, label);
    DisplayedPhoto photo = edits;
    ZoomView zoom = zoomAt(c.scale, mag);
    Bitmap target(64, 48);
    RenderZoomed({*c.photo, photo, 64, 48, 0, 0, c.quality, colour.globalEffect}, zoom, target);
    EXPECT_EQ(zoom.imageWidth, c.imageWidth) << label;
    EXPECT_EQ(zoom.imageHeight, c.imageHeight) << label;
    EXPECT_EQ(zoom.reduction, c.reduction) << label;
  }
}

// Whatever the scale, ZoomImage is the magnified photo divided by R, so the view shows the
// part and the size that the magnification label says: a large photo at a scale just above
// 0.25 whose label rounds to 400 % (R = 2), one below 0.25 doubled twice after a rotate
// command (R = 2), and one between the steps (as the full screen computes it).
TEST(RenderZoomed, ShowsThePartAndSizeItsMagnificationSays) {
  // Red counts columns and green rows: a view pixel tells which photo pixel it shows.
  Bitmap source(1600, 1200);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x)
      source.setPixel(
          x, y, {static_cast<uint8_t>(x * 255 / 1599), static_cast<uint8_t>(y * 255 / 1199), 0});
  DisplayedPhoto fromFile;
  struct Case {
    const char* what;
    ZoomView zoom;
    int magnification;
  };
  const Case cases[] = {
      {"factor 7.995", zoomOfFile(1600, 1200, 7.995, 800, fromFile), 400},
      {"after a rotate", zoomAt(0.2, 500, true), 500},
      {"between the steps", zoomAt(100 / 523.0, 523), 523},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoomView zoom = c.zoom;
    ASSERT_EQ(zoom.magnification, c.magnification);
    DisplayedPhoto photo;
    Bitmap target(800, 600);
    ASSERT_TRUE(RenderZoomed({source, photo, 800, 600, 0, 0, 0, 0}, zoom, target).drawn);
    EXPECT_EQ(zoom.reduction, 2);
    EXPECT_EQ(zoom.imageWidth, zoom.zoomedWidth / 2);
    EXPECT_EQ(zoom.imageHeight, zoom.zoomedHeight / 2);
    // The middle of the view shows the middle of the photo, and a view pixel d away shows
    // the photo pixel d / magnification away.
    const double perViewPixel = 100.0 / c.magnification;
    for (int vy : {0, 300, 599})
      for (int vx : {0, 200, 400, 600, 799}) {
        const double x = 800 + (vx - 400) * perViewPixel, y = 600 + (vy - 300) * perViewPixel;
        const Rgb shown = target.pixel(vx, vy);
        EXPECT_NEAR(shown.r, x * 255 / 1599, 2) << vx << "," << vy;
        EXPECT_NEAR(shown.g, y * 255 / 1199, 2) << vx << "," << vy;
      }
  }
}

// The zoom holds pictures of the view's size, never the magnified photo: a 1200 x 900 photo
// at 400 % is 4800 x 3600 magnified, but a 200 x 150 view and a long drag over it keep at hand
// only the part shown and a margin; saving it whole still gets all of it.
TEST(RenderZoomed, HoldsOnlyWhatTheViewShows) {
  std::mt19937 rng(12);
  const Bitmap source = randomPhoto(1200, 900, rng);
  for (int quality = 0; quality < 2; ++quality) {
    DisplayedPhoto photo;
    ZoomView zoom = zoomAt(0.25, 400);
    Bitmap target(200, 150);
    ASSERT_TRUE(
        RenderZoomed({source, photo, 200, 150, 0, 0, quality, kEffectChrome}, zoom, target).drawn);
    ASSERT_EQ(zoom.imageWidth, 4800);
    EXPECT_EQ(zoom.held.width(), 200);
    EXPECT_EQ(zoom.held.height(), 150);
    zoom.dragging = true;
    for (int i = 0; i < 400; ++i) {
      const int dx = i < 100 ? 23 : i < 200 ? -17 : i < 300 ? 5 : -29;
      const int dy = i < 100 ? 11 : i < 200 ? -31 : i < 300 ? 19 : 7;
      if (PanZoom(zoom, 0, 0, dx, dy)) ShowZoomWindow(zoom, photo, target);
      ASSERT_LE(zoom.held.width(), 2 * 200) << i;
      ASSERT_LE(zoom.held.height(), 2 * 150) << i;
    }
    Bitmap whole;
    ASSERT_TRUE(WholeZoomImage(zoom, whole));
    EXPECT_EQ(whole.width(), 4800);
    EXPECT_EQ(whole.height(), 3600);
  }
}

// The photo is read again while panning; one whose size has changed since the render (another
// photo decoded into the same memory) is never read, and nothing is shown or saved from it.
TEST(RenderZoomed, APhotoChangedSinceTheRenderIsNotRead) {
  std::mt19937 rng(13);
  Bitmap source = randomPhoto(300, 200, rng);
  DisplayedPhoto photo;
  ZoomView zoom = zoomAt(0.5, 200);
  Bitmap target(100, 80);
  ASSERT_TRUE(RenderZoomed({source, photo, 100, 80, 0, 0, 0, 0}, zoom, target).drawn);
  source.resize(20, 10);
  zoom.dragging = true;
  ASSERT_TRUE(PanZoom(zoom, 0, 0, -300, -300));
  EXPECT_FALSE(ShowZoomWindow(zoom, photo, target));
  Bitmap whole;
  EXPECT_FALSE(WholeZoomImage(zoom, whole));
  EXPECT_TRUE(whole.empty());
}

// The zooms a Lumika-format file gives, through lmkZoom as the window computes them.
TEST(RenderZoomed, MagnificationsOfLumikaFormatFiles) {
  struct Case {
    int w, h;
    double factor;
    double scale;
    int magnification;
    int zoomedWidth, zoomedHeight;
    int imageWidth, imageHeight;
    int reduction;
  };
  const Case cases[] = {
      // Factor 2 of a 1600-wide photo in an 800 view: full size.
      {1600, 1200, 2, 1.0, 100, 1600, 1200, 1600, 1200, 1},
      // A small photo at 800 %: two doublings, shown through reduction 2.
      {640, 480, 6.4, 0.125, 800, 5120, 3840, 2560, 1920, 2},
      // A large photo at 400 %: one doubling, reduction 2.
      {1600, 1200, 8, 0.25, 400, 6400, 4800, 3200, 2400, 2},
      // 400 % would make 96,000,000 pixels: 80 view pixels wide instead.
      {3000, 2000, 15, 37.5, 3, 80, 53, 80, 53, 1},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
    Bitmap source(c.w, c.h);
    source.fill(Rgb{50, 60, 70});
    DisplayedPhoto photo;
    ZoomView zoom = zoomOfFile(c.w, c.h, c.factor, 800, photo);
    EXPECT_NEAR(zoom.scale, c.scale, 1e-12) << label;
    EXPECT_EQ(zoom.magnification, c.magnification) << label;
    Bitmap target(800, 600);
    const ZoomOutput out =
        RenderZoomed({source, photo, 800, 600, 0, 0, 0, kEffectChrome}, zoom, target);
    ASSERT_TRUE(out.drawn) << label;
    EXPECT_EQ(out.magnification, c.magnification) << label;
    EXPECT_EQ(zoom.zoomedWidth, c.zoomedWidth) << label;
    EXPECT_EQ(zoom.zoomedHeight, c.zoomedHeight) << label;
    EXPECT_EQ(zoom.imageWidth, c.imageWidth) << label;
    EXPECT_EQ(zoom.imageHeight, c.imageHeight) << label;
    EXPECT_EQ(zoom.reduction, c.reduction) << label;
  }
}

// At 100 % the view shows the photo's own pixels around the stored centre.
TEST(RenderZoomed, FullSizeShowsThePhotoAroundTheStoredCentre) {
  std::mt19937 rng(11);
  const Bitmap source = randomPhoto(1600, 1200, rng);
  DisplayedPhoto photo;
  ZoomView zoom = zoomOfFile(1600, 1200, 2, 800, photo, 1000, 700);
  Bitmap target(800, 600);
  ASSERT_TRUE(RenderZoomed({source, photo, 800, 600, 0, 0, 0, kEffectNormal}, zoom, target).drawn);
  EXPECT_EQ(zoom.scrollX, 600);  // 1000 - 800 div 2
  EXPECT_EQ(zoom.scrollY, 400);
  for (int y = 0; y < 600; y += 37)
    for (int x = 0; x < 800; x += 29)
      ASSERT_EQ(target.pixel(x, y), source.pixel(600 + x, 400 + y)) << x << "," << y;
  EXPECT_TRUE(photo.zoomed);
  EXPECT_EQ(photo.zoomCentreX, 1000);
  EXPECT_EQ(photo.zoomCentreY, 700);
}

// A magnified photo smaller than the view sits in the middle on black, and the zoom centre is
// the photo's middle.
TEST(RenderZoomed, SmallMagnifiedPhotoIsCentredOnBlack) {
  Bitmap source(300, 200);
  source.fill(Rgb{90, 90, 90});
  DisplayedPhoto photo;
  ZoomView zoom = zoomAt(10.0, 10);  // 30 x 20
  Bitmap target(100, 80);
  target.fill(Rgb{1, 2, 3});
  for (int quality = 0; quality < 2; ++quality) {
    ASSERT_TRUE(RenderZoomed({source, photo, 100, 80, 0, 0, quality, 0}, zoom, target).drawn);
    // Shifted by 100 div 2 - 30 div 2 = 35 and 80 div 2 - 20 div 2 = 30.
    EXPECT_EQ(target.pixel(34, 40), Rgb{});
    EXPECT_EQ(target.pixel(35, 30), (Rgb{90, 90, 90}));
    EXPECT_EQ(target.pixel(64, 49), (Rgb{90, 90, 90}));
    EXPECT_EQ(target.pixel(65, 49), Rgb{});
    EXPECT_EQ(target.pixel(64, 50), Rgb{});
    EXPECT_EQ(photo.zoomCentreX, 150);
    EXPECT_EQ(photo.zoomCentreY, 100);
  }
}

// Each displayed pixel becomes four, each averaged with its diagonal neighbour on that side
// (clamped at the edges), through the colour pipeline when an effect applies.
TEST(RenderZoomed, DoublingAveragesEachPixelWithItsDiagonalNeighbour) {
  Bitmap source(2, 1);
  source.setPixel(0, 0, Rgb{200, 100, 0});
  source.setPixel(1, 0, Rgb{0, 50, 100});
  struct Case {
    int effect;
    Rgb row[4];
  };
  const Case cases[] = {
      {kEffectNormal, {{200, 100, 0}, {100, 75, 50}, {100, 75, 50}, {0, 50, 100}}},
      // Sepia of the averages: I = 100, 75, 75, 50 -> (I, I - I div 4, I div 2).
      {kEffectSepia, {{100, 75, 50}, {75, 57, 37}, {75, 57, 37}, {50, 38, 25}}},
  };
  for (const Case& c : cases) {
    DisplayedPhoto photo;
    ZoomView zoom = zoomAt(0.5, 200);
    Bitmap target(4, 2);
    ASSERT_TRUE(RenderZoomed({source, photo, 4, 2, 0, 0, 0, c.effect}, zoom, target).drawn);
    ASSERT_EQ(zoom.imageWidth, 4);
    ASSERT_EQ(zoom.imageHeight, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(target.pixel(x, y), c.row[x]) << c.effect << " " << x << "," << y;
  }
}

// A drag moves the window against the pointer, only along a side where the magnified photo
// is larger than the view, and stops at its edges.
TEST(RenderZoomed, DragFollowsThePointerAndStopsAtTheEdges) {
  std::mt19937 rng(4);
  const Bitmap source = randomPhoto(200, 50, rng);
  DisplayedPhoto photo;
  ZoomView zoom = zoomAt(1.0, 100);  // 200 x 50 in a 80 x 60 view: wider, not higher
  Bitmap target(80, 60);
  ASSERT_TRUE(RenderZoomed({source, photo, 80, 60, 0, 0, 0, 0}, zoom, target).drawn);
  EXPECT_EQ(zoom.scrollX, 60);  // 200 div 2 - 80 div 2
  EXPECT_FALSE(PanZoom(zoom, 50, 50, 40, 40)) << "not dragging";
  zoom.dragging = true;
  EXPECT_TRUE(PanZoom(zoom, 50, 50, 40, 30));
  EXPECT_EQ(zoom.scrollX, 70);
  EXPECT_EQ(zoom.scrollY, 0);
  EXPECT_TRUE(PanZoom(zoom, 0, 0, -1000, 0));
  EXPECT_EQ(zoom.scrollX, 120);  // zoomedWidth - VW
  ASSERT_TRUE(ShowZoomWindow(zoom, photo, target));
  EXPECT_EQ(target.pixel(79, 10), source.pixel(199, 5));  // 50 rows centred from row 5
  EXPECT_EQ(target.pixel(0, 4), Rgb{});
  EXPECT_TRUE(PanZoom(zoom, 0, 0, INT_MAX, 0));
  EXPECT_EQ(zoom.scrollX, 0);
  ASSERT_TRUE(ShowZoomWindow(zoom, photo, target));
  EXPECT_EQ(target.pixel(0, 5), source.pixel(0, 0));
  EXPECT_EQ(photo.zoomCentreX, 40);

  ZoomView small = zoomAt(4.0, 25);  // 50 x 13: smaller than the view both ways
  ASSERT_TRUE(RenderZoomed({source, photo, 80, 60, 0, 0, 0, 0}, small, target).drawn);
  small.dragging = true;
  EXPECT_FALSE(PanZoom(small, 0, 0, 30, 30));
  EXPECT_EQ(small.scrollX, 0);
}

// Inputs the renderer cannot use draw nothing; zoom centres far outside the photo are held
// inside it. Nothing reads or writes outside the pictures (the sanitizer build checks).
TEST(RenderZoomed, BadInputDrawsNothingOrStaysInside) {
  std::mt19937 rng(8);
  const Bitmap source = randomPhoto(40, 30, rng);
  const Bitmap empty;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Refused {
    const Bitmap* photo;
    int VW, VH, originX, originY;
    double scale;
  };
  const Refused refused[] = {
      {&empty, 40, 30, 0, 0, 1.0},    {&source, 0, 30, 0, 0, 1.0},   {&source, 40, -3, 0, 0, 1.0},
      {&source, 40, 30, 1, 0, 1.0},   {&source, 40, 30, 0, -1, 1.0}, {&source, 40, 30, 0, 0, 0.0},
      {&source, 40, 30, 0, 0, -2.0},  {&source, 40, 30, 0, 0, nan},  {&source, 40, 30, 0, 0, inf},
      {&source, 40, 30, 0, 0, 1e-12},
  };
  for (const Refused& r : refused) {
    for (int quality = 0; quality < 2; ++quality) {
      DisplayedPhoto photo;
      ZoomView zoom = zoomAt(r.scale, 100);
      Bitmap target(40, 30);
      target.fill(Rgb{7, 7, 7});
      const ZoomOutput out = RenderZoomed(
          {*r.photo, photo, r.VW, r.VH, r.originX, r.originY, quality, 0}, zoom, target);
      EXPECT_FALSE(out.drawn) << r.VW << "x" << r.VH << " scale " << r.scale;
      EXPECT_FALSE(photo.zoomed);
      EXPECT_EQ(target.pixel(0, 0), (Rgb{7, 7, 7}));
      EXPECT_FALSE(ShowZoomWindow(zoom, photo, target)) << "never rendered";
    }
  }

  struct Odd {
    int centreX, centreY;
    int magnification;
    double scale;
  };
  const Odd odd[] = {
      {INT_MAX, INT_MAX, 400, 0.25}, {INT_MIN, INT_MIN, 800, 0.125},
      {-7, -20000, 200, 0.5},        {39, 29, -5, 0.3},
      {0, 0, 1'000'000'000, 0.125},  {5, 5, 1600, 2.5},
  };
  for (const Odd& o : odd) {
    for (int quality = 0; quality < 2; ++quality) {
      const std::string label = std::to_string(o.centreX) + "," + std::to_string(o.centreY) +
                                " mag " + std::to_string(o.magnification);
      DisplayedPhoto photo;
      photo.zoomCentreX = o.centreX;
      photo.zoomCentreY = o.centreY;
      ZoomView zoom = zoomAt(o.scale, o.magnification);
      Bitmap target(50, 40);
      ASSERT_TRUE(RenderZoomed({source, photo, 50, 40, 0, 0, quality, 0}, zoom, target).drawn)
          << label;
      EXPECT_GE(zoom.scrollX, 0) << label;
      EXPECT_GE(zoom.scrollY, 0) << label;
      EXPECT_LE(zoom.scrollX, std::max(zoom.zoomedWidth - 50, 0)) << label;
      EXPECT_LE(zoom.scrollY, std::max(zoom.zoomedHeight - 40, 0)) << label;
      EXPECT_GE(photo.zoomCentreX, 0) << label;
      EXPECT_LE(photo.zoomCentreX, 40) << label;
    }
  }
}

}  // namespace
}  // namespace lumika
