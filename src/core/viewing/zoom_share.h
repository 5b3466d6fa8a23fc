#pragma once
// A magnified photo keeps its share of the view when the view changes width (the full screen
// opens or closes): the same part of the photo fills the wider or narrower view.
namespace lumika {

struct ZoomShare {
  bool taken = false;  // false: the magnification would be too large, the old one stays
  double scale = 1.0;
  int magnification = 100;
};

// scale: source pixels per magnified pixel; W x H: the photo after rotation.
ZoomShare keepZoomShare(double scale, int W, int H, int fromViewWidth, int toViewWidth);

}  // namespace lumika
