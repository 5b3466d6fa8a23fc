/*
 * Plays one of three slideshow transitions from the current screen to a new frame of the same
 * size, writing single pixels. Each effect works in steps and calls Pictures::check after each
 * step, which hands the step to the refresh callback. A false from the callback stops the effect,
 * copies the whole frame to the screen and makes the effect return false. The star sand keeps a
 * shuffled order of positions as colours in w1, the wipe copies bands of the frame, and the fade
 * darkens the saved old screen in w2 while brightening the frame through w1.
 */
#include "support/reference/transition_reference.h"

#include <algorithm>

namespace lumika {
namespace {

// Holds the screen being drawn, the new frame, the refresh callback and the frame's size, so every
// effect shares one stopping rule.
struct Pictures {
  Bitmap& screen;
  const Bitmap& frame;
  const TransitionRefresh& refresh;
  int W, H;

  // Copies the rectangle at the same coordinates from the given picture onto the screen, pixel by
  // pixel.
  void copyRect(const Bitmap& from, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) screen.setPixel(x, y, from.pixel(x, y));
  }
  void copyAll() { copyRect(frame, 0, 0, W, H); }
  // false: stopped, the whole frame is on the screen.
  bool check(TransitionPump pump) {
    if (refresh(pump)) return true;
    copyAll();
    return false;
  }
};

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Picks a speed row. An index outside 0..4 falls back to standard, so speed 7 in StarSand uses
// kR[2] = 100.
int TableRow(const int (&table)[5], int index, int standard) {
  if (index < 0 || index > 4) index = standard;
  return table[index];
}

// Positions count from 1 in row order, so p = 641 with W = 640 is pixel (0, 1). Values are packed
// into a pixel with red as the low byte, so they must stay below 2^24.
uint32_t ValueAt(const Bitmap& w1, int W, uint32_t p) {
  const Rgb c = w1.pixel((p - 1) % W, (p - 1) / W);
  return c.r | c.g << 8 | c.b << 16;
}
void SetValueAt(Bitmap& w1, int W, uint32_t p, uint32_t v) {
  w1.setPixel((p - 1) % W, (p - 1) / W,
              {uint8_t(v & 0xFF), uint8_t(v >> 8 & 0xFF), uint8_t(v >> 16 & 0xFF)});
}

bool StarSand(Pictures& pic, int speed, Bitmap& w1, std::mt19937& rng) {
  static constexpr int kR[5] = {10, 50, 100, 500, 1000};
  const int W = pic.W;
  w1.resize(pic.W, pic.H);
  const uint32_t N = uint32_t(pic.W) * pic.H;
  // The order starts as the identity: position p holds p.
  for (uint32_t p = 1; p <= N; ++p) SetValueAt(w1, W, p, p);
  if (!pic.check(TransitionPump::ProcessOnly)) return false;
  std::uniform_int_distribution<uint32_t> zeroBased(0, N - 1);
  // Each position is swapped with one drawn from 1..N using the caller's generator. Swaps only
  // exchange values, so the result is a permutation, and the same seed gives the same order.
  for (uint32_t p = 1; p <= N; ++p) {
    const uint32_t j = zeroBased(rng) + 1;
    const uint32_t vp = ValueAt(w1, W, p), vj = ValueAt(w1, W, j);
    SetValueAt(w1, W, p, vj);
    SetValueAt(w1, W, j, vp);
  }
  if (!pic.check(TransitionPump::ProcessOnly)) return false;
  // batch is the number of pixels per repaint, N / kR[speed] but at least 1. A 640x480 frame at
  // speed 2 gives 307200 / 100 = 3072.
  const uint32_t batch = std::max<uint32_t>(N / TableRow(kR, speed, 2), 1);
  for (uint32_t p = 1; p <= N; ++p) {
    // The stored position is 1-based, so it is made 0-based before being split into column and
    // row.
    const uint32_t q = ValueAt(w1, W, p) - 1;
    pic.copyRect(pic.frame, q % W, q / W, 1, 1);
    if (p % batch == 0 && !pic.check(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

// Copies the frame in bands of C pixels, repainting after each band. Direction 0 runs from the
// left, 1 from the right, 2 from the top and 3 from the bottom.
bool PageWipe(Pictures& pic, int direction, int speed) {
  static constexpr int kC[5] = {12, 6, 3, 2, 1};
  const int C = TableRow(kC, speed, 3);
  const int W = pic.W, H = pic.H;
  // Directions outside 1..3 become 0.
  if (direction < 1 || direction > 3) direction = 0;
  // last is the band count rounded up, and the loop runs one step past it. With W = 100 and C =
  // 12, last is 9, and step 9 clamps from to 99, so it copies only the last column again.
  const int last = CeilDiv(direction < 2 ? W : H, C);
  for (int k = 0; k <= last; ++k) {
    if (direction == 0) {
      const int from = std::min(k * C, W - 1), to = std::min(from + C, W);
      pic.copyRect(pic.frame, from, 0, to - from, H);
    } else if (direction == 1) {
      // From the right, a is the band's right edge and from is its left edge, held at 0. With W =
      // 100, C = 12 and k = 0, a = 99 and from = 88, a band of 12 columns.
      const int a = std::max(W - 1 - k * C, 0), from = std::max(a - C, -1) + 1;
      pic.copyRect(pic.frame, from, 0, a - from + 1, H);
    } else if (direction == 2) {
      const int from = std::min(k * C, H - 1), to = std::min(from + C, H);
      pic.copyRect(pic.frame, 0, from, W, to - from);
    } else {
      const int a = std::max(H - 1 - k * C, 0), from = std::max(a - C, -1) + 1;
      pic.copyRect(pic.frame, 0, from, W, a - from + 1);
    }
    if (!pic.check(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

uint8_t Sub(uint8_t v, int d) { return uint8_t(std::max(0, v - d)); }

// Fades by subtracting a step amount from each channel. Mode 1 darkens the saved old screen to
// black and then brightens the frame. Mode 2 only brightens the frame. Mode 3 only darkens the old
// screen and then shows the frame at once. Mode 0 adds the brightening frame to the darkening old
// screen, capped at 255.
bool Fade(Pictures& pic, int mode, int speed, Bitmap& w1, Bitmap& w2) {
  static constexpr int kS[5] = {8, 16, 32, 64, 128};
  // Speed 2 gives S = 32 steps of delta = 8, which together reach 256 and so can take any channel
  // fully to black.
  const int S = TableRow(kS, speed, 2), delta = 256 / S;
  // Modes outside 0..3 become 1.
  if (mode < 0 || mode > 3) mode = 1;
  const int W = pic.W, H = pic.H;
  w1.resize(W, H);
  if (mode != 2) {
    w2.resize(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) w2.setPixel(x, y, pic.screen.pixel(x, y));
    if (!pic.check(TransitionPump::ProcessOnly)) return false;
    if (mode == 1 || mode == 3) {
      for (int s = 1; s <= S; ++s) {
        const int d = delta * s;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            const Rgb o = w2.pixel(x, y);
            w1.setPixel(x, y, {Sub(o.r, d), Sub(o.g, d), Sub(o.b, d)});
          }
        pic.copyRect(w1, 0, 0, W, H);
        if (!pic.check(TransitionPump::RepaintAndProcess)) return false;
      }
    }
  }
  if (mode == 3) {
    pic.copyAll();
    return true;
  }
  for (int s = 0; s <= S; ++s) {
    // At step s the frame is dimmed by delta * (S - s), reaching no dimming at s = S. The old
    // screen is dimmed by delta * (s + 1), so it is already one step down at s = 0.
    const int dNew = delta * (S - s), dOld = delta * (s + 1);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Rgb n = pic.frame.pixel(x, y);
        Rgb v{Sub(n.r, dNew), Sub(n.g, dNew), Sub(n.b, dNew)};
        if (mode == 0) {
          const Rgb o = w2.pixel(x, y);
          v.r = uint8_t(std::min(255, v.r + Sub(o.r, dOld)));
          v.g = uint8_t(std::min(255, v.g + Sub(o.g, dOld)));
          v.b = uint8_t(std::min(255, v.b + Sub(o.b, dOld)));
        }
        w1.setPixel(x, y, v);
      }
    pic.copyRect(w1, 0, 0, W, H);
    if (!pic.check(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

}  // namespace

bool PlayTransitionReference(const TransitionChoice& choice, Bitmap& screen, const Bitmap& frame,
                             Bitmap& w1, Bitmap& w2, const TransitionRefresh& refresh,
                             std::mt19937& starShuffle) {
  Pictures pic{screen, frame, refresh, frame.width(), frame.height()};
  switch (choice.effect) {
    case 1:
      return StarSand(pic, choice.starSpeed, w1, starShuffle);
    case 2:
      return PageWipe(pic, choice.wipeDirection, choice.wipeSpeed);
    case 3:
      return Fade(pic, choice.fadeMode, choice.fadeSpeed, w1, w2);
    // Any other effect value copies the frame at once and reports that the transition ran to the
    // end.
    default:
      pic.copyAll();
      return true;
  }
}

}  // namespace lumika
