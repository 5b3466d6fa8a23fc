#include "core/thumbs/thumbnail_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/thumbs/thumbnail_pixels.h"

namespace lumika {

namespace {

bool swapsAxes(uint8_t rotation) { return rotation == 1 || rotation == 255; }

// One axis of a box sampling: for each output index, `count` sample positions of the rotated
// photo (-1 = black).
struct Axis {
  int count = 0;
  std::vector<int> samples;  // output index * count + sample
  const int* at(int i) const { return samples.data() + static_cast<size_t>(i) * count; }
};

// Samples start(i) + j * stride, j < count, with the edge rule over the last index `last`
// and the allowance `edge`.
template <typename Start>
Axis makeAxis(int outputs, int count, int stride, int edge, int last, Start start) {
  Axis axis;
  axis.count = count;
  axis.samples.resize(static_cast<size_t>(outputs) * count);
  for (int i = 0; i < outputs; ++i) {
    const int s0 = start(i);
    for (int j = 0; j < count; ++j)
      axis.samples[static_cast<size_t>(i) * count + j] = edgeSample(s0 + j * stride, last, edge);
  }
  return axis;
}

// The averages of the boxes given by the two axes (over the rotated photo), written at
// (destX + i, destY + v). The rotated positions are turned into photo rows and byte offsets
// once per axis, so the inner loops only add bytes.
void boxAverages(const Bitmap& photo, uint8_t rotation, const Axis& xs, const Axis& ys,
                 int outputsX, int outputsY, const ThumbnailTone& tone, Bitmap& out, int destX,
                 int destY) {
  const int W = photo.width(), H = photo.height();
  const bool swapped = swapsAxes(rotation);
  // For an unswapped rotation x picks the byte offset and y the row; swapped, the reverse.
  std::vector<int> xMapped(xs.samples.size()), yMapped(ys.samples.size());
  const auto mapX = [&](int xr) -> int {
    if (xr < 0) return -1;
    switch (rotation) {
      case 1:
        return H - 1 - xr;  // row
      case 255:
        return xr;  // row
      case 2:
        return 3 * (W - 1 - xr);
      default:
        return 3 * xr;
    }
  };
  const auto mapY = [&](int yr) -> int {
    if (yr < 0) return -1;
    switch (rotation) {
      case 1:
        return 3 * yr;
      case 255:
        return 3 * (W - 1 - yr);
      case 2:
        return H - 1 - yr;
      default:
        return yr;
    }
  };
  std::transform(xs.samples.begin(), xs.samples.end(), xMapped.begin(), mapX);
  std::transform(ys.samples.begin(), ys.samples.end(), yMapped.begin(), mapY);
  const int divisor = xs.count * ys.count;
  for (int v = 0; v < outputsY; ++v) {
    const int* yT = yMapped.data() + static_cast<size_t>(v) * ys.count;
    uint8_t* dst = out.row(destY + v) + 3 * destX;
    for (int i = 0; i < outputsX; ++i, dst += 3) {
      const int* xT = xMapped.data() + static_cast<size_t>(i) * xs.count;
      int sb = 0, sg = 0, sr = 0;
      const int* rows = swapped ? xT : yT;
      const int* offs = swapped ? yT : xT;
      const int rowCount = swapped ? xs.count : ys.count;
      const int offCount = swapped ? ys.count : xs.count;
      for (int a = 0; a < rowCount; ++a) {
        if (rows[a] < 0) continue;
        const uint8_t* line = photo.row(rows[a]);
        for (int b = 0; b < offCount; ++b) {
          if (offs[b] < 0) continue;
          const uint8_t* p = line + offs[b];
          sb += p[0];
          sg += p[1];
          sr += p[2];
        }
      }
      Rgb c{uint8_t(sr / divisor), uint8_t(sg / divisor), uint8_t(sb / divisor)};
      if (tone.active()) c = thumbnailTone(c, tone);
      dst[0] = c.b;
      dst[1] = c.g;
      dst[2] = c.r;
    }
  }
}

// The enlarged photo of a zoom below 1 photo pixel per zoomed pixel: the rotated photo
// doubled (each new pixel the mean of a pixel and its diagonal neighbour on that side,
// clamped at the borders, with the tone change), doubled again without tone for a zoom
// beyond 2x of a photo that is not large, and stretched (nearest pixel) to the zoomed size.
class Enlargement {
 public:
  Enlargement(const Bitmap& photo, uint8_t rotation, const ZoomWindow& zoom,
              const ThumbnailTone& tone)
      : photo_(photo), rotation_(rotation), tone_(tone), zoom_(zoom) {
    t_ = rotatedWidth(photo, rotation);
    u_ = rotatedHeight(photo, rotation);
    twice_ = zoom.V < 0.5 && int64_t{t_} * u_ <= kLargePhotoPixels;
    factor_ = twice_ ? 4 : 2;
  }
  int width() const { return factor_ * t_; }
  int height() const { return factor_ * u_; }
  bool twice() const { return twice_; }

