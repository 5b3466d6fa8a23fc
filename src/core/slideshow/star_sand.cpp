#include <algorithm>
#include <new>

#include "core/slideshow/transition_effects.h"
#include "core/slideshow/transition_tables.h"

namespace lumika {

bool PlayStarSand(TransitionCanvas& canvas, int speedIndex, std::vector<uint32_t>& order,
                  std::mt19937& shuffle) {
  const uint32_t width = canvas.width();
  const uint32_t count = width * static_cast<uint32_t>(canvas.height());
  try {
    order.resize(count);
  } catch (const std::bad_alloc&) {
    canvas.copyAll();  // no room for the pixel list: the photo is shown at once
    return true;
  }
  for (uint32_t p = 0; p < count; ++p) order[p] = p;
  if (!canvas.pause(TransitionPump::ProcessOnly)) return false;

  // Every position swaps with one drawn from the whole list, in order.
  std::uniform_int_distribution<uint32_t> draw(0, count - 1);
  for (uint32_t p = 0; p < count; ++p) std::swap(order[p], order[draw(shuffle)]);
  if (!canvas.pause(TransitionPump::ProcessOnly)) return false;

  const uint32_t batch = std::max<uint32_t>(count / StarSandRefreshCount(speedIndex), 1);
  Bitmap& screen = canvas.screen();
  const Bitmap& frame = canvas.frame();
  uint8_t* const to = screen.row(0);
  const uint8_t* const from = frame.row(0);
  const size_t toStride = screen.stride(), fromStride = frame.stride();
  for (uint32_t start = 0; start < count; start += batch) {
    const uint32_t end = std::min(start + batch, count);
    for (uint32_t p = start; p < end; ++p) {
      const uint32_t y = order[p] / width, x3 = 3 * (order[p] - y * width);
      uint8_t* d = to + y * toStride + x3;
      const uint8_t* s = from + y * fromStride + x3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
    // Only whole batches refresh; the few pixels left over show in the refresh after the effect.
    if (end - start == batch && !canvas.pause(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

}  // namespace lumika
