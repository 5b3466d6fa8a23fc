#include "core/viewing/panorama_layout.h"

namespace lumika {

int panelCount(int mode) { return !isPanorama(mode) ? 1 : mode == 3 ? 4 : 2; }

PanelPlacement panelPlacement(int mode, int panel, ViewSize view) {
  if (!isPanorama(mode)) return {panel, 0, 0, view.width, view.height};
  // Two panels halve the width, four halve width and height.
  PanelPlacement p{panel, 0, 0, view.width / 2, mode == 3 ? view.height / 2 : view.height};
  p.x = p.width * ((panel - 1) % 2);
  p.y = p.height * ((panel - 1) / 2);
  if (mode == 2) p.x = p.x == 0 ? p.width : 0;
  return p;
}

int panelAt(int mode, int x, int y, ViewSize view) {
  if (!isPanorama(mode) || x < 0 || y < 0 || x >= view.width || y >= view.height) return 0;
  int column = x < view.width / 2 ? 0 : 1;
  if (mode == 2) column = 1 - column;  // the first panel is on the right
  const int row = mode == 3 && y >= view.height / 2 ? 1 : 0;
  return 2 * row + column + 1;
}

}  // namespace lumika
