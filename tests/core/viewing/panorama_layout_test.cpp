/*
 * Tests how the view is divided into panels for each panorama mode. panelAt maps a view point to a
 * panel number and panelPlacement gives a panel's rectangle; the second test ties them together by
 * finding each panel under its own middle.
 */
#include "core/viewing/panorama_layout.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(PanoramaLayout, ThePanelUnderAPointFollowsTheMode) {
  const ViewSize view{801, 601};  // odd sizes: the last column and row belong to a panel too
  struct Case {
    int mode, x, y, panel;
  } cases[] = {
      {0, 10, 10, 0},    {1, 0, 0, 1},      {1, 399, 600, 1},  {1, 400, 0, 2},
      {1, 800, 300, 2},  {2, 10, 10, 2},    {2, 790, 10, 1},   {3, 10, 10, 1},
      {3, 790, 10, 2},   {3, 10, 590, 3},   {3, 800, 600, 4},  {3, 400, 300, 4},
      {1, -1, 10, 0},    {3, 801, 10, 0},   {3, 10, 601, 0},
  };
  // Mode 0 answers 0 even inside the view, as do points outside it. With width 801, x 399 is panel
  // 1 and x 400 panel 2 in mode 1, and mode 2 swaps them; mode 3 is a grid of four.
  for (const Case& c : cases)
    EXPECT_EQ(panelAt(c.mode, c.x, c.y, view), c.panel)
        << "mode " << c.mode << " at " << c.x << "," << c.y;
}

TEST(PanoramaLayout, PanelsTileTheViewAndTheReversedModeSwapsLeftAndRight) {
  const ViewSize view{800, 600};
  EXPECT_EQ(panelPlacement(0, 1, view), (PanelPlacement{1, 0, 0, 800, 600}));
  EXPECT_EQ(panelPlacement(1, 2, view), (PanelPlacement{2, 400, 0, 400, 600}));
  EXPECT_EQ(panelPlacement(2, 1, view), (PanelPlacement{1, 400, 0, 400, 600}));
  EXPECT_EQ(panelPlacement(2, 2, view), (PanelPlacement{2, 0, 0, 400, 600}));
  EXPECT_EQ(panelPlacement(3, 4, view), (PanelPlacement{4, 400, 300, 400, 300}));
  // Every panel is found again under its own middle.
  for (int mode = 1; mode <= 3; ++mode)
    for (int panel = 1; panel <= panelCount(mode); ++panel) {
      const PanelPlacement p = panelPlacement(mode, panel, view);
      EXPECT_EQ(panelAt(mode, p.x + p.width / 2, p.y + p.height / 2, view), panel);
    }
}

}  // namespace
}  // namespace lumika
