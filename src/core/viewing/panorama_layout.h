#pragma once
// Where the panels of a panorama lie in the view: two photos side by side (the reversed mode
// puts the first one on the right) or four in a 2 x 2 grid.
#include "core/viewing/photo_view_host.h"

namespace lumika {

// Panorama modes: 0 one photo, 1 two photos, 2 two photos reversed, 3 four photos.
inline bool isPanorama(int mode) { return mode >= 1 && mode <= 3; }

// The panels a mode shows: 1, 2 or 4.
int panelCount(int mode);

// Panel 1..panelCount(mode) of a view; the whole view in single mode.
PanelPlacement panelPlacement(int mode, int panel, ViewSize view);

// The panel under a point of the view (view coordinates); 0 outside every panel or in single
// mode.
int panelAt(int mode, int x, int y, ViewSize view);

}  // namespace lumika