  Rgb once(int X, int Y) const {
    const int x = X / 2, y = Y / 2;
    const int nx = std::clamp(X % 2 == 0 ? x - 1 : x + 1, 0, t_ - 1);
    const int ny = std::clamp(Y % 2 == 0 ? y - 1 : y + 1, 0, u_ - 1);
    const Rgb c =
        mean2(rotatedPixel(photo_, rotation_, x, y), rotatedPixel(photo_, rotation_, nx, ny));
    return c == Rgb{} ? c : toned(c, tone_);
  }
  Rgb doubled(int X, int Y) const {
    if (!twice_) return once(X, Y);
    const int x = X / 2, y = Y / 2;
    const int nx = std::clamp(X % 2 == 0 ? x - 1 : x + 1, 0, 2 * t_ - 1);
    const int ny = std::clamp(Y % 2 == 0 ? y - 1 : y + 1, 0, 2 * u_ - 1);
    return mean2(once(x, y), once(nx, ny));
  }
  // Pixel (X, Y) of the zoomed photo.
  Rgb zoomed(int X, int Y) const {
    return doubled(static_cast<int>(int64_t{X} * width() / zoom_.width),
                   static_cast<int>(int64_t{Y} * height() / zoom_.height));
  }

 private:
  const Bitmap& photo_;
  uint8_t rotation_;
  ThumbnailTone tone_;
  ZoomWindow zoom_;
  int t_ = 0, u_ = 0, factor_ = 2;
  bool twice_ = false;
};

}  // namespace

Rgb thumbnailTone(Rgb c, const ThumbnailTone& tone) {
  if (c == Rgb{}) return c;
  int r = c.r, g = c.g, b = c.b;
  if (tone.contrast != 256) {
    const double factor = 256.0 / tone.contrast;
    const int shift = roundHalfUp((256.0 - tone.contrast) / 2.0);
    r = roundHalfUp(r / factor) + shift;
    g = roundHalfUp(g / factor) + shift;
    b = roundHalfUp(b / factor) + shift;
  }
  const int add = tone.brightness;
  const int r0 = r;
  r += add;
  if (r > 255) {
    g += 255 - r0;
    b += 255 - r0;
    r = 255;
  } else {
    g += add;
    b += add;
  }
  if (g > 255) {
    const int excess = g - 255;
    r -= excess;
    b -= excess;
    g = 255;
  }
  if (b > 255) {
    const int excess = b - 255;
    r -= excess;
    g -= excess;
    b = 255;
  }
  return {uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
          uint8_t(std::clamp(b, 0, 255))};
}

int rotatedWidth(const Bitmap& photo, uint8_t rotation) {
  return swapsAxes(rotation) ? photo.height() : photo.width();
}

int rotatedHeight(const Bitmap& photo, uint8_t rotation) {
  return swapsAxes(rotation) ? photo.width() : photo.height();
}

Rgb rotatedPixel(const Bitmap& photo, uint8_t rotation, int x, int y) {
  const int W = photo.width(), H = photo.height();
  switch (rotation) {
    case 1:
      return photo.pixel(y, H - 1 - x);
    case 255:
      return photo.pixel(W - 1 - y, x);
    case 2:
      return photo.pixel(W - 1 - x, H - 1 - y);
    default:
      return photo.pixel(x, y);
  }
}

ThumbnailFit thumbnailFit(int t, int u) {
  ThumbnailFit f;
  const double sx = t / 80.0, sy = u / 60.0;
  f.s = std::max(sx, sy);
  if (int64_t{u} * 80 > int64_t{t} * 60) {  // taller than 4:3
    f.M = static_cast<int>(std::ceil(sy));
    const int w = roundHalfUp(t / f.s);
    f.L = (kThumbWidth - w) / 2;
  } else {
    f.M = static_cast<int>(std::ceil(sx));
    if (int64_t{u} * 80 != int64_t{t} * 60) {
      const int h = roundHalfUp(u / f.s);
      f.T = (kThumbHeight - h) / 2;
    }
  }
  f.M = std::max(f.M, 1);
  f.k = (f.M + 7) / 8;
  f.n = (f.M - 1) / f.k + 1;
  return f;
}

ZoomWindow zoomWindow(int t, int u, double magnification, int cx, int cy) {
  ZoomWindow z;
  z.V = t / (magnification * kThumbWidth);
  const double p = 100 / z.V;
  const double pixels = (t * std::floor(p + 0.5) / 100) * (u * std::floor(p + 0.5) / 100);
  // A magnification that is no positive number counts as one too large.
  if (!(magnification > 0) || !std::isfinite(p) || pixels + 0.5 >= kMaxZoomedPixels + 1) {
    z.V = t / double(kThumbWidth);
  }
  z.p = roundHalfUp(100 / z.V);
  z.width = roundHalfUp(t / z.V);
  z.height = roundHalfUp(u / z.V);
  if (cx == -1) {
    z.originX = z.width / 2 - kThumbWidth / 2;
    z.originY = z.height / 2 - kThumbHeight / 2;
  } else {
    z.originX = roundHalfUp(cx / z.V) - kThumbWidth / 2;
    z.originY = roundHalfUp(cy / z.V) - kThumbHeight / 2;
  }
  z.originX = std::max(std::min(z.originX, z.width - kThumbWidth), 0);
  z.originY = std::max(std::min(z.originY, z.height - kThumbHeight), 0);
  if (z.width < kThumbWidth) z.placeX = kThumbWidth / 2 - z.width / 2;
  if (z.height < kThumbHeight) z.placeY = kThumbHeight / 2 - z.height / 2;
  return z;
}

void fitThumbnail(const Bitmap& photo, uint8_t rotation, const ThumbnailTone& tone, Bitmap& out) {
  clearThumb(out);
  const int t = rotatedWidth(photo, rotation), u = rotatedHeight(photo, rotation);
  if (t <= 0 || u <= 0) return;
  const ThumbnailFit f = thumbnailFit(t, u);
  const int columns = kThumbWidth - f.L, rows = kThumbHeight - f.T;
  const Axis xs =
      makeAxis(columns, f.n, f.k, f.n, t - 1, [&](int i) { return roundHalfUp(i * f.s); });
  const Axis ys = makeAxis(rows, f.n, f.k, f.n, u - 1, [&](int v) { return roundHalfUp(v * f.s); });
  boxAverages(photo, rotation, xs, ys, columns, rows, tone, out, f.L, f.T);
}

void zoomThumbnail(const Bitmap& photo, uint8_t rotation, double magnification, int cx, int cy,
                   const ThumbnailTone& tone, Bitmap& out) {
  clearThumb(out);
  const int t = rotatedWidth(photo, rotation), u = rotatedHeight(photo, rotation);
  if (t <= 0 || u <= 0) return;
  const ZoomWindow z = zoomWindow(t, u, magnification, cx, cy);
  if (z.width <= 0 || z.height <= 0) return;
  // Only the pixels of the zoomed photo that the window shows are made.
  const int columns = std::min({kThumbWidth, z.width - z.originX, kThumbWidth - z.placeX});
  const int rows = std::min({kThumbHeight, z.height - z.originY, kThumbHeight - z.placeY});
  if (columns <= 0 || rows <= 0) return;
  if (z.V >= 1) {
    const int B = static_cast<int>(std::ceil(z.V));
    const Axis xs = makeAxis(columns, B, 1, B, t - 1,
                             [&](int j) { return roundHalfUp((z.originX + j) * z.V); });
    const Axis ys =
        makeAxis(rows, B, 1, B, u - 1, [&](int v) { return roundHalfUp((z.originY + v) * z.V); });
    boxAverages(photo, rotation, xs, ys, columns, rows, tone, out, z.placeX, z.placeY);
    return;
  }
  const Enlargement enlargement(photo, rotation, z, tone);
  copyWindow(z, out, [&](int X, int Y) { return enlargement.zoomed(X, Y); });
}

}  // namespace lumika
