#pragma once
// How the axes of the displayed (turned) photo meet the axes of the stored one. A displayed
// axis always maps to a single axis of the unrotated source: displayed X feeds the source's x
// for rotations 0 and 2 and its y for 1 and 255, read backwards for rotations 2 and 1;
// displayed Y likewise. So a block of samples is a set of source rows times a set of source
// columns, and the rotation becomes a choice of which displayed axis walks along the rows.
#include <cstdint>

namespace lumika {

// Rotation codes other than 1, 2 and 255 show the photo as it is.
inline uint8_t knownRotation(uint8_t r) { return (r == 1 || r == 2 || r == 255) ? r : 0; }

struct AxisMap {
  int dim = 0;        // the length of the source axis it maps to (of the sampled photo)
  bool flip = false;  // the source coordinate runs backwards: dim - 1 - P

  // The source coordinate of displayed position p (not checked against dim).
  int source(int p) const { return flip ? dim - 1 - p : p; }
};

struct Axes {
  AxisMap viewX, viewY;
  bool xFeedsSourceRows = false;  // rotations 1 and 255
};

// The axes of a photo displayed W x H with `rotation` (a known code).
inline Axes axesFor(uint8_t rotation, int W, int H) {
  Axes a;
  a.viewX.dim = W;
  a.viewY.dim = H;
  switch (rotation) {
    case 1:
      a.viewX.flip = true;
      a.xFeedsSourceRows = true;
      break;
    case 2:
      a.viewX.flip = a.viewY.flip = true;
      break;
    case 255:
      a.viewY.flip = true;
      a.xFeedsSourceRows = true;
      break;
    default:
      break;
  }
  return a;
}

}  // namespace lumika
