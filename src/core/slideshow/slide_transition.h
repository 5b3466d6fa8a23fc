#pragma once
// The transition that replaces the photo on screen with the next slideshow photo: a plain cut,
// star sand (the new photo appears pixel by pixel in random order), page wipe (it slides in as
// strips from one edge) or fade (the old photo darkens and/or the new one brightens).
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// The effect and its options as chosen in the slideshow dialog, as the list indexes stored in
// the settings. Values outside the lists are accepted (see the tables in slide_transition.cpp).
struct TransitionChoice {
  int effect = 2;         // 0 none, 1 star sand, 2 page wipe, 3 fade; anything else none
  int starSpeed = 2;      // star sand speed, index 0..4
  int wipeDirection = 0;  // 0 from the left, 1 right, 2 top, 3 bottom
  int wipeSpeed = 3;      // page wipe speed, index 0..4
  int fadeMode = 0;       // 0 out and in together, 1 out then in, 2 in only, 3 out only
  int fadeSpeed = 2;      // fade speed, index 0..4

  static TransitionChoice fromSettings(const AppSettings& settings);
};

// The work pictures of the transitions. They live as long as the main window; an effect sizes
// them to the display, and the caller shrinks them back after every transition so that only
// the new photo and the screen hold full-size pictures while the show waits.
struct TransitionWork {
  Bitmap w1, w2;
  std::vector<uint32_t> starOrder;  // star sand: the shuffled pixels (byte offsets)
  // Back to 1 x 1 pixel (and no star order).
  void shrink();
};

// What a pause in the transition does.
enum class TransitionPump {
  RepaintAndProcess,  // repaint the window that shows the screen picture, then process events
  ProcessOnly,        // only process pending events
};

// Called after every step: repaints (when asked) and processes pending events. Returns false
// when the transition has been stopped meanwhile; the effect then puts the whole new photo on
// the screen picture at once and ends.
using TransitionRefresh = std::function<bool(TransitionPump)>;

// Replaces `screen` with `frame` through the chosen effect, step by step, calling `refresh`
// after every step. Both pictures are the display size; neither is resized. When their sizes
// differ (the screen changed under the show) only the area they share takes part. `starShuffle`
// is the run's generator, seeded once when the show starts. Returns false when stopped.
// Afterwards `screen` holds `frame` (over the shared area) in every case.
bool PlayTransition(const TransitionChoice& choice, Bitmap& screen, const Bitmap& frame,
                    TransitionWork& work, const TransitionRefresh& refresh,
                    std::mt19937& starShuffle);

}  // namespace lumika
